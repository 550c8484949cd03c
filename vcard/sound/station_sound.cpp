/*
 * Maps a station's frequency to a tone pitch, adding a second pitch for stereo. CToneSynth renders
 * a program into PCM frames, fading each voice out before it changes pitch and back in afterwards.
 */
#include "vcard/sound/station_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vcard/model/broadcast_model.h"

namespace zem::vcard {

// For example, 181250 kHz gives 1812 % 40 = 12, so 600 Hz; 98050 kHz gives 20, so 800 Hz.
double StationToneHz(uint32_t kHz) {
    // Stations sit at least 100 kHz (FM) or a channel (TV) apart: 40 pitches in 25 Hz steps.
    return 300.0 + static_cast<double>((kHz / 100) % 40) * 25.0;
}

namespace {

CSoundProgram ToneProgram(uint32_t kHz, bool stereo) {
    CSoundProgram program;
    program.m_leftHz = StationToneHz(kHz);
    // Mono and bilingual stations play the same pitch on both sides.
    program.m_rightHz = stereo ? StereoRightToneHz(program.m_leftHz) : program.m_leftHz;
    return program;
}

}  // namespace

CSoundProgram TvStationProgram(const CTVStation& station) {
    return ToneProgram(station.m_pictureKHz, station.m_sound == ESoundMode::Stereo);
}

CSoundProgram FmStationProgram(const CFMStation& station) {
    return ToneProgram(station.m_kHz, station.m_stereo);
}

namespace {

// 8-bit samples are unsigned and centred on 128; 16-bit samples are signed little-endian with a
// peak of 16000.
void PutSample(uint8_t*& out, double value, uint16_t bits) {
    if (bits == 8) {
        *out++ = static_cast<uint8_t>(128 + std::lround(value * 100));
    } else {
        const auto s = static_cast<int16_t>(std::lround(value * 16000));
        *out++ = static_cast<uint8_t>(s & 0xFF);
        *out++ = static_cast<uint8_t>((s >> 8) & 0xFF);
    }
}

}  // namespace

double CToneSynth::Voice::Next(double wantHz, double rate, double fadeStep) {
    // On a pitch change, the voice fades to silence first, then switches pitch and resets its
    // phase, so the new tone starts at zero.
    if (hz != wantHz) {
        level -= fadeStep;
        if (level <= 0) {
            level = 0;
            hz = wantHz;
            phase = 0;
        }
    } else if (hz > 0 && level < 1) {
        level = std::min(1.0, level + fadeStep);
    }
    if (hz <= 0) return 0;
    const double value = std::sin(phase) * level;
    phase += 2 * std::numbers::pi * hz / rate;
    if (phase > 2 * std::numbers::pi) phase -= 2 * std::numbers::pi;
    return value;
}

size_t CToneSynth::Render(const CSoundProgram& program, uint8_t* out, size_t bytes) {
    const unsigned align = m_format.blockAlign;
    if (align == 0 || m_format.samplesPerSec == 0) return 0;
    const size_t frames = bytes / align;
    const double rate = m_format.samplesPerSec;
    // The step is sized so a full fade from 1 to 0 takes kFadeMs milliseconds.
    const double fadeStep = 1000.0 / (rate * kFadeMs);
    uint8_t* p = out;
    for (size_t i = 0; i < frames; ++i) {
        // Mono output mixes in the right voice only while it sounds or is still fading out, so a
        // left-only tone keeps its full level.
        const bool rightSounds = program.m_rightHz > 0 || m_right.hz > 0;
        const double left = m_left.Next(program.m_leftHz, rate, fadeStep);
        const double right = m_right.Next(program.m_rightHz, rate, fadeStep);
        if (m_format.channels == 1) {
            PutSample(p, rightSounds ? (left + right) / 2 : left, m_format.bitsPerSample);
        } else {
            PutSample(p, left, m_format.bitsPerSample);
            PutSample(p, right, m_format.bitsPerSample);
        }
    }
    // Only whole frames are written, so any trailing bytes that do not fill a frame are left
    // untouched.
    return frames * align;
}

}  // namespace zem::vcard
