/*
 * Holds two groups of 150 two-byte station codes and moves them to and from a flat 600-byte file
 * image. ReadBytes and Bytes share one layout (group, then channel, country byte first), Load and
 * Save add the file handling around them, and StationCodesFile picks one of them by mode number.
 */
#include "tv/epg/station_codes/station_codes.h"

#include <filesystem>
#include <fstream>

#include "common/settings/app_dir.h"
#include "tv/channels/file_bytes.h"

namespace zem {

void StationCodes::Reset() {
    for (auto& group : m_entries) {
        group.fill(kUnidentifiedStation);
        // The fill runs first, so channel 0 ends as (0, 0) and every other entry as a 0xFF pair.
        group[0] = kNoChannelStation;
    }
}

StationCode StationCodes::Get(int group, int channel) const {
    if (group < 0 || group >= kGroups || channel < 0 || channel >= kChannels) return kUnidentifiedStation;
    return m_entries[static_cast<size_t>(group)][static_cast<size_t>(channel)];
}

bool StationCodes::Set(int group, int channel, StationCode code) {
    if (group < 0 || group >= kGroups || channel < 1 || channel >= kChannels) return false;
    m_entries[static_cast<size_t>(group)][static_cast<size_t>(channel)] = code;
    return true;
}

void StationCodes::ReadBytes(std::span<const uint8_t> bytes) {
    // Pair i lands at group i / 150, channel i % 150; a 5-byte image fills channels 0 and 1 of
    // group 0 and drops its last byte.
    const size_t pairs = std::min(bytes.size(), kFileSize) / 2;
    for (size_t i = 0; i < pairs; ++i) {
        m_entries[i / kChannels][i % kChannels] = {bytes[2 * i], bytes[2 * i + 1]};
    }
}

std::array<uint8_t, StationCodes::kFileSize> StationCodes::Bytes() const {
    std::array<uint8_t, kFileSize> out{};
    size_t at = 0;
    for (const auto& group : m_entries) {
        for (const StationCode& code : group) {
            out[at++] = code.country;
            out[at++] = code.network;
        }
    }
    return out;
}

bool StationCodes::Load(const std::string& path) {
    std::error_code ec;
    const bool exists = !path.empty() && std::filesystem::exists(path, ec);
    std::ifstream in;
    // A directory leaves the stream closed, so it fails with exists true and no file is created.
    if (exists && !std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        Reset();
        // Created empty so the next save finds it; an existing file is never clobbered.
        if (!exists && !path.empty()) std::ofstream(path, std::ios::binary);
        return false;
    }
    std::array<uint8_t, kFileSize> buffer{};
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    // A short file passes only the bytes read; entries past them keep their earlier values instead
    // of being reset.
    ReadBytes(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(got > 0 ? got : 0)));
    return true;
}

bool StationCodes::Save(const std::string& path) const {
    if (path.empty()) return false;
    const auto bytes = Bytes();
    return channels::ReplaceFileAtomically(path, bytes);
}

bool StationCodes::StationCodesFile(int mode) {
    return StationCodesFile(mode, DefaultPath());
}

bool StationCodes::StationCodesFile(int mode, const std::string& path) {
    switch (mode) {
        case kLoad:
            return Load(path);
        case kSave:
            return Save(path);
        default:
            return true;
    }
}

std::string StationCodes::DefaultPath() {
    return AppFile(AppDirForStationCodes(), kFileName);
}

}  // namespace zem
