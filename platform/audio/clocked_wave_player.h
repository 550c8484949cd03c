// A player with no sound output whose position runs with a clock: the virtual card's
// playback, where the sound goes nowhere but the timing is what a user would see.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/audio/wave_in.h"
#include "platform/audio/wave_player.h"

namespace platform::audio {

class CClockedWavePlayer : public IWavePlayer {
public:
    using Clock = std::function<int64_t()>;  // milliseconds, monotonic
    CClockedWavePlayer();
    explicit CClockedWavePlayer(Clock clock) : m_clock(std::move(clock)) {}

    int Open(const WaveSource& source) override;
    int Play(uint32_t fromMs, uint32_t toMs) override;
    int Stop() override;
    int Close() override;
    int ClearBuffer() override { return m_open ? kWaveOk : kWaveError; }
    int GetLengthMs(uint32_t& lengthMs) override;
    uint32_t PositionMs() override;
    bool IsPlaying() override;

private:
    Clock m_clock;
    bool m_open = false;
    bool m_playing = false;
    uint32_t m_lengthMs = 0;
    uint32_t m_fromMs = 0;
    uint32_t m_toMs = 0;
    uint32_t m_stoppedAtMs = 0;
    int64_t m_startedAt = 0;
};

// Length in milliseconds of a run of sample bytes.
uint32_t BytesToMs(uint64_t bytes, const WaveFormat& format);

}  // namespace platform::audio
