/*
 * Chooses the sound output and input from environment variables and builds the matching output and
 * file player. When no output is named, it probes ALSA's default playback device to decide.
 */
#include "platform/audio/sound_backend.h"

#include <cstdlib>
#include <string_view>

#include "platform/audio/alsa_pcm.h"
#include "platform/audio/alsa_sound_output.h"
#include "platform/audio/alsa_wave_player.h"
#include "platform/audio/clocked_wave_player.h"
#include "platform/audio/virtual_speaker.h"

namespace platform::audio {

namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty and so matches no choice.
    return value != nullptr ? value : "";
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// A machine without sound output is the expected case here: ALSA's own error lines
// about the missing card are kept off stderr while asking.
bool AlsaPlaybackOpens() {
    snd_lib_error_set_handler(IgnoreAlsaError);
    snd_pcm_t* pcm = nullptr;
    // Opened non-blocking, so a busy device is reported at once instead of being waited for.
    const bool opens = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) >= 0;
    if (opens) snd_pcm_close(pcm);
    // Restores ALSA's default error reporting for later calls.
    snd_lib_error_set_handler(nullptr);
    return opens;
}

}  // namespace

SoundOutputKind ChooseSoundOutput() {
    const std::string_view choice = Env("ZEMTUVO_AUDIO");
    if (choice == "alsa") return SoundOutputKind::Alsa;
    if (choice == "virtual") return SoundOutputKind::Virtual;
    // Any other value falls through to the probe.
    return AlsaPlaybackOpens() ? SoundOutputKind::Alsa : SoundOutputKind::Virtual;
}

SoundInputKind ChooseSoundInput() {
    return Env("ZEMTUVO_AUDIO_IN") == "alsa" ? SoundInputKind::Alsa : SoundInputKind::Card;
}

std::unique_ptr<ISoundOutput> MakeSoundOutput(SoundOutputKind kind) {
    if (kind == SoundOutputKind::Alsa) return std::make_unique<CAlsaSoundOutput>();
    return std::make_unique<CVirtualSpeaker>();
}

std::unique_ptr<IWavePlayer> MakeWavePlayer(SoundOutputKind kind) {
    if (kind == SoundOutputKind::Alsa) return std::make_unique<CAlsaWavePlayer>();
    // Without ALSA, files are timed by the clock and not heard.
    return std::make_unique<CClockedWavePlayer>();
}

}  // namespace platform::audio
