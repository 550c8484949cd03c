// What the virtual card broadcasts in the VBI of one station: its identity, its
// programmes and the networks its programme guide lists. Plain data, filled by the
// caller (or by StationFromModel) and handed to CVbiGenerator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zem::vcard {

// A local wall-clock time (no time zone attached).
struct VbiDateTime {
    int m_year = 2000;
    int m_month = 1;  // 1-12
    int m_day = 1;    // 1-31
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};

struct VbiProgramme {
    VbiDateTime m_start;  // local time
    VbiDateTime m_stop;   // local time, after the start
    std::string m_title;  // UTF-8; German umlauts and sharp s are carried, others become '?'
    uint8_t m_pty = 0;    // VPS programme type byte
    int m_network = -1;   // index into VbiStation::m_networks; -1 = the station itself
};

struct VbiNetwork {
    std::string m_name;  // UTF-8, at most 31 characters are sent
    uint16_t m_cni = 0;  // network code carried in the guide
};

struct VbiStation {
    std::string m_name;        // header and guide service name
    uint8_t m_vpsCountry = 0;  // low nibble: VPS country code; high nibble: VPS byte 5 bits 3-0
    uint8_t m_vpsNetwork = 0;  // VPS network byte
    uint16_t m_cni = 0;        // this station's network code in the guide
    uint8_t m_vpsAudio = 0;    // VPS programme control status bits 7-6: 0 unknown, 1 mono, 2 stereo, 3 dual
    std::vector<VbiProgramme> m_programmes;
    // Networks listed by the guide; empty means just this station. m_thisNetwork is the
    // station's own index in the list.
    std::vector<VbiNetwork> m_networks;
    int m_thisNetwork = 0;
    // Local time offset from UTC in minutes; unset means Central European time with
    // summer time from the last Sunday of March to the last Sunday of October.
    std::optional<int> m_utcOffsetMinutes;
};

}  // namespace zem::vcard
