/*
 * Turns a broadcast-model station into a VbiStation. It copies the name and VPS codes, derives the
 * guide network code, and maps the sound mode to a VPS audio value. It then repeats the daily
 * schedule on each of `days` consecutive days, starting at the date of `from`; the time of day in
 * `from` is not used.
 */
#include "vcard/vbi/model_station.h"

#include "vcard/vbi/vbi_time.h"

namespace zem::vcard {

VbiStation StationFromModel(const CTVStation& station, const VbiDateTime& from, int days) {
    VbiStation st;
    st.m_name = station.m_name;
    st.m_vpsCountry = station.m_vpsCountry;
    st.m_vpsNetwork = station.m_vpsNetwork;
    // Only the low nibble of the country code is kept. For example, country 0x1D with network 0xC2
    // gives 0x0DC2.
    st.m_cni = static_cast<uint16_t>((station.m_vpsCountry & 0xF) << 8 | station.m_vpsNetwork);
    switch (station.m_sound) {
        case ESoundMode::Mono:
            st.m_vpsAudio = 1;
            break;
        case ESoundMode::Stereo:
            st.m_vpsAudio = 2;
            break;
        case ESoundMode::Bilingual:
            st.m_vpsAudio = 3;
            break;
    }
    const int64_t firstDay = DaysFromCivil(from.m_year, from.m_month, from.m_day);
    for (int d = 0; d < days; ++d) {
        const int64_t midnight = (firstDay + d) * 86400;
        for (const auto& p : station.m_schedule) {
            // Entries with minutes outside 0-1439 are dropped rather than wrapped, and so are
            // entries that last zero minutes.
            if (p.m_startMinute >= 1440 || p.m_stopMinute >= 1440 || p.m_startMinute == p.m_stopMinute)
                continue;
            // A stop minute earlier than the start minute means the programme crosses midnight.
            // For start 1410 and stop 30, the stop is midnight + (1440 + 30) * 60 seconds, which
            // is 00:30 on the next day.
            const int stopDay = p.m_stopMinute < p.m_startMinute ? 1 : 0;
            VbiProgramme v;
            v.m_start = DateTimeOf(midnight + int64_t{p.m_startMinute} * 60);
            v.m_stop = DateTimeOf(midnight + (int64_t{stopDay} * 1440 + p.m_stopMinute) * 60);
            v.m_title = p.m_title;
            st.m_programmes.push_back(v);
        }
    }
    return st;
}

}  // namespace zem::vcard
