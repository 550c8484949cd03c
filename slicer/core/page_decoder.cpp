/*
 * Files the packets of one field into page-store slots and reports finished pages through the
 * client callback. DecodePages reads each slot's address and dispatches it. A header reports the
 * previous page, then makes its page current and writes the slot's first eight bytes, its subcode
 * and control bits and its header text. Rows 1 to 25 fill 40-byte text rows, row 27 fills the link
 * table, and rows 28 and 29 fill their bit fields. m_currentPage is shared by all magazines, so
 * every packet is filed under the page of the latest header, in the slot of its own magazine.
 */
#include "slicer/core/page_decoder.h"

#include "slicer/core/hamming.h"
#include "slicer/core/teletext_packet.h"

namespace slicer {
namespace {

// Copies text bytes as characters; a byte with bad parity keeps the previous character.
void CopyText(const std::uint8_t* from, std::size_t count, std::uint8_t* to) {
    for (std::size_t n = 0; n < count; ++n) {
        if (HasOddParity(from[n])) to[n] = TextChar(from[n]);
    }
}

// Data bit n (1-18) of a Hamming 24/18 triplet, taken as received (bytes in reception
// order, first bit in bit 7); parity positions 1, 2, 4, 8, 16 and 24 are skipped.
unsigned TripletBits(const std::uint8_t* triplet, int first, int count) {
    // kPosition[n] is the 1-based triplet position of data bit n. For example, data bit 1 sits at
    // position 3, which is byte 0 bit 5, and data bit 18 sits at position 23, which is byte 2 bit
    // 1.
    static constexpr std::uint8_t kPosition[19] = {0,  3,  5,  6,  7,  9,  10, 11, 12, 13,
                                                   14, 15, 17, 18, 19, 20, 21, 22, 23};
    unsigned value = 0;
    for (int n = 0; n < count; ++n) {
        const int pos = kPosition[first + n] - 1;
        // Data bit first lands in bit 0 of the result, so the fields come out with their
        // lowest-numbered bit as the least significant.
        value |= ((triplet[pos / 8] >> (7 - pos % 8)) & 1u) << n;
    }
    return value;
}

}  // namespace

// The page store is allocated and zero-filled by its member initializer; IsReady reports whether
// that allocation worked.
CPageDecoder::CPageDecoder() = default;

std::uint8_t* CPageDecoder::CurrentSlot(int magazine) {
    // Only called after a header has set m_currentPage, which DecodeHeaderPage keeps below 0xFF,
    // so the offset stays within the magazine's 255 slots; magazine 1 page 0x23 starts at 326400 +
    // 35 * 1280 = 371200.
    return m_pageStore.data() + static_cast<std::size_t>(magazine) * kMagazineSize +
           static_cast<std::size_t>(m_currentPage) * kPageSlotSize;
}

void CPageDecoder::DecodePages(const SlicedLines& lines, DecodeCallback callback, void* context) {
    // Without a page store no packet is read and the callback never runs.
    if (!IsReady()) return;
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        const std::uint8_t* packet = lines.data() + n * kSlotSize;
        PacketAddress address;
        // A slot with a bad framing byte or an undecodable address is skipped entirely and leaves
        // m_lastMagazine unchanged.
        if (!DecodePacketAddress(packet, address)) continue;
        const int magazine = address.magazine;
        const int row = address.row;
        if (row == 0) {
            Header(packet, magazine, callback, context);
        } else if (!m_havePage) {
            continue;  // no page to file it under yet
        } else if (row <= 25) {
            // Row n goes to bytes 40n to 40n+39, so row 1 starts at 40 and row 25 ends at 1039;
            // row 0 uses bytes 0 to 39 for the eight header bytes and 32 header characters.
            CopyText(packet + 5, 40, CurrentSlot(magazine) + 40 * static_cast<std::size_t>(row));
        } else if (row == 27) {
            Links(packet, CurrentSlot(magazine));
        } else if (row == 28 || row == 29) {
            std::uint8_t* out = CurrentSlot(magazine) + (row == 28 ? kPacket28 : kPacket29);
            // Byte 5 is skipped and the two triplets are read from bytes 6 to 8 and 9 to 11; row
            // 28 stores 11 field bytes and row 29 stores 10.
            const std::uint8_t* t1 = packet + 6;
            const std::uint8_t* t2 = packet + 9;
            std::size_t k = 0;
            if (row == 28) {
                out[k++] = static_cast<std::uint8_t>(TripletBits(t1, 1, 4));
                out[k++] = static_cast<std::uint8_t>(TripletBits(t1, 5, 3));
            } else {
                out[k++] = static_cast<std::uint8_t>(TripletBits(t1, 1, 7));
            }
            out[k++] = static_cast<std::uint8_t>(TripletBits(t1, 8, 7));
            out[k++] = static_cast<std::uint8_t>(TripletBits(t1, 15, 4));
            out[k++] = static_cast<std::uint8_t>(TripletBits(t2, 1, 3));
            out[k++] = static_cast<std::uint8_t>(TripletBits(t2, 4, 1));
            out[k++] = static_cast<std::uint8_t>(TripletBits(t2, 5, 1));
            out[k++] = static_cast<std::uint8_t>(TripletBits(t2, 6, 1));
            out[k++] = static_cast<std::uint8_t>(TripletBits(t2, 7, 4));
            out[k++] = static_cast<std::uint8_t>(TripletBits(t2, 11, 8));
        }
        // This also covers rows 26, 30 and 31, which are otherwise ignored; the next header files
        // its report under this magazine.
        m_lastMagazine = magazine;
    }
}

void CPageDecoder::Header(const std::uint8_t* packet, int magazine, DecodeCallback callback, void* context) {
    if (callback != nullptr) {
        // With magazine 1 last seen and current page 0x23, the reported value is 1 * 256 + 0x23 =
        // 291; before any header it is 0 * 256 + 0xFF = 255, with m_noPage.
        const std::uint8_t* reported = m_havePage ? CurrentSlot(m_lastMagazine) : m_noPage.data();
        callback(context, reported, m_lastMagazine * 256 + m_currentPage);
    }
    // The new page is taken from this header even when the report above used another magazine.
    m_currentPage = DecodeHeaderPage(packet);
    m_havePage = true;
    std::uint8_t* page = CurrentSlot(magazine);
    page[0] = 0x02;
    page[1] = 'P';
    page[2] = static_cast<std::uint8_t>('0' + magazine);
    // Each page nibble is added to '0', so nibbles above 9 become the characters after '9'; page
    // 0x9A gives '9' and ':'.
    page[3] = static_cast<std::uint8_t>('0' + (m_currentPage >> 4));
    page[4] = static_cast<std::uint8_t>('0' + (m_currentPage & 0x0F));
    page[5] = 0x07;
    page[6] = 0x20;
    page[7] = 0x20;

    // Subcode and control bits, decoded in order up to the first failing byte.
    int d[6];
    // Fields after the first failing byte are not written and keep what this slot held before.
    int decoded = 0;
    while (decoded < 6 && (d[decoded] = DecodeHamming84(packet[7 + decoded])) >= 0) ++decoded;
    if (decoded > 0) page[kSubcodeLow] = static_cast<std::uint8_t>(d[0]);
    if (decoded > 1) {
        page[kSubcodeLow] = static_cast<std::uint8_t>(page[kSubcodeLow] | ((d[1] & 7) << 4));
        // d[1] carries S2 in bits 0 to 2 and C4 in bit 3; d[1] = 0xB puts 3 into bits 4 to 6 of
        // the low subcode and sets 0x80.
        page[kControlBits] = (d[1] & 8) ? 0x80 : 0x00;  // C4
    }
    if (decoded > 2) page[kSubcodeHigh] = static_cast<std::uint8_t>(d[2]);
    if (decoded > 3) {
        page[kSubcodeHigh] = static_cast<std::uint8_t>(page[kSubcodeHigh] | ((d[3] & 3) << 4));
        page[kControlBits] = static_cast<std::uint8_t>(page[kControlBits] | ((d[3] & 4) ? 0x40 : 0) |
                                                       ((d[3] & 8) ? 0x20 : 0));  // C5, C6
    }
    if (decoded > 4) {  // C7-C10
        page[kControlBits] =
            static_cast<std::uint8_t>(page[kControlBits] | ((d[4] & 1) ? 0x10 : 0) | ((d[4] & 2) ? 0x08 : 0) |
                                      ((d[4] & 4) ? 0x04 : 0) | ((d[4] & 8) ? 0x02 : 0));
    }
    if (decoded > 5) {  // C11, then C12-C14 as the national option
        page[kControlBits] = static_cast<std::uint8_t>(page[kControlBits] | ((d[5] & 1) ? 0x01 : 0));
        // C12, C13 and C14 are stored in reverse order: C12 becomes value 4 and C14 becomes value
        // 1.
        page[kNationalOption] =
            static_cast<std::uint8_t>(((d[5] & 2) ? 4 : 0) | ((d[5] & 4) ? 2 : 0) | ((d[5] & 8) ? 1 : 0));
    }
    // Packet bytes 13 to 44 are the 32 header characters, stored after the eight prefix bytes at
    // offsets 8 to 39.
    CopyText(packet + 13, 32, page + kHeaderText);
}

void CPageDecoder::Links(const std::uint8_t* packet, std::uint8_t* page) {
    for (std::size_t k = 0; k < 6; ++k) {
        // Byte 5 is skipped; six links of six bytes each take bytes 6 to 41, and each one fills
        // four slot bytes from 1205 upwards.
        const std::uint8_t* in = packet + 6 + 6 * k;
        std::uint8_t* link = page + kLinks + 4 * k;
        const int units = DecodeHamming84(in[0]);
        if (units < 0) continue;
        const int tens = DecodeHamming84(in[1]);
        // An undecodable tens byte keeps the units and stores 0 as tens; any other failing byte
        // stops that link, and its later fields keep their previous contents.
        link[1] = static_cast<std::uint8_t>(units | (tens < 0 ? 0 : tens << 4));
        const int s1 = DecodeHamming84(in[2]);
        if (s1 < 0) continue;
        link[3] = static_cast<std::uint8_t>(s1);
        const int s2m1 = DecodeHamming84(in[3]);
        if (s2m1 < 0) continue;
        link[3] = static_cast<std::uint8_t>(s1 | ((s2m1 & 7) << 4));
        // Bit 3 of the fourth byte becomes bit 0 of link[0]; bits 2 and 3 of the sixth byte later
        // become bits 1 and 2.
        link[0] = static_cast<std::uint8_t>((s2m1 >> 3) & 1);
        const int s3 = DecodeHamming84(in[4]);
        if (s3 < 0) continue;
        link[2] = static_cast<std::uint8_t>(s3);
        const int s4m = DecodeHamming84(in[5]);
        if (s4m < 0) continue;
        link[2] = static_cast<std::uint8_t>(s3 | ((s4m & 3) << 4));
        link[0] = static_cast<std::uint8_t>(link[0] | (((s4m >> 2) & 1) << 1) | (((s4m >> 3) & 1) << 2));
    }
}

}  // namespace slicer
