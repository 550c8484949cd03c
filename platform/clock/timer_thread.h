// The multimedia timer service of the real clock: one thread that calls back at the
// due times of its timers.
#pragma once

#include "platform/clock/clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class TimerThread {
public:
    TimerThread();
    ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    unsigned Add(unsigned delayMs, bool periodic, TimerCallback onFire);
    // Waits for a running callback of that timer unless called from it.
    bool Remove(unsigned id);

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Clock::time_point due;
        std::chrono::milliseconds period;  // zero for one-shot
        std::shared_ptr<TimerCallback> callback;
    };

    void Run(const std::stop_token& stop);

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::map<unsigned, Entry> m_timers;
    unsigned m_nextId = 1;
    unsigned m_running = 0;     // id whose callback runs now, 0 = none
    uint64_t m_generation = 0;  // bumped whenever the timer set changes
    std::jthread m_thread;      // last: starts after the members above exist
};

}  // namespace platform
