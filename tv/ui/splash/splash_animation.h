// The splash window's animation in plain C++: a periodic multimedia timer (150 ms,
// 100 ms resolution) whose ticks are brought to the user-interface thread, where
// they advance the frame index through the eight frames. The timer is killed in
// the destructor, and a tick already posted to the UI thread does nothing after it.
#pragma once

#include "platform/clock/clock.h"

#include <atomic>
#include <functional>
#include <memory>

namespace tv::ui {

class CSplashAnimation {
public:
    static constexpr unsigned kPeriodMs = 150;
    static constexpr unsigned kResolutionMs = 100;
    static constexpr int kFrameCount = 8;

    // onFrame(index) runs on the UI thread for every frame shown after the first
    // (frame 0 is showing from the start).
    CSplashAnimation(platform::IClock& clock, std::function<void(int frame)> onFrame);
    ~CSplashAnimation();
    CSplashAnimation(const CSplashAnimation&) = delete;
    CSplashAnimation& operator=(const CSplashAnimation&) = delete;

    // False when the timer could not be started (the first frame then stays).
    bool Running() const { return m_timerId != 0; }
    int Frame() const { return m_frame; }

private:
    struct Shared {
        std::atomic<bool> tickPending{false};  // one tick in the UI queue at most
        bool alive = true;                     // UI thread only
    };
    void Advance();

    platform::IClock& m_clock;
    std::function<void(int)> m_onFrame;
    std::shared_ptr<Shared> m_shared;
    unsigned m_timerId = 0;
    int m_frame = 0;
};

}  // namespace tv::ui
