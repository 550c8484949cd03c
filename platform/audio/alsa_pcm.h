// Small helpers over an ALSA PCM handle shared by capture and playback.
#pragma once

#include <alsa/asoundlib.h>

#include <memory>

#include "platform/audio/wave_format.h"

namespace platform::audio {

struct AlsaPcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using AlsaPcm = std::unique_ptr<snd_pcm_t, AlsaPcmCloser>;

// Opens "default" for the stream with the format set; null on failure.
AlsaPcm OpenAlsaPcm(snd_pcm_stream_t stream, const WaveFormat& format);

}  // namespace platform::audio
