// The per-country frequency table: one country block of FREQ.tbl in memory, its
// file format, and the conversion of a channel into the two tuner words.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zem {

inline constexpr int kMaxChannels = 150;  // records per source in memory
inline constexpr int kSourceAir = 0;
inline constexpr int kSourceCable = 1;

inline constexpr uint8_t kChannelInList = 0x80;  // found by a scan or enabled by the user
inline constexpr uint8_t kChannelSecam = 0x10;   // SECAM channel of a SECAM-DK country

inline constexpr uint32_t kCountrySecamDk = 0x1;    // header flags bit 0
inline constexpr uint32_t kCountryOneOffset = 0x2;  // header flags bit 1

// Country header, 80 bytes in the file.
struct FreqHeader {
    static constexpr size_t kFileSize = 80;
    uint32_t field0 = 0;  // written as 0 on save
    uint32_t field4 = 0;
    std::array<char, 26> countryName{};
    uint16_t bandLow = 0;
    uint16_t bandMid = 0;
    uint16_t bandHigh = 0;
    float ifOffsetLow = 0;  // MHz; for every band when kCountryOneOffset is set
    int32_t airCount = 0;
    int32_t cableCount = 0;
    uint32_t flags = 0;
    float highBandEdge = 0;
    float sweepStart = 0;
    float midBandEdge = 0;
    float sweepEnd = 0;
    float ifOffsetMidHigh = 0;
    uint32_t field76 = 0;

    // The name up to its terminator, never past the 26 bytes.
    std::string CountryName() const;
};

// Channel record, 56 bytes in the file. In the file the 4-byte password is
// followed by a copy of the first four name bytes; in memory that copy is the
// name itself.
struct ChannelRecord {
    static constexpr size_t kFileSize = 56;
    static constexpr size_t kNameSize = 31;
    uint8_t flags = 0;
    uint8_t number = 0;
    float frequency = 0;   // picture carrier, MHz
    uint8_t lockType = 0;  // low 4 bits of file byte 6
    uint8_t lockDay = 0;
    uint8_t lockHour = 0;
    uint8_t lockMinute = 0;
    // File byte 10 holds the low 8 bits; the high 4 bits of byte 6 hold bits
    // 8-11, so every length of a day (up to 1439 minutes) survives a save.
    uint16_t lockLength = 0;
    std::array<char, 4> password{};
    std::array<char, kNameSize> name{};
    int32_t fineTune = 0;  // divider steps of 1/16 MHz
    uint8_t remapTarget = 0;
    uint8_t locked = 0;

    std::string Name() const;
};

struct FreqBlock {
    FreqHeader header;
    std::array<std::array<ChannelRecord, kMaxChannels>, 2> channels{};  // Air, Cable

    int Count(int source) const { return source == kSourceCable ? header.cableCount : header.airCount; }
};

struct TunerWords {
    uint16_t divider = 0;
    uint16_t band = 0;
    bool operator==(const TunerWords&) const = default;
};

enum class FreqFileStatus {
    Ok,       // every block up to the wanted one read
    Damaged,  // bad block count, channel count above 150, or the file ends early
};

// Walks the country blocks of a FREQ.tbl image in file order. The visitor gets
// each complete block with its index and byte range; returning false stops the
// walk. Damaged when the file cannot be walked to its announced last block
// (or to where the visitor stopped).
FreqFileStatus ForEachFreqBlock(
    std::span<const uint8_t> file,
    const std::function<bool(int index, const FreqBlock& block, size_t offset, size_t size)>& visit);

// The file image of one block, header field 0 written as 0.
void EncodeFreqBlock(const FreqBlock& block, std::vector<uint8_t>& out);

class CFreqTable {
public:
    enum class LoadResult {
        Loaded,           // the named country was found
        CountryNotFound,  // the last block of the file was loaded instead
        CannotOpen,
        Damaged,  // nothing loaded
    };

    LoadResult Load(const std::string& path, std::string_view country);
    LoadResult LoadFromBytes(std::span<const uint8_t> file, std::string_view country);
    // Writes the loaded block back into its place in the file, keeping every
    // other block, by temp file and rename. False when nothing was loaded or the
    // file could not be written.
    bool Save(const std::string& path) const;

    bool IsLoaded() const { return m_bLoaded; }
    int LoadedBlockIndex() const { return m_nBlockIndex; }
    const FreqHeader& Header() const { return m_block.header; }
    bool IsSecamDkCountry() const { return (m_block.header.flags & kCountrySecamDk) != 0; }
    // Channel count of a source, 0 to 150.
    int Count(int source) const { return m_block.Count(source); }
    // Record n of a source, or nullptr outside 0-149 or for an unknown source.
    ChannelRecord* Record(int source, int n);
    const ChannelRecord* Record(int source, int n) const;
    // Record n when n is a channel the table holds (below the source's count).
    ChannelRecord* Channel(int source, int n);
    const ChannelRecord* Channel(int source, int n) const;

    // Divider and band word for channel c of a source: the remap target's
    // frequency, c's own fine tune.
    TunerWords Convert(int source, int c) const;
    // Divider (before fine tune) and band word for a frequency in MHz.
    TunerWords ConvertFrequency(float mhz) const;

    // Makes every channel of both sources untunable (frequency 0).
    void ClearFrequencies();

private:
    FreqBlock m_block{};
    bool m_bLoaded = false;
    int m_nBlockIndex = -1;
};

}  // namespace zem
