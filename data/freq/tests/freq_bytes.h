// Test helper: reads FREQ.tbl straight from its bytes, independent of any program's
// reader, so the generated file's layout itself is checked.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zem::testing {

// One channel record as Record reads it, 56 bytes on disk: flags 1, number 1, MHz 4, five skipped
// bytes, password 4, name copy 4, name 31, fine tune 4, remap 1, locked 1. The fields here are not
// in file order.
struct FreqRecord {
    uint8_t flags, number, remap, locked;
    float mhz;
    std::string name;
    std::string nameCopy;  // the four bytes after the password
    int32_t fineTune;
};

// One country block as Block reads it: an 80-byte header (two skipped words, a 26-byte name, three
// band words, six floats, two counts, flags and a trailing skipped word), then airCount and
// cableCount records.
struct FreqBlock {
    std::string name;
    uint16_t bands[3];
    float offsetLow, offsetHigh, highEdge, sweepStart, midEdge, sweepEnd;
    int32_t airCount, cableCount;
    uint32_t flags;
    std::vector<FreqRecord> air, cable;
};

// The build's program folder: ZEM_BIN_DIR when the test runner sets it, else the
// folder the test was built for.
inline std::string BinDir() {
    // An empty ZEM_BIN_DIR counts as unset, because the first character is checked as well as the
    // pointer.
    if (const char* bin = std::getenv("ZEM_BIN_DIR"); bin != nullptr && *bin != '\0') return bin;
    // ZEM_TEST_BIN_DIR is a macro that the build must define as a string.
    return ZEM_TEST_BIN_DIR;
}

inline std::string FreqTablePath() {
    return BinDir() + "/../share/zemtuvo/FREQ.tbl";
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which ReadFreqTable then turns into an
    // empty block list.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A little-endian cursor over the whole file. Once a read would pass the end, m_ok stays false,
// and every later read returns zero or an empty string without moving the cursor.
class FreqBytes {
public:
    explicit FreqBytes(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    bool ok() const { return m_ok; }
    size_t offset() const { return m_pos; }

    uint32_t U32() {
        if (!Need(4)) return 0;
        // The top byte is widened to uint32_t before the 24-bit shift, because a promoted int
        // would overflow for bytes of 0x80 and above. For example, bytes 0A 00 00 00 give 10.
        uint32_t v = m_bytes[m_pos] | m_bytes[m_pos + 1] << 8 | m_bytes[m_pos + 2] << 16 |
                     static_cast<uint32_t>(m_bytes[m_pos + 3]) << 24;
        m_pos += 4;
        return v;
    }
    uint16_t U16() {
        if (!Need(2)) return 0;
        const uint16_t v = static_cast<uint16_t>(m_bytes[m_pos] | m_bytes[m_pos + 1] << 8);
        m_pos += 2;
        return v;
    }
    uint8_t U8() { return Need(1) ? m_bytes[m_pos++] : 0; }
    float F32() {
        const uint32_t bits = U32();
        float f = 0;
        // Copies the bit pattern into the float instead of converting the integer's value.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string Text(size_t field) {
        if (!Need(field)) return {};
        std::string s(reinterpret_cast<const char*>(&m_bytes[m_pos]), field);
        m_pos += field;
        // Fixed-width fields are cut at the first NUL. With no NUL, find returns npos and the
        // whole field is kept.
        return s.substr(0, s.find('\0'));
    }

    FreqBlock Block() {
        FreqBlock b{};
        U32();
        U32();
        b.name = Text(26);
        for (auto& band : b.bands) band = U16();
        b.offsetLow = F32();
        b.airCount = static_cast<int32_t>(U32());
        b.cableCount = static_cast<int32_t>(U32());
        b.flags = U32();
        b.highEdge = F32();
        b.sweepStart = F32();
        b.midEdge = F32();
        b.sweepEnd = F32();
        b.offsetHigh = F32();
        U32();
        // Counts above 150 or below zero mark the file damaged and return before any record is
        // read, so garbage counts cannot drive the record loops.
        if (b.airCount < 0 || b.airCount > 150 || b.cableCount < 0 || b.cableCount > 150) {
            m_ok = false;
            return b;
        }
        for (int i = 0; i < b.airCount; ++i) b.air.push_back(Record());
        for (int i = 0; i < b.cableCount; ++i) b.cable.push_back(Record());
        return b;
    }

private:
    bool Need(size_t n) {
        // The failure latches: after one short read, even reads that would fit are refused.
        if (m_pos + n > m_bytes.size()) m_ok = false;
        return m_ok;
    }
    FreqRecord Record() {
        FreqRecord r{};
        r.flags = U8();
        r.number = U8();
        r.mhz = F32();
        // These five bytes and the password are read only to move the cursor past them.
        for (int i = 0; i < 5; ++i) U8();  // lock type, day, hour, minute, length
        Text(4);                           // password
        r.nameCopy = Text(4);
        r.name = Text(31);
        r.fineTune = static_cast<int32_t>(U32());
        r.remap = U8();
        r.locked = U8();
        return r;
    }

    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Every block of the file; empty when the file is short or a count is out of range.
inline std::vector<FreqBlock> ReadFreqTable(const std::string& path) {
    FreqBytes bytes(ReadFileBytes(path));
    // The first word is the index of the last block, so a value of 10 means 11 blocks follow.
    const uint32_t last = bytes.U32();
    std::vector<FreqBlock> blocks;
    // The limit of 1000 bounds the loop when the leading word is garbage.
    for (uint32_t i = 0; i <= last && bytes.ok() && i < 1000; ++i) blocks.push_back(bytes.Block());
    // A short read or bad count anywhere discards every block, so callers get the whole table or
    // nothing.
    if (!bytes.ok()) blocks.clear();
    return blocks;
}

}  // namespace zem::testing
