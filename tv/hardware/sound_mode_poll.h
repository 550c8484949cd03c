// The sound-mode poll of a polling decoder on the frame's timers: timer 10 every
// 3000 ms while the program is idle, and timer 11 once, 2000 ms after each channel
// selection. Without a polling decoder no timer runs.
#pragma once

#include <functional>

#include "platform/clock/clock.h"
#include "tv/hardware/sound_mode.h"

namespace zem {

inline constexpr unsigned kSoundPollTimer = 10;
inline constexpr unsigned kSoundPollOnceTimer = 11;
inline constexpr unsigned kSoundPollPeriodMs = 3000;
inline constexpr unsigned kSoundPollAfterTuneMs = 2000;

class CSoundModePoll {
public:
    // owner: the window the timers belong to; onChange refreshes the sound display.
    CSoundModePoll(platform::IClock& clock, platform::TimerOwner owner, CSoundMode& mode,
                   std::function<void()> onChange);
    ~CSoundModePoll();
    CSoundModePoll(const CSoundModePoll&) = delete;
    CSoundModePoll& operator=(const CSoundModePoll&) = delete;

    // The repeating poll; stopped around modal operations such as the first-run scan.
    void Start();
    void Stop();
    // Polls once, a while after a channel was tuned.
    void ChannelSelected();

private:
    void PollNow();

    platform::IClock& m_clock;
    platform::TimerOwner m_owner;
    CSoundMode& m_mode;
    std::function<void()> m_onChange;
};

}  // namespace zem
