// Teletext level-1 packet building: Hamming 8/4 and odd-parity bytes, packet
// addresses, page headers and display rows. A packet here is the 42 bytes that follow
// the clock run-in and framing code, each byte as defined by the teletext standard
// (bit 0 is sent first).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zem::vcard {

using TeletextPacket = std::array<uint8_t, 42>;

// Hamming 8/4 code of a nibble: bits P1 D1 P2 D2 P3 D3 P4 D4 from bit 0 up, odd parity.
uint8_t Hamming84(uint8_t nibble);
// A 7-bit character with its odd-parity bit in bit 7.
uint8_t OddParity(uint8_t ch);

// Turns UTF-8 text into teletext characters of the German national option set (the
// umlauts and sharp s on their national positions); other characters become '?'.
// Writes at most maxLen characters to out and returns how many were written.
size_t ToTeletextText(std::string_view utf8, uint8_t* out, size_t maxLen);

// Magazine 1-8 and row 0-31 as the two address bytes.
void WritePacketAddress(TeletextPacket& packet, int magazine, int row);

struct TeletextHeaderFields {
    int m_magazine = 1;      // 1-8
    uint8_t m_page = 0;      // tens nibble high, units nibble low
    uint16_t m_subcode = 0;  // S4 S3 S2 S1 nibbles (S4 2 bits, S3 4, S2 3, S1 4)
    uint16_t m_control = 0;  // C4 in bit 4 ... C14 in bit 14
};

enum : uint16_t {
    kControlErasePage = 1 << 4,  // C4
    kControlSerial = 1 << 11,    // C11: magazines sent one after another
    kNationalGerman = 1 << 14,   // C12-C14 = 0 0 1
};

// A page header; the 32 display characters are taken from text (padded with blanks).
void BuildHeaderPacket(TeletextPacket& packet, const TeletextHeaderFields& fields, std::string_view text);
// Replaces header display characters from column (0-31) on with ASCII text.
void PatchHeaderText(TeletextPacket& packet, size_t column, std::string_view ascii);
// A display row 1-25 with 40 characters of already converted teletext text
// (padded with blanks).
void BuildRowPacket(TeletextPacket& packet, int magazine, int row, const uint8_t* text, size_t len);

}  // namespace zem::vcard
