// Which mixer the programs use. ZEMTUVO_MIXER chooses:
//   "virtual"  the virtual card's shared mixer (virtual_mixer.h);
//   "alsa"     the machine's sound cards only (none installed: no mixer device);
//   "none"     no mixer device at all;
//   unset or anything else: the sound cards when the machine has one, otherwise the
//   virtual card's mixer, since the virtual card is the default card.
#pragma once

#include <memory>

#include "platform/mixer/mixer.h"

namespace platform::mixer {

std::unique_ptr<IMixerSystem> MakeMixerSystem();

// A system without devices.
std::unique_ptr<IMixerSystem> MakeNoMixerSystem();

// Whether sound can be captured and played back at the same time (the interactive
// record and time-shift sound path needs it): the virtual card always can; with
// sound cards, the default capture and playback devices must open together.
bool ProbeFullDuplex(MixerBackend backend);

}  // namespace platform::mixer
