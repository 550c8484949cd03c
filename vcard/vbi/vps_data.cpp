/*
 * Packs the VPS fields into line bytes 3-15; bytes not written stay zero, and at maps line byte 3
 * to index 0.
 */
#include "vcard/vbi/vps_data.h"

namespace zem::vcard {

VpsBytes BuildVpsBytes(const VpsFields& f) {
    VpsBytes b{};
    const auto at = [&b](int lineByte) -> uint8_t& { return b[static_cast<size_t>(lineByte - 3)]; };
    const unsigned country = f.m_country & 0xF;
    at(5) = static_cast<uint8_t>((f.m_audio & 3) << 6 | (f.m_country >> 4));
    // The no-programme month 15 puts 1 here in bit 0 and 7 in byte 12 bits 7-5.
    at(11) = static_cast<uint8_t>((f.m_network & 0xC0) | (f.m_day & 0x1F) << 1 | ((f.m_month >> 3) & 1));
    at(12) = static_cast<uint8_t>((f.m_month & 7) << 5 | (f.m_hour & 0x1F));
    at(13) = static_cast<uint8_t>((f.m_minute & 0x3F) << 2 | country >> 2);
    at(14) = static_cast<uint8_t>((country & 3) << 6 | (f.m_network & 0x3F));
    at(15) = f.m_pty;
    return b;
}

}  // namespace zem::vcard
