/*
 * Turns a card snapshot into the source heard and the station behind it, looking stations up in
 * the model by the snapshot's country.
 */
#include "vcard/state/heard_now.h"

namespace zem::vcard {

CHeardNow WhatIsHeard(const CCardSnapshot& snapshot, const CBroadcastModel& model) {
    CHeardNow heard;
    const CCountry* country = model.FindCountry(snapshot.m_country);
    switch (snapshot.m_soundSource) {
        case 1:
            heard.m_source = EHeardSource::FM;
            // With an unknown country the source is still reported, but no station.
            if (country != nullptr) {
                const CFMReception fm = CBroadcastModel::ReceiveFM(*country, snapshot.m_fmKHz);
                if (fm.m_level <= 1) heard.m_fm = fm.m_station;
            }
            break;
        case 2:
            heard.m_source = EHeardSource::Line;
            break;
        case 3:
            heard.m_source = EHeardSource::TV;
            if (country != nullptr) {
                const CTVReception tv =
                    CBroadcastModel::ReceiveTV(*country, snapshot.m_divider, snapshot.m_bandWord);
                if (tv.m_quality != EReception::None) heard.m_tv = tv.m_station;
            }
            break;
        // Mute (0) and any unlisted source value leave the result at Nothing.
        default:
            break;
    }
    return heard;
}

}  // namespace zem::vcard
