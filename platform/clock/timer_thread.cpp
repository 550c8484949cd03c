/*
 * Runs every multimedia timer on one background thread. Add and Remove edit a shared map under
 * m_mutex and bump m_generation to wake the thread. The thread sleeps until the earliest due time,
 * then calls that timer's callback with the lock released. m_running lets Remove wait for a
 * callback that is in progress.
 */
#include "platform/clock/timer_thread.h"

#include <algorithm>

namespace platform {

TimerThread::TimerThread() : m_thread([this](const std::stop_token& stop) { Run(stop); }) {}

TimerThread::~TimerThread() {
    m_thread.request_stop();
    m_changed.notify_all();
}

unsigned TimerThread::Add(unsigned delayMs, bool periodic, TimerCallback onFire) {
    std::lock_guard lock(m_mutex);
    unsigned id = m_nextId++;
    // Ids skip 0 when the counter wraps, because 0 means failure to callers and "nothing running"
    // in m_running.
    if (m_nextId == 0) m_nextId = 1;
    const std::chrono::milliseconds delay(delayMs);
    m_timers[id] = {Clock::now() + delay, periodic ? delay : std::chrono::milliseconds(0),
                    std::make_shared<TimerCallback>(std::move(onFire))};
    ++m_generation;
    m_changed.notify_all();
    return id;
}

bool TimerThread::Remove(unsigned id) {
    std::unique_lock lock(m_mutex);
    // A running one-shot has already been erased, but m_running still names it, so it counts as
    // found.
    if (m_timers.erase(id) == 0 && m_running != id) return false;
    ++m_generation;
    // Waiting from inside the callback would deadlock, because the thread would be waiting for
    // itself.
    if (std::this_thread::get_id() != m_thread.get_id()) {
        m_changed.wait(lock, [&] { return m_running != id; });
    }
    m_changed.notify_all();
    return true;
}

void TimerThread::Run(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        // A linear scan finds the earliest due time.
        auto next = std::min_element(m_timers.begin(), m_timers.end(), [](const auto& a, const auto& b) {
            return a.second.due < b.second.due;
        });
        if (next == m_timers.end()) {
            m_changed.wait(lock, stop, [&] { return !m_timers.empty(); });
            continue;
        }
        if (Clock::now() < next->second.due) {
            const auto due = next->second.due;
            const uint64_t seen = m_generation;
            // Wakes early when the timer set changes; the loop then looks again.
            m_changed.wait_until(lock, stop, due, [&] { return m_generation != seen; });
            continue;
        }
        const unsigned id = next->first;
        // The shared copy keeps the callback alive if Remove erases the entry while it runs.
        auto callback = next->second.callback;
        if (next->second.period.count() != 0) {
            // Missed periods are dropped rather than replayed. For example, due 100 with period
            // 10, checked at 135, gives a next due time of 135.
            next->second.due = std::max(next->second.due + next->second.period, Clock::now());
        } else {
            m_timers.erase(next);
        }
        m_running = id;
        // The lock is released so that the callback may call Add or Remove.
        lock.unlock();
        (*callback)(id);
        lock.lock();
        m_running = 0;
        m_changed.notify_all();
    }
}

}  // namespace platform
