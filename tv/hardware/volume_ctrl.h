// The volume step 0-32 of the panel's volume buttons and keys, applied to the
// speakers. Without a mixer the volume commands have no effect.
#pragma once

#include "tv/hardware/mixer_ctrl.h"

namespace zem {

class CVolumeCtrl {
public:
    // step is clamped to 0-32.
    CVolumeCtrl(CMixerCtrl& mixer, int step);

    // One step up or down; false when nothing changed (limit reached, no mixer).
    bool Up();
    bool Down();
    // Takes [HW_INFO] VOLUME_NUMBER again (the sound came back from the CD player).
    void Reload();
    int Step() const { return m_nStep; }

private:
    bool SetStep(int step);

    CMixerCtrl& m_mixer;
    int m_nStep;
};

}  // namespace zem
