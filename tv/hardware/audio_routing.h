// Which input the card's audio output carries, and the audio start-up of the TV
// program after its preview runs.
#pragma once

#include "common/driver/velt_driver.h"
#include "tv/hardware/audio_settings.h"
#include "tv/hardware/sound_mode.h"

namespace zem {

// Arguments of VELT_SetSoundSource.
inline constexpr int kSoundMute = 0;
inline constexpr int kSoundFM = 1;
inline constexpr int kSoundLine = 2;
inline constexpr int kSoundTuner = 3;

// The source of a video source (0 tuner, else an external input).
int SoundSourceForVideo(int videoSource);
// The source heard when the sound is not muted: FM in FM mode, else that of the
// video source. The tuner object's host answers its unmute question with it.
int UnmutedSoundSource(bool fmMode, int videoSource);

// What the start-up needs of the rest of the program.
class IAudioStartupHost {
public:
    virtual ~IAudioStartupHost() = default;
    virtual bool IsMuted() = 0;
    virtual int VideoSource() = 0;
    // Routes the capture graph's audio input for the video source.
    virtual void RouteCaptureAudio(int videoSource) = 0;
    // Mutes through the tuner object again (the sound-mode writes may unmute).
    virtual void MuteAgain() = 0;
};

// Initialises a NICAM decoder and routes the sound for the current video source
// (through the driver with a NICAM decoder, else through the capture graph), unless
// muted; then selects the stored sound mode.
void StartupAudio(IVeltDriver& driver, const CAudioSettings& settings, CSoundMode& mode,
                  IAudioStartupHost& host);

}  // namespace zem
