// A clock for tests: time stands still until Advance, which fires every timer that
// falls due on the way, in order of due time (ties in the order they were set), each
// at its own moment, and runs posted tasks after each callback. Multimedia timers fire
// on the advancing thread. A 60-second sleep timer is thus tested in microseconds.
#pragma once

#include "platform/clock/clock.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

class ManualClock final : public IClock {
public:
    // Starts at the given tick count and local time (default 2024-01-01 00:00:00, a Monday).
    explicit ManualClock(uint32_t startTick = 0, const LocalTime& start = DefaultStart());

    static LocalTime DefaultStart();

    // Moves time forward by ms, firing what falls due.
    void Advance(uint64_t ms);
    // Sets the wall clock (as the user would); ticks and timers are not touched.
    // Fields out of range are normalised (e.g. second 60 is the next minute).
    void SetLocalTime(const LocalTime& time);
    // Runs the posted tasks without advancing.
    void RunPosted();

    bool IsTimerSet(TimerOwner owner, unsigned id) const;
    size_t ActiveTimerCount() const;

    uint32_t GetTickCount() const override;
    LocalTime GetLocalTime() const override;
    bool SetTimer(TimerOwner owner, unsigned id, unsigned elapseMs, TimerCallback onTick) override;
    bool KillTimer(TimerOwner owner, unsigned id) override;
    void KillTimers(TimerOwner owner) override;
    unsigned StartTimer(unsigned delayMs, bool periodic, Task onFire) override;
    bool StopTimer(unsigned handle) override;
    unsigned timeSetEvent(unsigned delayMs, unsigned resolutionMs, TimerCallback onFire,
                          unsigned flags) override;
    unsigned timeKillEvent(unsigned id) override;
    void PostToUiThread(Task task) override;

private:
    enum class Kind { Window, Callback, Multimedia };
    struct Entry {
        Kind kind;
        TimerOwner owner;
        unsigned id;
        uint64_t due;
        uint64_t period;  // 0 for one-shot
        std::shared_ptr<TimerCallback> callback;
    };
    // Keyed by scheduling order, so that among equal due times the earlier-set fires first.
    using Timers = std::map<uint64_t, Entry>;

    Timers::iterator FindLocked(Kind kind, TimerOwner owner, unsigned id);
    void AddLocked(Entry entry);
    bool RunOnePostedTask();

    mutable std::mutex m_mutex;
    uint32_t m_startTick;
    int64_t m_wallStartMs;  // local time at elapsed 0, ms since 1970-01-01 (local)
    uint64_t m_elapsed = 0;
    uint64_t m_nextSeq = 1;
    unsigned m_nextHandle = 1;
    Timers m_timers;
    std::deque<Task> m_posted;
};

}  // namespace platform
