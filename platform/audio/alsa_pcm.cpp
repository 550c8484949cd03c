#include "platform/audio/alsa_pcm.h"

namespace platform::audio {

AlsaPcm OpenAlsaPcm(snd_pcm_stream_t stream, const WaveFormat& format) {
    if (!IsUsablePcm(format)) return nullptr;
    snd_pcm_t* raw = nullptr;
    if (snd_pcm_open(&raw, "default", stream, 0) < 0) return nullptr;
    AlsaPcm pcm(raw);
    const snd_pcm_format_t sampleFormat =
        format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // Half a second of device latency leaves room for a slow reader.
    if (snd_pcm_set_params(pcm.get(), sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                           format.samplesPerSec, 1, 500000) < 0)
        return nullptr;
    return pcm;
}

}  // namespace platform::audio
