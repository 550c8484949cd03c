/*
 * The model is loaded and the card state opened once, at construction. Current re-reads the state
 * only when its change count differs from the cached one, then works out what is heard and maps it
 * to a tone program.
 */
#include "vcard/sound/card_audio_out.h"

#include "vcard/state/heard_now.h"

namespace zem::vcard {

CCardAudioOut::CCardAudioOut() : m_model(CBroadcastModel::Load()), m_state(CCardState::Open()) {}

CSoundProgram CCardAudioOut::Current() {
    if (!m_state) return {};
    const uint32_t count = m_state->ChangeCount();
    if (m_read && count == m_changeCount) return m_program;
    CCardSnapshot snapshot = m_state->Read();
    // A card nobody has set a country on receives the active country's broadcasts.
    if (snapshot.m_country.empty()) snapshot.m_country = ActiveCountryName();
    const CHeardNow heard = WhatIsHeard(snapshot, m_model);
    m_program = {};
    if (heard.m_fm != nullptr) m_program = FmStationProgram(*heard.m_fm);
    // When both TV and FM are heard, the TV station overrides the FM one.
    if (heard.m_tv != nullptr) m_program = TvStationProgram(*heard.m_tv);
    m_changeCount = snapshot.m_changeCount;
    m_read = true;
    return m_program;
}

}  // namespace zem::vcard
