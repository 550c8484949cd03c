/*
 * Opens ALSA's "default" PCM for playback or capture and sets it up for the given wave format:
 * interleaved access, the format's channels and rate, and the requested latency. The returned
 * handle closes the device when destroyed. Each failure yields null, with the failing step and
 * ALSA's error text written to *error when a string is given.
 */
#include "platform/audio/alsa_pcm.h"

namespace platform::audio {

AlsaPcm OpenAlsaPcm(snd_pcm_stream_t stream, const WaveFormat& format, unsigned latencyUs, int mode,
                    std::string* error) {
    // Returns nullptr, which converts to an empty AlsaPcm at each return below.
    auto fail = [error](const char* step, int code) {
        if (error != nullptr) *error = std::string(step) + ": " + snd_strerror(code);
        return nullptr;
    };
    // A format rejected before the device is touched reports the text for -EINVAL.
    if (!IsUsablePcm(format)) return fail("format", -EINVAL);
    snd_pcm_t* raw = nullptr;
    if (const int r = snd_pcm_open(&raw, "default", stream, mode); r < 0) return fail("ALSA default device", r);
    // The handle is owned from here on, so a failure below closes the device on return.
    AlsaPcm pcm(raw);
    // 8-bit audio is unsigned; every other accepted depth is sent as signed 16-bit little-endian.
    const snd_pcm_format_t sampleFormat =
        format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // The 1 allows ALSA to resample in software when the device cannot run at the format's rate.
    if (const int r = snd_pcm_set_params(pcm.get(), sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                                         format.samplesPerSec, 1, latencyUs);
        r < 0)
        return fail("ALSA format", r);
    return pcm;
}

}  // namespace platform::audio
