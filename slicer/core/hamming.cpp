/*
 * Builds two 256-entry tables at compile time, one giving each byte's Hamming 8/4 nibble or -1 and
 * one giving each text byte's character, so both public calls are a single array lookup.
 */
#include "slicer/core/hamming.h"

#include <array>

namespace slicer {
namespace {

constexpr int Bit(unsigned byte, int n) {
    return static_cast<int>((byte >> n) & 1u);
}

// a, bb and c are the three parity checks; each is 1 when its group of four bits has odd parity,
// and all three at 1 accept the byte unchanged.
constexpr int Decode(unsigned b) {
    const int p1 = Bit(b, 7), d1 = Bit(b, 6), p2 = Bit(b, 5), d2 = Bit(b, 4);
    const int p3 = Bit(b, 3), d3 = Bit(b, 2), d4 = Bit(b, 0);
    const int a = p1 ^ d1 ^ d3 ^ d4;
    const int bb = p2 ^ d1 ^ d2 ^ d4;
    const int c = p3 ^ d1 ^ d2 ^ d3;
    int e = 0;
    // e is the parity of all eight bits: 1 when an odd number of them is set.
    for (int n = 0; n < 8; ++n) e ^= Bit(b, n);
    const int nibble = d1 | (d2 << 1) | (d3 << 2) | (d4 << 3);
    if (a && bb && c) return nibble;
    if (e) return -1;  // checks fail but overall parity holds: a double error
    // One check passing and two failing picks the data bit covered only by the two failing checks;
    // for bb and c that is D2, so bit value 2 is flipped.
    if (a && !bb && !c) return nibble ^ 2;
    if (!a && bb && !c) return nibble ^ 4;
    if (!a && !bb && c) return nibble ^ 8;
    return -1;
}

constexpr std::array<std::int8_t, 256> MakeHammingTable() {
    std::array<std::int8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = static_cast<std::int8_t>(Decode(b));
    return table;
}

constexpr std::array<std::uint8_t, 256> MakeTextTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned c = 0;
        // Reverses bits 7 to 1 into bits 0 to 6, so 0x80 becomes 0x01 and 0x02 becomes 0x40; bit
        // 0, the parity bit, never reaches the result.
        for (int n = 0; n < 7; ++n) c |= ((b >> (7 - n)) & 1u) << n;
        table[b] = static_cast<std::uint8_t>(c);
    }
    return table;
}

constexpr auto kHamming = MakeHammingTable();
constexpr auto kText = MakeTextTable();

}  // namespace

int DecodeHamming84(std::uint8_t byte) {
    return kHamming[byte];
}

std::uint8_t TextChar(std::uint8_t byte) {
    return kText[byte];
}

}  // namespace slicer
