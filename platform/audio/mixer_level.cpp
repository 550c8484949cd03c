/*
 * Computes the stereo level heard as the mixer's speakers line times a source line, and caches it
 * until the mixer's change count moves. The constructor looks up both lines once, and Current
 * reads them through ApplyLine only when the count has changed. MakeMixerLevel gives a mixer only
 * to backends that just store levels.
 */
#include "platform/audio/mixer_level.h"

#include <algorithm>

namespace platform::audio {

using mixer::ChannelValues;
using mixer::MixerComponent;

CMixerLevel::CMixerLevel(std::unique_ptr<mixer::IMixer> mixer, MixerComponent source) : m_mixer(std::move(mixer)) {
    m_values.reserve(mixer::kMaxChannels);
    if (!m_mixer) return;
    m_speakers = mixer::FindLine(*m_mixer, MixerComponent::Speakers);
    m_source = mixer::FindLine(*m_mixer, source);
}

StereoGain CMixerLevel::Current() {
    if (!m_mixer) return m_level;
    const uint32_t count = m_mixer->ChangeCount();
    // m_read makes the first call read the mixer even when its change count is still 0.
    if (m_read && count == m_changeCount) return m_level;
    StereoGain level;
    // A muted speakers line silences everything, so the source line is not read.
    if (ApplyLine(m_speakers, level)) ApplyLine(m_source, level);
    m_level = level;
    m_changeCount = count;
    m_read = true;
    return m_level;
}

// Multiplies gain by the line's volume (first channel left, last channel right) and
// mutes it when any channel is muted; false once the gain is 0.
bool CMixerLevel::ApplyLine(int index, StereoGain& gain) {
    mixer::MixerLine line;
    // A line that is absent or cannot be read leaves the gain unchanged.
    if (index < 0 || !m_mixer->GetLine(index, line)) return true;
    if (line.hasMute && m_mixer->GetMute(index, m_values) &&
        std::any_of(m_values.begin(), m_values.end(), [](int32_t m) { return m != 0; })) {
        gain = {0, 0};
        return false;
    }
    const int32_t range = line.volumeMax - line.volumeMin;
    if (!line.hasVolume || range <= 0 || !m_mixer->GetVolume(index, m_values) || m_values.empty()) return true;
    auto fraction = [&](int32_t v) {
        // With a range of 0 to 65535, a value of 32768 gives about 0.5; values outside the range
        // are clamped.
        return static_cast<float>(std::clamp(v - line.volumeMin, 0, range)) / static_cast<float>(range);
    };
    const size_t channels = std::min<size_t>(m_values.size(), static_cast<size_t>(std::max(line.channels, 1)));
    gain.left *= fraction(m_values.front());
    gain.right *= fraction(m_values[channels - 1]);
    return true;
}

std::unique_ptr<CMixerLevel> MakeMixerLevel(mixer::IMixerSystem& system, MixerComponent source) {
    const bool storesOnly =
        system.Backend() == mixer::MixerBackend::Virtual || system.Backend() == mixer::MixerBackend::Fake;
    std::unique_ptr<mixer::IMixer> device = storesOnly && system.DeviceCount() > 0 ? system.Open(0) : nullptr;
    return std::make_unique<CMixerLevel>(std::move(device), source);
}

}  // namespace platform::audio
