/*
 * Maps quality presets and the format dialog's attribute list to PCM formats, and turns sizes and
 * seconds into display text. QualityFormat and PresetOf are inverses over presets 1 to 3, with
 * 8000 Hz, 8 bits, mono as the format behind everything else. The attribute list holds every
 * preset's format, so a preset always has a place in it.
 */
#include "soundrec/app/formats.h"

#include <cstdio>

namespace audora {

using platform::audio::MakePcmFormat;

WaveFormat QualityFormat(int quality) {
    switch (quality) {
        case 1:
            return MakePcmFormat(44100, 16, 2);
        case 2:
            return MakePcmFormat(22050, 8, 1);
        case 3:
            return MakePcmFormat(11025, 8, 1);
        default:
            return MakePcmFormat(8000, 8, 1);
    }
}

const char* PresetName(int quality) {
    switch (quality) {
        case 1:
            return "CD Quality";
        case 2:
            return "Radio Quality";
        case 3:
            return "Telephone Quality";
        default:
            return "";
    }
}

int PresetOf(const WaveFormat& format) {
    for (int q = 1; q <= 3; ++q)
        if (QualityFormat(q) == format) return q;
    return 0;
}

std::vector<WaveFormat> AttributeFormats() {
    std::vector<WaveFormat> list;
    // Rates form the outer loop, so an entry's index is rate index × 4 + bits/channels index. For
    // example, 22050 Hz, 16 bits, stereo is at 2 × 4 + 3 = 11.
    for (uint32_t rate : {8000u, 11025u, 22050u, 44100u})
        for (auto [bits, channels] : {std::pair{8, 1}, {8, 2}, {16, 1}, {16, 2}})
            list.push_back(MakePcmFormat(rate, static_cast<uint16_t>(bits), static_cast<uint16_t>(channels)));
    return list;
}

std::string AttributeText(const WaveFormat& f) {
    char text[96];
    // The kb/sec figure is bytes per second divided by 1024, truncated and computed in 64 bits.
    // For example, 44100 × 2 × 16 / 8192 = 172.
    std::snprintf(text, sizeof text, "%u Hz, %u Bit, %s, %d kb/sec.", f.samplesPerSec,
                  unsigned{f.bitsPerSample}, f.channels == 1 ? "Mono" : "Stereo",
                  static_cast<int>(uint64_t{f.samplesPerSec} * f.channels * f.bitsPerSample / 8192));
    return text;
}

unsigned PlaybackSeconds(uint64_t dataBytes, uint32_t bytesPerSecond) {
    // A zero byte rate returns 1 rather than dividing by zero.
    if (bytesPerSecond == 0) return 1;
    uint64_t seconds = dataBytes / bytesPerSecond;
    // For example, at 176400 bytes/s, 200000 bytes is 1 second plus 23600 bytes. That is more than
    // 176400 / 8 = 22050, so the result is 2.
    if (dataBytes % bytesPerSecond > bytesPerSecond / 8) ++seconds;
    return static_cast<unsigned>(std::max<uint64_t>(1, std::min<uint64_t>(seconds, 0xFFFFFFFFu)));
}

std::string ClockText(unsigned seconds) {
    char text[16];
    // Only the hours are capped; minutes and seconds still come from the full count. For example,
    // 3725 gives "01:02:05".
    const unsigned hours = std::min(seconds / 3600, 99u);
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", hours, seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace audora
