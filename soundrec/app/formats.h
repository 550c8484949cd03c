// Recording formats: the quality presets and the attribute list of the format dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/wave_format.h"

namespace audora {

using platform::audio::WaveFormat;

// Preset 1 "CD Quality", 2 "Radio Quality", 3 "Telephone Quality"; any other value
// 8000 Hz, 8 bits, mono.
WaveFormat QualityFormat(int quality);
// "CD Quality" ... for 1-3, empty otherwise.
const char* PresetName(int quality);
// The preset (1-3) a format matches, 0 for none.
int PresetOf(const WaveFormat& format);

// The 16 formats of the attribute list, in its order, and their texts
// ("%u Hz, %u Bit, %s, %d kb/sec.").
std::vector<WaveFormat> AttributeFormats();
std::string AttributeText(const WaveFormat& format);

// Seconds of a data size at the format's byte rate: a remainder of more than an
// eighth of a second counts as one more second; at least 1.
unsigned PlaybackSeconds(uint64_t dataBytes, uint32_t bytesPerSecond);

// "hh:mm:ss" with the hours capped at 99.
std::string ClockText(unsigned seconds);

}  // namespace audora
