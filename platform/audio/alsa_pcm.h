// Small helpers over an ALSA PCM handle shared by capture and playback.
#pragma once

#include <alsa/asoundlib.h>

#include <memory>
#include <string>

#include "platform/audio/wave_format.h"

namespace platform::audio {

struct AlsaPcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using AlsaPcm = std::unique_ptr<snd_pcm_t, AlsaPcmCloser>;

// Opens "default" for the stream with the format set and about latencyUs of device
// buffering (mode: 0 or SND_PCM_NONBLOCK); null on failure, with *error set.
AlsaPcm OpenAlsaPcm(snd_pcm_stream_t stream, const WaveFormat& format, unsigned latencyUs = 500000,
                    int mode = 0, std::string* error = nullptr);

}  // namespace platform::audio
