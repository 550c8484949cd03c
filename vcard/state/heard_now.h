// What the card's audio output carries now, for programs that label recordings.
#pragma once

#include "vcard/model/broadcast_model.h"
#include "vcard/state/card_state.h"

namespace zem::vcard {

enum class EHeardSource : uint8_t { Nothing, TV, FM, Line };

struct CHeardNow {
    EHeardSource m_source = EHeardSource::Nothing;
    const CTVStation* m_tv = nullptr;  // TV: the station received, nullptr off-channel
    const CFMStation* m_fm = nullptr;  // FM: the station received, nullptr between stations
};

// Resolves the snapshot's sound source and tuning against the model (pointers refer
// into the model).
CHeardNow WhatIsHeard(const CCardSnapshot& snapshot, const CBroadcastModel& model);

}  // namespace zem::vcard
