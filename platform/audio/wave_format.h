// The wave format record shared by the recorder, the player and the sound devices.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::audio {

inline constexpr uint16_t kWaveFormatPcm = 1;

struct WaveFormat {
    uint16_t formatTag = kWaveFormatPcm;
    uint16_t channels = 1;
    uint32_t samplesPerSec = 22050;
    uint32_t avgBytesPerSec = 22050;
    uint16_t blockAlign = 1;
    uint16_t bitsPerSample = 8;
    // The extra bytes of non-PCM formats; their count is the record's extra size.
    std::vector<uint8_t> extra;

    bool operator==(const WaveFormat&) const = default;
};

// A PCM format with block align and byte rate derived from the other fields.
inline WaveFormat MakePcmFormat(uint32_t rate, uint16_t bits, uint16_t channels) {
    WaveFormat f;
    f.formatTag = kWaveFormatPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = f.blockAlign * rate;
    return f;
}

// True for PCM formats whose fields agree with each other and that the devices can carry.
inline bool IsUsablePcm(const WaveFormat& f) {
    return f.formatTag == kWaveFormatPcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           (f.channels == 1 || f.channels == 2) && f.samplesPerSec >= 1000 && f.samplesPerSec <= 192000 &&
           f.blockAlign == f.channels * f.bitsPerSample / 8 &&
           f.avgBytesPerSec == f.blockAlign * f.samplesPerSec;
}

}  // namespace platform::audio
