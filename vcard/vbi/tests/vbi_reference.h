// A minimal decoder written for the tests from the broadcast formats alone, so the
// generator's output is checked against an independent reading.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zem::vcard::testref {

// Hamming 8/4 code words of nibbles 0-15 (bit 0 sent first), as the teletext standard tables them.
inline constexpr std::array<uint8_t, 16> kHammingCodes = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                                          0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

// The nibble of an error-free code word, or -1.
inline int UnHam(uint8_t b) {
    const auto it = std::find(kHammingCodes.begin(), kHammingCodes.end(), b);
    return it == kHammingCodes.end() ? -1 : static_cast<int>(it - kHammingCodes.begin());
}

inline bool OddParity(uint8_t b) {
    return __builtin_popcount(b) % 2 == 1;
}

struct SlicedBits {
    double m_edge = 0;  // sample position where the signal first crosses mid level
    std::vector<uint8_t> m_bits;
};

// Mid-level slicer: finds the first rising crossing and samples bit centres after it.
inline std::optional<SlicedBits> SliceLine(const uint8_t* s, size_t n, double period, size_t count) {
    const auto [lo, hi] = std::minmax_element(s, s + n);
    if (*hi - *lo < 40) return std::nullopt;
    const double thr = (*lo + *hi) / 2.0;
    size_t i = 1;
    while (i < n && s[i] < thr) ++i;
    if (i >= n) return std::nullopt;
    SlicedBits out;
    out.m_edge = static_cast<double>(i - 1) + (thr - s[i - 1]) / (s[i] - s[i - 1]);
    for (size_t k = 0; k < count; ++k) {
        const double x = out.m_edge + (static_cast<double>(k) + 0.5) * period;
        const auto x0 = static_cast<size_t>(x);
        if (x0 + 1 >= n) return std::nullopt;
        const double v = s[x0] + (s[x0 + 1] - s[x0]) * (x - static_cast<double>(x0));
        out.m_bits.push_back(v >= thr ? 1 : 0);
    }
    return out;
}

// Bytes from bits sent least significant first.
inline std::vector<uint8_t> BytesLsbFirst(const std::vector<uint8_t>& bits, size_t from, size_t count) {
    std::vector<uint8_t> out(count, 0);
    for (size_t b = 0; b < count; ++b)
        for (size_t k = 0; k < 8; ++k) out[b] |= static_cast<uint8_t>(bits[from + b * 8 + k] << k);
    return out;
}

// Little-endian bit field of a nibble string.
inline uint32_t Field(const std::vector<int>& nibbles, size_t bit, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        const size_t b = bit + static_cast<size_t>(i);
        v |= static_cast<uint32_t>((nibbles.at(b / 4) >> (b % 4)) & 1) << i;
    }
    return v;
}

}  // namespace zem::vcard::testref

namespace zem::vcard::testref {

struct LayoutFacts {
    const char* m_name;
    int m_option;  // 27 or 35
    size_t m_lines;
    size_t m_samples;
    double m_rate;
    double m_teletextStart;
    double m_vpsStart;
};
inline const std::array<LayoutFacts, 2> kLayouts = {{
    {"layout27", 27, 16, 1440, 27.0e6, 30.0, 62.0},
    {"layout35", 35, 18, 2000, 35.5e6, 88.0, 130.0},
}};

struct ReceivedPacket {
    size_t m_line;
    std::vector<uint8_t> m_bytes;  // 42 bytes: address, address, 40 data
    double m_edge;
};

// Every teletext packet of a field: run-in 0x55 0x55 and framing code 0x27 required.
inline std::vector<ReceivedPacket> TeletextPackets(const uint8_t* field, const LayoutFacts& f) {
    std::vector<ReceivedPacket> out;
    for (size_t l = 0; l < f.m_lines; ++l) {
        const auto sliced = SliceLine(field + l * f.m_samples, f.m_samples, f.m_rate / 6937500.0, 360);
        if (!sliced) continue;
        const auto bytes = BytesLsbFirst(sliced->m_bits, 0, 45);
        if (bytes[0] != 0x55 || bytes[1] != 0x55 || bytes[2] != 0x27) continue;
        out.push_back({l, std::vector<uint8_t>(bytes.begin() + 3, bytes.end()), sliced->m_edge});
    }
    return out;
}

struct VpsReading {
    uint32_t m_leadIn = 0;
    bool m_biphaseOk = true;
    std::array<uint8_t, 16> m_byte{};  // index = line byte number 3..15
};

inline std::optional<VpsReading> ReadVps(const uint8_t* line, const LayoutFacts& f) {
    const auto sliced = SliceLine(line, f.m_samples, f.m_rate / 5.0e6, 240);
    if (!sliced) return std::nullopt;
    VpsReading r;
    for (size_t k = 0; k < 32; ++k) r.m_leadIn = r.m_leadIn << 1 | sliced->m_bits[k];
    for (size_t b = 3; b <= 15; ++b) {
        for (size_t k = 0; k < 8; ++k) {
            const size_t h = 32 + ((b - 3) * 8 + k) * 2;
            const uint8_t first = sliced->m_bits[h], second = sliced->m_bits[h + 1];
            if (first == second) r.m_biphaseOk = false;
            r.m_byte[b] = static_cast<uint8_t>(r.m_byte[b] << 1 | first);
        }
    }
    return r;
}

inline std::string Text(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    std::string s;
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) s += static_cast<char>(bytes[i] & 0x7F);
    return s;
}

}  // namespace zem::vcard::testref
