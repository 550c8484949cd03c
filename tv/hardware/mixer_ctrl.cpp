/*
 * Drives mixer device 0 for the TV program. Open probes full duplex, opens the device, unmutes the
 * card's own source line, then notes each of the five lines' volume and mute through Note before
 * writing the program's levels; RestoreLines writes the noted values back. Volumes cross the
 * interface on a 0-65535 scale and are mapped onto each control's range by ToControl and
 * FromControl. Every line operation goes through LineIndex, which gives -1 without a mixer or when
 * the component was not found, so such calls return false or -1 and change nothing.
 */
#include "tv/hardware/mixer_ctrl.h"

#include <algorithm>

#include "platform/mixer/mixer_backend.h"
#include "platform/ui/string_table.h"
#include "tv/hardware/audio_settings.h"

namespace zem {

namespace {

using platform::mixer::ChannelValues;
using platform::mixer::MixerComponent;
using platform::mixer::MixerLine;

// One component per EMixerLine in the enum's order, since m_saved is indexed by the enum value.
constexpr std::array<MixerComponent, kMixerLineCount> kComponents{
    MixerComponent::Line, MixerComponent::Auxiliary, MixerComponent::WaveOut, MixerComponent::WaveIn,
    MixerComponent::Speakers};

constexpr uint16_t kInputVolume = 50000;
constexpr uint16_t kWaveVolume = 32767;
constexpr int64_t kScale = 65535;

// Linear and truncating, in 64 bits so the product cannot overflow: for a 0-100 control, 32767
// gives 3276700 / 65535 = 49.
int32_t ToControl(uint16_t v, const MixerLine& l) {
    return static_cast<int32_t>(l.volumeMin + (static_cast<int64_t>(l.volumeMax) - l.volumeMin) * v / kScale);
}

// Rounds to nearest after clamping into the range: for a 0-100 control, 50 gives (3276750 + 50) /
// 100 = 32768. An empty or inverted range gives 0.
int FromControl(int32_t v, const MixerLine& l) {
    const int64_t span = static_cast<int64_t>(l.volumeMax) - l.volumeMin;
    if (span <= 0) return 0;
    const int64_t c = std::clamp<int64_t>(v, l.volumeMin, l.volumeMax) - l.volumeMin;
    return static_cast<int>((c * kScale + span / 2) / span);
}

}  // namespace

// Step 10 gives 655350 / 32 = 20479; step 32 and above give 65535.
uint16_t SpeakerVolumeForStep(int step) {
    return static_cast<uint16_t>(ClampVolumeStep(step) * kScale / kMaxVolumeStep);
}

CMixerCtrl::CMixerCtrl(platform::mixer::IMixerSystem& system, platform::IMessageBox& messages)
    : m_system(system), m_messages(messages) {}

// -1 when the mute cannot be read, so Note and GetMute can tell a line without mute from an
// unmuted one.
int CMixerCtrl::MuteOf(int index) {
    ChannelValues muted;
    if (!m_pMixer->GetMute(index, muted)) return -1;
    return std::any_of(muted.begin(), muted.end(), [](int32_t m) { return m != 0; }) ? 1 : 0;
}

// The record is reset first, so a line not found (index -1) carries no stale values and
// RestoreLines skips it.
void CMixerCtrl::Note(CSavedLine& saved, int index) {
    saved = CSavedLine{};
    saved.m_nIndex = index;
    if (index < 0) return;
    saved.m_bHasVolume = m_pMixer->GetVolume(index, saved.m_volume);
    saved.m_nMute = MuteOf(index);
}

bool CMixerCtrl::Open(const std::string& cardLineName, int volumeStep) {
    // Probed before any check, so FullDuplex answers even when Open returns false.
    m_bFullDuplex = platform::mixer::ProbeFullDuplex(m_system.Backend());
    if (m_system.DeviceCount() <= 0) {
        m_messages.Show(nullptr, platform::LoadString(IDS_NO_MIXER), nullptr,
                        platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    m_pMixer = m_system.Open(0);
    if (!m_pMixer) {
        m_messages.Show(nullptr, kMixerOpenError, "", platform::MB_OK);
        return false;
    }

    // Only the first source line with a mute control whose name matches is taken; its state is
    // noted before the unmute so RestoreLines can put it back.
    if (!cardLineName.empty()) {
        MixerLine line;
        for (int i = 0; i < m_pMixer->LineCount(); ++i) {
            if (m_pMixer->GetLine(i, line) && line.isSource && line.hasMute && line.name == cardLineName) {
                Note(m_cardLine, i);
                m_pMixer->SetMute(i, false);
                break;
            }
        }
    }

    // All five lines are noted before any is changed, so what is saved is what was found at start.
    for (int l = 0; l < kMixerLineCount; ++l) {
        const auto slot = static_cast<size_t>(l);
        Note(m_saved[slot], platform::mixer::FindLine(*m_pMixer, kComponents[slot]));
    }
    // Line input through recording are always unmuted; the speakers are unmuted only when they
    // were found muted.
    for (int l = kMixerLineIn; l <= kMixerRecording; ++l) SetMute(static_cast<EMixerLine>(l), false);
    if (m_saved[kMixerSpeakers].m_nMute == 1) SetMute(kMixerSpeakers, false);
    SetVolume(kMixerLineIn, kInputVolume, kInputVolume);
    SetVolume(kMixerAux, kInputVolume, kInputVolume);
    SetVolume(kMixerWaveOut, kWaveVolume, kWaveVolume);
    SetVolume(kMixerRecording, kInputVolume, kInputVolume);
    SetVolumeStep(volumeStep);
    return true;
}

// Lines whose volume or mute could not be read at start are left as they are now.
void CMixerCtrl::RestoreLines() {
    if (!m_pMixer) return;
    for (const CSavedLine& saved : m_saved) {
        if (saved.m_nIndex < 0) continue;
        if (saved.m_bHasVolume) m_pMixer->SetVolume(saved.m_nIndex, saved.m_volume);
        if (saved.m_nMute >= 0) m_pMixer->SetMute(saved.m_nIndex, saved.m_nMute == 1);
    }
    if (m_cardLine.m_nIndex >= 0 && m_cardLine.m_nMute >= 0)
        m_pMixer->SetMute(m_cardLine.m_nIndex, m_cardLine.m_nMute == 1);
}

int CMixerCtrl::LineIndex(EMixerLine line) const {
    if (!m_pMixer || line < 0 || line >= kMixerLineCount) return -1;
    return m_saved[static_cast<size_t>(line)].m_nIndex;
}

bool CMixerCtrl::SetVolume(EMixerLine line, uint16_t left, uint16_t right) {
    const int index = LineIndex(line);
    MixerLine info;
    if (index < 0 || !m_pMixer->GetLine(index, info) || !info.hasVolume) return false;
    ChannelValues values;
    // A uniform control takes a single value, the left one.
    if (info.volumeUniform) {
        values.push_back(ToControl(left, info));
    } else {
        // The first channel takes the left value, the last the right one.
        values.assign(static_cast<size_t>(std::max(info.channels, 1)), ToControl(left, info));
        // With one channel this overwrites the same element, so only the right value is written.
        values.back() = ToControl(right, info);
    }
    return m_pMixer->SetVolume(index, values);
}

bool CMixerCtrl::SetMute(EMixerLine line, bool on) {
    const int index = LineIndex(line);
    return index >= 0 && m_pMixer->SetMute(index, on);
}

int CMixerCtrl::GetVolume(EMixerLine line, bool right) {
    const int index = LineIndex(line);
    MixerLine info;
    ChannelValues values;
    if (index < 0 || !m_pMixer->GetLine(index, info) || !m_pMixer->GetVolume(index, values) || values.empty())
        return -1;
    // The left value is the first channel's, the right the last's; a uniform control reports one
    // value, so both agree.
    return FromControl(right ? values.back() : values.front(), info);
}

int CMixerCtrl::GetMute(EMixerLine line) {
    const int index = LineIndex(line);
    return index < 0 ? -1 : MuteOf(index);
}

bool CMixerCtrl::SetVolumeStep(int step) {
    const uint16_t v = SpeakerVolumeForStep(step);
    return SetVolume(kMixerSpeakers, v, v);
}

uint32_t CMixerCtrl::ChangeCount() {
    return m_pMixer ? m_pMixer->ChangeCount() : 0;
}

}  // namespace zem
