/*
 * Maps a video source to the card's sound-source argument and runs the audio start-up; the mute
 * state is read once before any write, so a sound-mode write that unmutes is undone at the end.
 */
#include "tv/hardware/audio_routing.h"

namespace zem {

int SoundSourceForVideo(int videoSource) {
    return videoSource == 0 ? kSoundTuner : kSoundLine;
}

int UnmutedSoundSource(bool fmMode, int videoSource) {
    return fmMode ? kSoundFM : SoundSourceForVideo(videoSource);
}

void StartupAudio(IVeltDriver& driver, const CAudioSettings& settings, CSoundMode& mode,
                  IAudioStartupHost& host) {
    const bool muted = host.IsMuted();
    if (settings.m_bNicamDecoder) {
        driver.NICAMInit();
        if (!muted) driver.SetSoundSource(SoundSourceForVideo(host.VideoSource()));
    } else if (!muted) {
        host.RouteCaptureAudio(host.VideoSource());
    }
    mode.Apply();
    if (muted) host.MuteAgain();
}

}  // namespace zem
