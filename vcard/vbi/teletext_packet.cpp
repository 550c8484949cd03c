/*
 * Encodes teletext level-1 bytes: Hamming 8/4 code words for addresses and control nibbles, and
 * odd-parity characters for display text. It also converts UTF-8 to the German national option
 * set. Each packet builder first writes the two address bytes through WritePacketAddress and then
 * fills the rest. BuildHeaderPacket puts the page, subcode and control bits in bytes 2-9 and 32
 * display characters in bytes 10-41. PatchHeaderText can later overwrite those characters in
 * place. No state is kept between calls.
 */
#include "vcard/vbi/teletext_packet.h"

#include <algorithm>
#include <bit>

namespace zem::vcard {

// Each of P1-P3 is the inverted parity of three data bits, and P4 then makes all eight bits odd.
// For nibble 0, P1 = P2 = P3 = 1, so seven = 0x15; it has three ones, so P4 = 0 and the result is
// 0x15.
uint8_t Hamming84(uint8_t nibble) {
    const unsigned d1 = nibble & 1, d2 = (nibble >> 1) & 1, d3 = (nibble >> 2) & 1, d4 = (nibble >> 3) & 1;
    const unsigned p1 = 1 ^ d1 ^ d3 ^ d4;
    const unsigned p2 = 1 ^ d1 ^ d2 ^ d4;
    const unsigned p3 = 1 ^ d1 ^ d2 ^ d3;
    const unsigned seven = p1 | d1 << 1 | p2 << 2 | d2 << 3 | p3 << 4 | d3 << 5 | d4 << 7;
    const unsigned p4 = (std::popcount(seven) & 1) ^ 1;  // makes all eight bits odd
    return static_cast<uint8_t>(seven | p4 << 6);
}

// Bit 7 is set only when the seven data bits hold an even number of ones. For example, 'A' (0x41,
// two ones) becomes 0xC1.
uint8_t OddParity(uint8_t ch) {
    const uint8_t c = ch & 0x7F;
    return static_cast<uint8_t>((std::popcount(static_cast<unsigned>(c)) & 1) ? c : c | 0x80);
}

size_t ToTeletextText(std::string_view utf8, uint8_t* out, size_t maxLen) {
    size_t n = 0;
    size_t i = 0;
    while (i < utf8.size() && n < maxLen) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            // ASCII characters whose positions the German set gives to national characters.
            const bool national = b == '@' || b == '`' || b == '[' || b == '\\' || b == ']' || b == '{' ||
                                  b == '|' || b == '}' || b == '~';
            // Control characters become blanks. ASCII characters on the German set's national
            // positions become '?', so those positions carry only the umlauts and sharp s mapped
            // below.
            out[n++] = b < 0x20 ? ' ' : (national ? '?' : b);
            ++i;
            continue;
        }
        // Multi-byte sequence: decode the code point, skipping malformed bytes.
        size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        unsigned cp = 0;
        // An invalid lead byte, a sequence cut off by the end of the string, or a bad continuation
        // byte consumes one byte and yields '?'.
        bool ok = len > 1 && i + len <= utf8.size();
        if (ok) {
            // 0x7F >> len keeps the lead byte's payload bits: 5 for two-byte, 4 for three-byte and
            // 3 for four-byte sequences. For example, C3 A4 decodes to (0x03 << 6) | 0x24 = 0xE4.
            cp = b & (0x7F >> len);
            for (size_t k = 1; k < len; ++k) {
                const auto c = static_cast<unsigned char>(utf8[i + k]);
                if ((c & 0xC0) != 0x80) ok = false;
                cp = cp << 6 | (c & 0x3F);
            }
        }
        if (!ok) len = 1;
        uint8_t ch = '?';
        if (ok) {
            // Only these seven code points get a national position; every other decoded character
            // stays '?'.
            switch (cp) {
                case 0xE4:
                    ch = '{';
                    break;
                case 0xF6:
                    ch = '|';
                    break;
                case 0xFC:
                    ch = '}';
                    break;
                case 0xDF:
                    ch = '~';
                    break;
                case 0xC4:
                    ch = '[';
                    break;
                case 0xD6:
                    ch = '\\';
                    break;
                case 0xDC:
                    ch = ']';
                    break;
                default:
                    break;
            }
        }
        out[n++] = ch;
        i += len;
    }
    return n;
}

void WritePacketAddress(TeletextPacket& packet, int magazine, int row) {
    const unsigned m = static_cast<unsigned>(magazine) & 7;  // magazine 8 is sent as 0
    // Row bit 0 travels in bit 3 of the first nibble and row bits 1-4 in the second nibble. Row 25
    // with magazine 1 gives nibbles 0x9 and 0xC.
    packet[0] = Hamming84(static_cast<uint8_t>(m | (row & 1) << 3));
    packet[1] = Hamming84(static_cast<uint8_t>((row >> 1) & 0xF));
}

void BuildHeaderPacket(TeletextPacket& packet, const TeletextHeaderFields& f, std::string_view text) {
    WritePacketAddress(packet, f.m_magazine, 0);
    const unsigned s = f.m_subcode;
    const unsigned c = f.m_control;
    const auto bit = [c](int n) { return (c >> n) & 1u; };
    packet[2] = Hamming84(f.m_page & 0xF);
    packet[3] = Hamming84(f.m_page >> 4);
    packet[4] = Hamming84(s & 0xF);
    // C4 takes the top bit of the S2 nibble, and C5 and C6 take the top two bits of the S4 nibble.
    // C7-C14 fill bytes 8 and 9, four bits each.
    packet[5] = Hamming84(static_cast<uint8_t>(((s >> 4) & 7) | bit(4) << 3));
    packet[6] = Hamming84((s >> 8) & 0xF);
    packet[7] = Hamming84(static_cast<uint8_t>(((s >> 12) & 3) | bit(5) << 2 | bit(6) << 3));
    packet[8] = Hamming84(static_cast<uint8_t>(bit(7) | bit(8) << 1 | bit(9) << 2 | bit(10) << 3));
    packet[9] = Hamming84(static_cast<uint8_t>(bit(11) | bit(12) << 1 | bit(13) << 2 | bit(14) << 3));
    std::array<uint8_t, 32> chars;
    // Blanks are filled in first because ToTeletextText writes only as many characters as it
    // converts, which pads short text.
    chars.fill(' ');
    ToTeletextText(text, chars.data(), chars.size());
    for (size_t i = 0; i < chars.size(); ++i) packet[10 + i] = OddParity(chars[i]);
}

void PatchHeaderText(TeletextPacket& packet, size_t column, std::string_view ascii) {
    // Writing stops at column 31, so only the 32 display bytes are touched. The text is given
    // parity but is not converted to the national set.
    for (size_t i = 0; i < ascii.size() && column + i < 32; ++i)
        packet[10 + column + i] = OddParity(static_cast<uint8_t>(ascii[i]));
}

void BuildRowPacket(TeletextPacket& packet, int magazine, int row, const uint8_t* text, size_t len) {
    WritePacketAddress(packet, magazine, row);
    // Positions from len on are blank. OddParity drops bit 7, so the text must already be 7-bit
    // teletext characters.
    for (size_t i = 0; i < 40; ++i) packet[2 + i] = OddParity(i < len ? text[i] : ' ');
}

}  // namespace zem::vcard
