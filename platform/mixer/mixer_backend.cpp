/*
 * Picks the mixer system from the ZEMTUVO_MIXER variable and tells whether the default capture and
 * playback devices can be open at once. NoMixerSystem serves both the "none" choice and
 * MakeNoMixerSystem.
 */
#include "platform/mixer/mixer_backend.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <string_view>

#include "platform/mixer/alsa_mixer.h"
#include "platform/mixer/virtual_mixer.h"

namespace platform::mixer {

namespace {

class NoMixerSystem final : public IMixerSystem {
public:
    MixerBackend Backend() const override { return MixerBackend::None; }
    int DeviceCount() override { return 0; }
    std::unique_ptr<IMixer> Open(int) override { return nullptr; }
};

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};

// Opened without blocking, so a busy device answers at once instead of waiting.
std::unique_ptr<snd_pcm_t, PcmCloser> OpenPcm(snd_pcm_stream_t stream) {
    snd_pcm_t* raw = nullptr;
    // A negative result, such as a busy, missing or refused device, gives nullptr, which the
    // caller reads as "cannot open".
    if (snd_pcm_open(&raw, "default", stream, SND_PCM_NONBLOCK) < 0) return nullptr;
    return std::unique_ptr<snd_pcm_t, PcmCloser>(raw);
}

}  // namespace

std::unique_ptr<IMixerSystem> MakeNoMixerSystem() {
    return std::make_unique<NoMixerSystem>();
}

std::unique_ptr<IMixerSystem> MakeMixerSystem() {
    const char* env = std::getenv("ZEMTUVO_MIXER");
    // An unset variable is treated as empty, which falls through to the automatic choice.
    const std::string_view choice = env != nullptr ? env : "";
    if (choice == "virtual") return MakeVirtualMixerSystem();
    if (choice == "none") return MakeNoMixerSystem();
    auto alsa = MakeAlsaMixerSystem();
    // "alsa" is honoured even with no cards, giving a system with zero devices; otherwise the
    // virtual mixer is the fallback.
    if (choice == "alsa" || alsa->DeviceCount() > 0) return alsa;
    return MakeVirtualMixerSystem();
}

bool ProbeFullDuplex(MixerBackend backend) {
    switch (backend) {
        case MixerBackend::Virtual:
        case MixerBackend::Fake:
            return true;
        case MixerBackend::None:
            return false;
        case MixerBackend::Alsa:
            break;
    }
    // Capture stays open while playback is opened, so true means both streams were open together;
    // both close on return.
    const auto capture = OpenPcm(SND_PCM_STREAM_CAPTURE);
    if (!capture) return false;
    const auto playback = OpenPcm(SND_PCM_STREAM_PLAYBACK);
    return playback != nullptr;
}

}  // namespace platform::mixer
