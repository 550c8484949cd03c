/*
 * Holds the volume step and pushes each change to the mixer; Up and Down go through SetStep, while
 * Reload skips its checks and always writes the stored step.
 */
#include "tv/hardware/volume_ctrl.h"

#include "tv/hardware/audio_settings.h"

namespace zem {

CVolumeCtrl::CVolumeCtrl(CMixerCtrl& mixer, int step) : m_mixer(mixer), m_nStep(ClampVolumeStep(step)) {}

bool CVolumeCtrl::SetStep(int step) {
    step = ClampVolumeStep(step);
    // Clamping comes first, so Up at the top limit yields the current step again and returns false
    // without touching the mixer.
    if (!m_mixer.IsOpen() || step == m_nStep) return false;
    m_nStep = step;
    m_mixer.SetVolumeStep(step);
    return true;
}

bool CVolumeCtrl::Up() {
    return SetStep(m_nStep + 1);
}
bool CVolumeCtrl::Down() {
    return SetStep(m_nStep - 1);
}

void CVolumeCtrl::Reload() {
    m_nStep = LoadVolumeStep();
    m_mixer.SetVolumeStep(m_nStep);
}

}  // namespace zem
