// What the virtual card's audio output carries now: the sound its audio switch selects
// (nothing when muted, the FM station, the line input, or the tuned TV station). The
// card's state is read again only when its change count moved, so a streaming thread
// may ask for every buffer without cost.
#pragma once

#include <memory>

#include "vcard/model/broadcast_model.h"
#include "vcard/sound/station_sound.h"
#include "vcard/state/card_state.h"

namespace zem::vcard {

class CCardAudioOut {
public:
    // Opens the card's state in the runtime directory; without it the output is silent.
    CCardAudioOut();
    CSoundProgram Current();

private:
    CBroadcastModel m_model;
    std::unique_ptr<CCardState> m_state;
    bool m_read = false;
    uint32_t m_changeCount = 0;
    CSoundProgram m_program;
};

}  // namespace zem::vcard
