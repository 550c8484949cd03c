// The level at which sound played in software is heard, taken from the mixer the
// programs use. The virtual card's mixer only stores levels, so the player applies
// them: the speakers' volume and mute times those of the source line the sound enters
// by. A sound card's mixer acts on the sound itself, so the level stays 1 there.
#pragma once

#include <memory>

#include "platform/audio/gain_ramp.h"
#include "platform/mixer/mixer.h"

namespace platform::audio {

class CMixerLevel {
public:
    // mixer: null for a level that stays 1.
    CMixerLevel(std::unique_ptr<mixer::IMixer> mixer, mixer::MixerComponent source);

    // The current level; the mixer is read again only when its change count moved, so
    // this may be asked for every buffer.
    StereoGain Current();

private:
    bool ApplyLine(int index, StereoGain& gain);

    std::unique_ptr<mixer::IMixer> m_mixer;
    int m_speakers = -1;
    int m_source = -1;
    bool m_read = false;
    uint32_t m_changeCount = 0;
    StereoGain m_level;
    mixer::ChannelValues m_values;  // reused, so reading allocates nothing
};

// The level for sound entering by `source`: from the system's mixer device 0 when the
// mixer only stores levels (the virtual card's, or a test's), else 1.
std::unique_ptr<CMixerLevel> MakeMixerLevel(mixer::IMixerSystem& system, mixer::MixerComponent source);

}  // namespace platform::audio
