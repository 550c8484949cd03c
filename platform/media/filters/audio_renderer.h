// The platform's audio renderer: plays 8- or 16-bit PCM on the sound output at the
// mixer's level, ramping every change of level so it never clicks. A missing sound
// output is told once on stderr; the graph then runs without sound.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/mixer_level.h"
#include "platform/audio/sound_output.h"
#include "platform/media/base/interfaces.h"

namespace platform::media {

class CMediaSystem;

// What each new renderer plays on and at which level (null level: 1).
struct AudioRendererDevices {
    std::function<std::unique_ptr<audio::ISoundOutput>()> output;
    std::function<std::unique_ptr<audio::CMixerLevel>()> level;
};

// The chosen sound output (platform/audio/sound_backend.h) at the level of the mixer
// for sound entering by `source`.
AudioRendererDevices DefaultAudioRendererDevices(mixer::MixerComponent source);

// Makes the system's audio renderer class play on these devices.
void RegisterAudioRenderer(CMediaSystem& system, AudioRendererDevices devices);

struct AudioRendererCounts {
    uint64_t buffers = 0;
    uint64_t framesPlayed = 0;
    uint64_t framesDropped = 0;  // no output, or the output was full
};
// Counts of an audio renderer (false for any other filter).
bool GetAudioRendererCounts(IBaseFilter* filter, AudioRendererCounts* counts);

}  // namespace platform::media
