/*
 * A test clock whose time moves only when Advance is called. It keeps window, callback and
 * multimedia timers in one table of entries under one mutex, fires each that falls due in order of
 * due time while advancing, and runs tasks posted to the UI thread on the calling thread between
 * firings. Tick count and local time are both derived from the same elapsed counter.
 */
#include "platform/clock/manual_clock.h"

#include "platform/clock/local_time.h"

#include <algorithm>

namespace platform {

ManualClock::ManualClock(uint32_t startTick, const LocalTime& start)
    : m_startTick(startTick), m_wallStartMs(LocalTimeToMs(start)) {}

// 2024-01-01 was a Monday, matching dayOfWeek 1.
LocalTime ManualClock::DefaultStart() {
    LocalTime t;
    t.year = 2024;
    t.month = 1;
    t.day = 1;
    t.dayOfWeek = 1;
    return t;
}

// Fires every timer due at or before the target, earliest first, moving the clock to each due time
// in turn. With a 10 ms window timer set at 0, Advance(25) fires at 10 and 20, leaves the next due
// at 30 and ends at 25.
void ManualClock::Advance(uint64_t ms) {
    std::unique_lock lock(m_mutex);
    const uint64_t target = m_elapsed + ms;
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due <= target && (next == m_timers.end() || it->second.due < next->second.due)) {
                next = it;
            }
        }
        if (next == m_timers.end()) break;
        Entry entry = next->second;
        m_timers.erase(next);
        // Time never moves backwards while firing timers.
        m_elapsed = std::max(m_elapsed, entry.due);
        // The periodic entry is rescheduled before its callback runs, so a callback that kills or
        // resets its own timer acts on the new entry.
        if (entry.period != 0) {
            Entry again = entry;
            again.due = entry.due + entry.period;
            AddLocked(std::move(again));
        }
        // The lock is released so the callback can call back into the clock; the entry's own copy
        // of the shared callback keeps it alive even if the timer is removed meanwhile.
        lock.unlock();
        (*entry.callback)(entry.id);
        // Tasks posted by the callback run before the next timer fires, as on a UI thread.
        while (RunOnePostedTask()) {
        }
        lock.lock();
    }
    m_elapsed = target;
    lock.unlock();
    // Drains posts made before the call or by the last callback.
    while (RunOnePostedTask()) {
    }
}

void ManualClock::SetLocalTime(const LocalTime& time) {
    std::lock_guard lock(m_mutex);
    // Shifts the wall-clock origin so local time reads the given time now and keeps advancing with
    // elapsed time.
    m_wallStartMs = LocalTimeToMs(time) - static_cast<int64_t>(m_elapsed);
}

void ManualClock::RunPosted() {
    while (RunOnePostedTask()) {
    }
}

bool ManualClock::RunOnePostedTask() {
    Task task;
    {
        std::lock_guard lock(m_mutex);
        if (m_posted.empty()) return false;
        // The task is taken out under the lock and run without it, so a task may post more tasks,
        // which the draining loops also run.
        task = std::move(m_posted.front());
        m_posted.pop_front();
    }
    task();
    return true;
}

bool ManualClock::IsTimerSet(TimerOwner owner, unsigned id) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const auto& item) {
        return item.second.kind == Kind::Window && item.second.owner == owner && item.second.id == id;
    });
}

size_t ManualClock::ActiveTimerCount() const {
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

uint32_t ManualClock::GetTickCount() const {
    std::lock_guard lock(m_mutex);
    // Truncated to 32 bits, so the tick wraps: start 0xFFFFFFF0 plus 32 ms reads 16.
    return static_cast<uint32_t>(m_startTick + m_elapsed);
}

LocalTime ManualClock::GetLocalTime() const {
    std::lock_guard lock(m_mutex);
    return LocalTimeFromMs(m_wallStartMs + static_cast<int64_t>(m_elapsed));
}

ManualClock::Timers::iterator ManualClock::FindLocked(Kind kind, TimerOwner owner, unsigned id) {
    return std::find_if(m_timers.begin(), m_timers.end(), [&](const auto& item) {
        return item.second.kind == kind && item.second.owner == owner && item.second.id == id;
    });
}

void ManualClock::AddLocked(Entry entry) {
    m_timers.emplace(m_nextSeq++, std::move(entry));
}

bool ManualClock::SetTimer(TimerOwner owner, unsigned id, unsigned elapseMs, TimerCallback onTick) {
    if (!onTick) return false;
    // A 0 ms request becomes a 10 ms period.
    const uint64_t period = std::max(elapseMs, USER_TIMER_MINIMUM);
    std::lock_guard lock(m_mutex);
    // Setting the same owner and id replaces the timer, and its period counts again from now.
    if (auto it = FindLocked(Kind::Window, owner, id); it != m_timers.end()) m_timers.erase(it);
    AddLocked({Kind::Window, owner, id, m_elapsed + period, period,
               std::make_shared<TimerCallback>(std::move(onTick))});
    return true;
}

bool ManualClock::KillTimer(TimerOwner owner, unsigned id) {
    std::lock_guard lock(m_mutex);
    auto it = FindLocked(Kind::Window, owner, id);
    if (it == m_timers.end()) return false;
    m_timers.erase(it);
    return true;
}

void ManualClock::KillTimers(TimerOwner owner) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [&](const auto& item) {
        return item.second.kind == Kind::Window && item.second.owner == owner;
    });
}

unsigned ManualClock::StartTimer(unsigned delayMs, bool periodic, Task onFire) {
    if (!onFire) return 0;
    std::lock_guard lock(m_mutex);
    const unsigned handle = m_nextHandle++;
    // A periodic timer of period 0 would fire forever at one instant.
    const uint64_t period = periodic ? std::max(delayMs, 1u) : 0;
    auto callback = std::make_shared<TimerCallback>([task = std::move(onFire)](unsigned) { task(); });
    // The first firing comes after delayMs, so a 0 delay fires on the next Advance, even
    // Advance(0).
    AddLocked({Kind::Callback, nullptr, handle, m_elapsed + delayMs, period, std::move(callback)});
    return handle;
}

bool ManualClock::StopTimer(unsigned handle) {
    std::lock_guard lock(m_mutex);
    auto it = FindLocked(Kind::Callback, nullptr, handle);
    if (it == m_timers.end()) return false;
    m_timers.erase(it);
    return true;
}

unsigned ManualClock::timeSetEvent(unsigned delayMs, unsigned /*resolutionMs*/, TimerCallback onFire,
                                   unsigned flags) {
    if (delayMs == 0 || !onFire || (flags != TIME_ONESHOT && flags != TIME_PERIODIC)) return 0;
    std::lock_guard lock(m_mutex);
    // Ids come from the same counter as StartTimer handles, so no multimedia id equals a callback
    // timer handle.
    const unsigned id = m_nextHandle++;
    AddLocked({Kind::Multimedia, nullptr, id, m_elapsed + delayMs, flags == TIME_PERIODIC ? delayMs : 0u,
               std::make_shared<TimerCallback>(std::move(onFire))});
    return id;
}

unsigned ManualClock::timeKillEvent(unsigned id) {
    std::lock_guard lock(m_mutex);
    auto it = FindLocked(Kind::Multimedia, nullptr, id);
    if (it == m_timers.end()) return MMSYSERR_INVALPARAM;
    m_timers.erase(it);
    return TIMERR_NOERROR;
}

void ManualClock::PostToUiThread(Task task) {
    // Empty tasks are dropped rather than queued.
    if (!task) return;
    std::lock_guard lock(m_mutex);
    m_posted.push_back(std::move(task));
}

}  // namespace platform
