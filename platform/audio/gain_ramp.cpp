/*
 * Scales 8-bit or 16-bit PCM frames in place, moving each channel's gain towards its target by at
 * most m_step per frame. The gains carry over between Apply calls, so a ramp can span several
 * buffers.
 */
#include "platform/audio/gain_ramp.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {

float Clamp01(float g) {
    // NaN and infinite gains become silence.
    return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f;
}

float Towards(float current, float target, float step) {
    // Never steps past the target, so the ramp ends exactly on it.
    if (current < target) return std::min(current + step, target);
    return std::max(current - step, target);
}

}  // namespace

CGainRamp::CGainRamp(const WaveFormat& format, StereoGain start)
    : m_channels(format.channels),
      m_bits(format.bitsPerSample),
      m_blockAlign(format.blockAlign),
      m_step(format.samplesPerSec > 0 ? 1000.0f / (static_cast<float>(format.samplesPerSec) * kRampMs) : 1.0f),
      m_valid((m_bits == 8 || m_bits == 16) && (m_channels == 1 || m_channels == 2) &&
              m_blockAlign == m_channels * m_bits / 8),
      m_gain{Clamp01(start.left), Clamp01(start.right)} {}

size_t CGainRamp::Apply(uint8_t* data, size_t bytes, StereoGain target) {
    if (!m_valid) return 0;
    const std::array<float, 2> want{Clamp01(target.left), Clamp01(target.right)};
    const size_t frames = bytes / m_blockAlign;
    // Unity and no ramp under way: the sound passes untouched.
    if (m_gain == want && want[0] == 1.0f && want[1] == 1.0f) return frames * m_blockAlign;
    uint8_t* p = data;
    for (size_t f = 0; f < frames; ++f) {
        for (uint16_t c = 0; c < m_channels; ++c) {
            float& gain = m_gain[c];
            gain = Towards(gain, want[c], m_step);
            if (m_bits == 8) {
                // Unsigned 8-bit samples are centred on 128: 228 at gain 0.5 becomes 128 + 50 =
                // 178.
                const float centred = static_cast<float>(static_cast<int>(*p) - 128) * gain;
                *p = static_cast<uint8_t>(128 + std::lround(centred));
                p += 1;
            } else {
                // Reads the sample as little-endian signed 16-bit.
                const auto sample = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
                const auto scaled = static_cast<int16_t>(std::lround(static_cast<float>(sample) * gain));
                p[0] = static_cast<uint8_t>(scaled & 0xFF);
                p[1] = static_cast<uint8_t>((scaled >> 8) & 0xFF);
                p += 2;
            }
        }
        // A mono stream follows the left gain only; keep the right one in step.
        if (m_channels == 1) m_gain[1] = Towards(m_gain[1], want[1], m_step);
    }
    // Bytes of a trailing partial frame are left as they are and not counted.
    return frames * m_blockAlign;
}

}  // namespace platform::audio
