// The VPS line's data: bytes 3-15 of the line (byte 1 is the run-in, byte 2 the start
// code), each sent most significant bit first in biphase code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zem::vcard {

using VpsBytes = std::array<uint8_t, 13>;  // line bytes 3..15

struct VpsFields {
    uint8_t m_audio = 0;    // programme control status bits 7-6 of byte 5
    uint8_t m_country = 0;  // low nibble: country code; high nibble: byte 5 bits 3-0
    uint8_t m_network = 0;
    // Programme identification label (announced start, local time).
    uint8_t m_day = 0;     // 5 bits
    uint8_t m_month = 0;   // 4 bits
    uint8_t m_hour = 0;    // 5 bits
    uint8_t m_minute = 0;  // 6 bits
    uint8_t m_pty = 0;
};

// The label sent when no programme is on: "record inhibit / terminate".
inline constexpr uint8_t kVpsNoProgrammeDay = 0, kVpsNoProgrammeMonth = 15, kVpsNoProgrammeHour = 30,
                         kVpsNoProgrammeMinute = 63;

VpsBytes BuildVpsBytes(const VpsFields& f);

}  // namespace zem::vcard
