// The machine's sound cards through ALSA's simple mixer. Device n is the n-th card.
// Simple elements map to lines by name: "Master" is the speakers destination,
// "Capture" the recording destination, "Line", "Aux", "PCM" (wave output), "CD" and
// "Mic" the sources of those kinds; other playback elements are sources of kind
// Other. Mute is the element's switch turned off. A machine without a sound card
// reports no device.
#pragma once

#include <memory>

#include "platform/mixer/mixer.h"

namespace platform::mixer {

std::unique_ptr<IMixerSystem> MakeAlsaMixerSystem();

}  // namespace platform::mixer
