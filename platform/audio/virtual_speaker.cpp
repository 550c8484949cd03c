/*
 * Opening succeeds only for usable PCM; any other format leaves the speaker closed.
 */
#include "platform/audio/virtual_speaker.h"

#include "platform/audio/wave_in.h"

namespace platform::audio {

int CVirtualSpeaker::Open(const WaveFormat& format) {
    m_open = IsUsablePcm(format);
    return m_open ? kWaveOk : kWaveBadFormat;
}

}  // namespace platform::audio
