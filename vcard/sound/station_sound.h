// The virtual card's sound: each station carries a steady tone whose pitch follows
// its frequency, so a recording tells which station it came from. A stereo station's
// right channel sounds a fifth above its left one; a mono station is the same on both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio/wave_format.h"

namespace zem::vcard {

struct CTVStation;
struct CFMStation;

// Pitch of the station at a carrier frequency (FM or TV picture carrier), in Hz.
double StationToneHz(uint32_t kHz);
// The right channel's pitch of a stereo station.
inline double StereoRightToneHz(double leftHz) {
    return leftHz * 1.5;
}

// What is on the card's sound output.
struct CSoundProgram {
    double m_leftHz = 0;  // 0: silence
    double m_rightHz = 0;
};

// The sound of a station: its pitch on the left, and on the right a fifth higher when it
// broadcasts in stereo.
CSoundProgram TvStationProgram(const CTVStation& station);
CSoundProgram FmStationProgram(const CFMStation& station);

// Fills PCM buffers with the program, keeping the phase from call to call.
class CToneSynth {
public:
    explicit CToneSynth(const platform::audio::WaveFormat& format) : m_format(format) {}
    // Writes whole frames into out (at most bytes) and returns the bytes written.
    size_t Render(const CSoundProgram& program, uint8_t* out, size_t bytes);

private:
    platform::audio::WaveFormat m_format;
    double m_leftPhase = 0;
    double m_rightPhase = 0;
};

}  // namespace zem::vcard
