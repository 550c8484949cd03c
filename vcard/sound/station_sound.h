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

// Fills PCM buffers with the program, keeping the phase from call to call. A change of
// program fades the old tone out and the new one in over a few milliseconds, as a
// card's switch does, so muting or retuning never clicks.
class CToneSynth {
public:
    static constexpr double kFadeMs = 5;

    explicit CToneSynth(const platform::audio::WaveFormat& format) : m_format(format) {}
    // Writes whole frames into out (at most bytes) and returns the bytes written.
    size_t Render(const CSoundProgram& program, uint8_t* out, size_t bytes);

private:
    struct Voice {
        double hz = 0;  // the pitch sounding now; 0: silence
        double phase = 0;
        double level = 0;  // 0 to 1
        // The next sample towards the wanted pitch: a different pitch first fades out.
        double Next(double wantHz, double rate, double fadeStep);
    };
    platform::audio::WaveFormat m_format;
    Voice m_left;
    Voice m_right;
};

}  // namespace zem::vcard
