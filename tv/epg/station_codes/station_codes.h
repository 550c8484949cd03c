// The station-code table: per source group (0 air, 1 cable) and channel number
// the VPS code last read there, kept in CNImark.dat in the application directory
// (600 bytes: group 0 first, channel 0 first within a group, two bytes each).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tv/epg/station_codes/station_code.h"

namespace zem {

class StationCodes {
public:
    static constexpr int kGroups = 2;
    static constexpr int kChannels = 150;
    static constexpr size_t kFileSize = kGroups * kChannels * 2;
    static constexpr const char* kFileName = "CNImark.dat";

    enum FileMode { kLoad = 0, kNothing = 1, kSave = 2 };

    // Starts as a fresh table (see Reset).
    StationCodes() { Reset(); }

    // Channel 0 of each group (0, 0), every other entry unidentified.
    void Reset();

    // The entry, or unidentified for a group or channel outside the table.
    StationCode Get(int group, int channel) const;
    // Stores a code for channels 1-149 of group 0 or 1; false otherwise
    // (channel 0 always stays (0, 0)).
    bool Set(int group, int channel, StationCode code);

    // Takes the first 600 bytes of a file image; a shorter image leaves the
    // entries it does not reach unchanged.
    void ReadBytes(std::span<const uint8_t> bytes);
    std::array<uint8_t, kFileSize> Bytes() const;

    // Load: reads the file when it exists. A missing file resets the table and is
    // created empty; a file that exists but cannot be read resets the table and is
    // left alone. False unless the file was read.
    bool Load(const std::string& path);
    // Save: writes the 600 bytes by temp file and rename. False when it could not.
    bool Save(const std::string& path) const;
    // mode 0 loads, 2 saves, 1 does nothing; the file is CNImark.dat in the
    // station-code table's application directory.
    bool StationCodesFile(int mode);
    bool StationCodesFile(int mode, const std::string& path);

    // Host path of CNImark.dat ([APPLICATION_INFO] PATH_NAME, with this table's fall-back).
    static std::string DefaultPath();

private:
    std::array<std::array<StationCode, kChannels>, kGroups> m_entries{};
};

}  // namespace zem
