// Time for the programs: tick count, local time, window timers by owner and id,
// callback timers, and the multimedia timer that calls back on a thread of its own.
// Two backends: the Qt event loop (MakeQtClock) and ManualClock for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Local wall-clock time, shaped like the platform's SYSTEMTIME.
struct LocalTime {
    int year = 0;
    int month = 0;      // 1..12
    int dayOfWeek = 0;  // 0 = Sunday
    int day = 0;        // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

// Identifies the window (or any object) that owns a window timer.
using TimerOwner = const void*;
using TimerCallback = std::function<void(unsigned id)>;
using Task = std::function<void()>;

// Shortest period of a window timer; shorter requests are raised to it.
inline constexpr unsigned USER_TIMER_MINIMUM = 10;

// Multimedia timer flags and results.
inline constexpr unsigned TIME_ONESHOT = 0x0000;
inline constexpr unsigned TIME_PERIODIC = 0x0001;
inline constexpr unsigned TIMERR_NOERROR = 0;
inline constexpr unsigned MMSYSERR_INVALPARAM = 11;

class IClock {
public:
    virtual ~IClock() = default;

    // Milliseconds since an arbitrary start, monotonic; wraps after 2^32 ms.
    virtual uint32_t GetTickCount() const = 0;
    virtual LocalTime GetLocalTime() const = 0;

    // Window timer: calls onTick(id) every elapseMs on the user-interface thread until
    // killed. Setting the same owner and id again replaces the timer and restarts its
    // period. Id 0 is a valid id. False when the callback is empty.
    virtual bool SetTimer(TimerOwner owner, unsigned id, unsigned elapseMs, TimerCallback onTick) = 0;
    // False when no such timer runs.
    virtual bool KillTimer(TimerOwner owner, unsigned id) = 0;
    // Kills every timer of the owner (a window being destroyed).
    virtual void KillTimers(TimerOwner owner) = 0;

    // One-shot or periodic timer on the user-interface thread. Returns a handle
    // (never 0), or 0 when the callback is empty.
    virtual unsigned StartTimer(unsigned delayMs, bool periodic, Task onFire) = 0;
    // False when the handle is unknown or the one-shot timer already fired.
    virtual bool StopTimer(unsigned handle) = 0;

    // Multimedia timer: onFire(id) runs on the timer service's own thread, once
    // (TIME_ONESHOT) or every delayMs (TIME_PERIODIC). Returns the timer id, or 0
    // when delayMs is 0, the flags are unknown or the callback is empty. The
    // resolution is accepted and not needed.
    virtual unsigned timeSetEvent(unsigned delayMs, unsigned resolutionMs, TimerCallback onFire,
                                  unsigned flags) = 0;
    // After it returns the callback of that timer no longer runs (unless called from
    // within that very callback). MMSYSERR_INVALPARAM for an unknown id.
    virtual unsigned timeKillEvent(unsigned id) = 0;

    // Runs the task on the user-interface thread, after what is already pending.
    // Safe from any thread: this is how timer-thread work is serialised with the UI.
    virtual void PostToUiThread(Task task) = 0;
};

// The real clock on the Qt event loop of the calling thread (which must have a
// QCoreApplication). Window and callback timers must be set and killed on that thread.
std::unique_ptr<IClock> MakeQtClock();

}  // namespace platform
