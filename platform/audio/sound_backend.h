// Where the programs' sound goes and where recordings come from.
//
// ZEMTUVO_AUDIO chooses the output (the TV sound, Audora's player):
//   "alsa"     ALSA's default playback device (desktops route it to PipeWire/PulseAudio);
//   "virtual"  the virtual speaker: sound is taken in real time and not heard;
//   unset or anything else: ALSA when its default playback device opens, otherwise the
//   virtual speaker (a machine without sound output, tests, CI).
// ZEMTUVO_AUDIO_IN chooses what Audora records:
//   "alsa"     ALSA's default capture device (a card whose sound is cabled to line in);
//   unset or anything else: the card's own sound (the virtual card's line).
#pragma once

#include <memory>

#include "platform/audio/sound_output.h"
#include "platform/audio/wave_player.h"

namespace platform::audio {

enum class SoundOutputKind : uint8_t { Alsa, Virtual };
enum class SoundInputKind : uint8_t { Card, Alsa };

SoundOutputKind ChooseSoundOutput();
SoundInputKind ChooseSoundInput();

std::unique_ptr<ISoundOutput> MakeSoundOutput(SoundOutputKind kind);
// The player of files: ALSA, or a player whose position runs with the clock.
std::unique_ptr<IWavePlayer> MakeWavePlayer(SoundOutputKind kind);

}  // namespace platform::audio
