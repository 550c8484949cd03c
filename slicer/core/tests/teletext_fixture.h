// Test-side encoders: Hamming 8/4 and text bytes in reception order, whole packets,
// and synthetic VBI lines rendered from a known bit pattern.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "slicer/core/slicer_types.h"

namespace slicer::testing {

// Reception-order Hamming 8/4 byte: P1 D1 P2 D2 P3 D3 P4 D4 from bit 7 down, odd parity.
inline std::uint8_t Ham(unsigned nibble) {
    const unsigned d1 = nibble & 1, d2 = (nibble >> 1) & 1, d3 = (nibble >> 2) & 1, d4 = (nibble >> 3) & 1;
    const unsigned p1 = 1 ^ d1 ^ d3 ^ d4, p2 = 1 ^ d1 ^ d2 ^ d4, p3 = 1 ^ d1 ^ d2 ^ d3;
    unsigned b = (p1 << 7) | (d1 << 6) | (p2 << 5) | (d2 << 4) | (p3 << 3) | (d3 << 2) | d4;
    if ((__builtin_popcount(b) & 1) == 0) b |= 2;  // P4 makes the whole byte odd
    return static_cast<std::uint8_t>(b);
}

// Reception-order text byte: character bit 0 first (bit 7), odd parity in bit 0.
inline std::uint8_t Txt(unsigned char c) {
    unsigned b = 0;
    for (int n = 0; n < 7; ++n) b |= ((c >> n) & 1u) << (7 - n);
    if ((__builtin_popcount(b) & 1) == 0) b |= 1;
    return static_cast<std::uint8_t>(b);
}

using Slot = std::vector<std::uint8_t>;  // 45 bytes

// A packet for magazine 0-7 and row 0-31, data bytes 5-44 zero-filled (text blanks).
inline Slot Packet(int magazine, int row) {
    Slot slot(45, Txt(' '));
    slot[0] = 0xAA;
    slot[1] = 0xAA;
    slot[2] = 0xE4;
    slot[3] = Ham(static_cast<unsigned>(magazine | ((row & 1) << 3)));
    slot[4] = Ham(static_cast<unsigned>(row >> 1));
    return slot;
}

inline Slot HeaderPacket(int magazine, unsigned page, const std::string& text = "") {
    Slot slot = Packet(magazine, 0);
    slot[5] = Ham(page & 0x0F);
    slot[6] = Ham(page >> 4);
    for (int n = 7; n <= 12; ++n) slot[n] = Ham(0);
    for (std::size_t n = 0; n < text.size() && n < 32; ++n) slot[13 + n] = Txt(text[n]);
    return slot;
}

inline Slot RowPacket(int magazine, int row, const std::string& text) {
    Slot slot = Packet(magazine, row);
    for (std::size_t n = 0; n < text.size() && n < 40; ++n) slot[5 + n] = Txt(text[n]);
    return slot;
}

inline void PutSlot(SlicedLines& lines, std::size_t index, const Slot& slot) {
    for (std::size_t n = 0; n < 45; ++n) lines[index * 45 + n] = slot[n];
}

// Bits of a byte sequence, first bit = bit 7 of the first byte.
inline std::vector<int> BitsOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<int> bits;
    for (std::uint8_t b : bytes) {
        for (int n = 7; n >= 0; --n) bits.push_back((b >> n) & 1);
    }
    return bits;
}

// Analogue look of a line: black level, white level and deterministic noise.
struct LineLook {
    double low = 16;
    double high = 200;
    int noise = 0;  // +- peak amplitude
};

// Renders bits as raised-cosine pulses, bit k centred at first + k * period; the rest
// of the line sits at the black level.
inline void RenderBits(std::uint8_t* line, std::size_t length, const std::vector<int>& bits, double first,
                       double period, const LineLook& look, unsigned seed = 1) {
    unsigned state = seed * 2654435761u + 12345u;
    for (std::size_t x = 0; x < length; ++x) {
        const double k = (static_cast<double>(x) - first) / period;
        double level = 0;
        const long nearest = std::lround(k);
        for (long b = nearest - 1; b <= nearest + 1; ++b) {
            if (b < 0 || b >= static_cast<long>(bits.size()) || !bits[static_cast<std::size_t>(b)]) continue;
            const double u = k - static_cast<double>(b);
            if (std::abs(u) < 1) level += std::pow(std::cos(std::numbers::pi * u / 2), 2);
        }
        double v = look.low + (look.high - look.low) * level;
        if (look.noise > 0) {
            state = state * 1103515245u + 12345u;
            v += static_cast<int>((state >> 16) % (2 * look.noise + 1)) - look.noise;
        }
        line[x] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
}

// VPS bytes 3-15 (index = byte number) carrying the given fields.
struct VpsFields {
    unsigned pcs, country, network, day, month, hour, minute, pty;
};

inline std::vector<std::uint8_t> VpsBytes(const VpsFields& f) {
    std::vector<std::uint8_t> b(16, 0);
    b[3] = 0x12;
    b[4] = 0x34;
    b[5] = static_cast<std::uint8_t>((f.pcs << 6) | ((f.country >> 4) & 0x0F));
    b[11] = static_cast<std::uint8_t>((f.network & 0xC0) | (f.day << 1) | (f.month >> 3));
    b[12] = static_cast<std::uint8_t>(((f.month & 7) << 5) | f.hour);
    b[13] = static_cast<std::uint8_t>((f.minute << 2) | ((f.country >> 2) & 3));
    b[14] = static_cast<std::uint8_t>(((f.country & 3) << 6) | (f.network & 0x3F));
    b[15] = static_cast<std::uint8_t>(f.pty);
    return b;
}

// Half-bits of a VPS line: run-in and start code, then bytes 3-15 in biphase
// (a one is high then low).
inline std::vector<int> VpsHalfBits(const std::vector<std::uint8_t>& vps) {
    std::vector<int> half = BitsOf({0xAA, 0xAA, 0x8A, 0x99});
    for (std::size_t b = 3; b <= 15; ++b) {
        for (int n = 7; n >= 0; --n) {
            const int bit = (vps[b] >> n) & 1;
            half.push_back(bit);
            half.push_back(1 - bit);
        }
    }
    return half;
}

}  // namespace slicer::testing
