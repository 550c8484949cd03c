// Teletext byte decoding for bytes stored in reception order (first bit in bit 7):
// Hamming 8/4 bytes read P1 D1 P2 D2 P3 D3 P4 D4 from bit 7 down; text bytes carry
// seven data bits and an odd-parity bit in bit 0.
#pragma once

#include <cstdint>

namespace slicer {

// Decoded nibble D1 + 2*D2 + 4*D3 + 8*D4, or -1 when the byte is rejected. Single
// errors in D2, D3 or D4 are corrected; an error in P4 alone is accepted; single
// errors in D1, P1, P2 and P3 and all double errors are rejected.
int DecodeHamming84(std::uint8_t byte);

// The four data bits as received, without any check.
inline std::uint8_t DataNibble(std::uint8_t byte) {
    return static_cast<std::uint8_t>(((byte >> 6) & 1) | ((byte >> 3) & 2) | (byte & 4) | ((byte << 3) & 8));
}

inline bool HasOddParity(std::uint8_t byte) {
    return (__builtin_popcount(byte) & 1) != 0;
}

// The character of a text byte: bit 7 -> 0x01 ... bit 1 -> 0x40, parity dropped.
std::uint8_t TextChar(std::uint8_t byte);

}  // namespace slicer
