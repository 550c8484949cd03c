// Scales interleaved PCM by a gain per channel. A new gain is reached by a straight
// ramp over a fixed time instead of a jump, so volume and mute changes never click.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/audio/wave_format.h"

namespace platform::audio {

// Gains of the left and right channel, 0 (silent) to 1 (as delivered).
struct StereoGain {
    float left = 1;
    float right = 1;
    bool operator==(const StereoGain&) const = default;
};

class CGainRamp {
public:
    static constexpr uint32_t kRampMs = 20;

    // format: 8-bit unsigned or 16-bit signed PCM, one or two channels (a mono stream
    // takes the left gain). Starts at gain `start`.
    explicit CGainRamp(const WaveFormat& format, StereoGain start = {});

    // Scales whole frames of data in place towards target; returns the bytes scaled
    // (0 for a layout it cannot scale).
    size_t Apply(uint8_t* data, size_t bytes, StereoGain target);
    StereoGain Current() const { return {m_gain[0], m_gain[1]}; }

private:
    uint16_t m_channels;
    uint16_t m_bits;
    uint16_t m_blockAlign;
    float m_step;  // largest gain change per frame
    bool m_valid;  // a layout this class can scale
    std::array<float, 2> m_gain;
};

}  // namespace platform::audio
