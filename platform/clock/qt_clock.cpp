// The real clock: window and callback timers are QTimers on the creating thread's
// event loop; multimedia timers run on a TimerThread.
#include "platform/clock/clock.h"
#include "platform/clock/timer_thread.h"

#include <QObject>
#include <QTimer>

#include <ctime>
#include <map>
#include <utility>

namespace platform {

namespace {

// Window and callback timers are QTimers parented to m_context and tracked in two maps that carry
// no lock. Multimedia timers are handed to m_timerThread.
class QtClock final : public IClock {
public:
    // Returns milliseconds since an unspecified monotonic start, truncated to 32 bits. The count
    // therefore wraps after 2^32 ms, about 49.7 days, but unsigned differences between two
    // readings stay correct across the wrap.
    uint32_t GetTickCount() const override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        const uint64_t ms =
            static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1'000'000;
        return static_cast<uint32_t>(ms);
    }

    LocalTime GetLocalTime() const override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm parts{};
        localtime_r(&ts.tv_sec, &parts);
        LocalTime t;
        t.year = parts.tm_year + 1900;
        t.month = parts.tm_mon + 1;
        // tm_wday counts from Sunday as 0.
        t.dayOfWeek = parts.tm_wday;
        t.day = parts.tm_mday;
        t.hour = parts.tm_hour;
        t.minute = parts.tm_min;
        t.second = std::min(parts.tm_sec, 59);  // a leap second reads as :59
        // The milliseconds come from the same reading as the seconds, so the fields agree with
        // each other.
        t.milliseconds = static_cast<int>(ts.tv_nsec / 1'000'000);
        return t;
    }

    // An empty callback is refused. Setting an owner and id that already exist kills the old
    // QTimer first, so the period restarts from now.
    bool SetTimer(TimerOwner owner, unsigned id, unsigned elapseMs, TimerCallback onTick) override {
        if (!onTick) return false;
        KillTimer(owner, id);
        // Creates a repeating timer, raising intervals below USER_TIMER_MINIMUM to that minimum.
        QTimer* timer = NewTimer(std::max(elapseMs, USER_TIMER_MINIMUM), false);
        // Using the timer as the connection context drops the connection when Retire deletes the
        // timer.
        QObject::connect(timer, &QTimer::timeout, timer, [id, onTick = std::move(onTick)] { onTick(id); });
        m_windowTimers[{owner, id}] = timer;
        timer->start();
        return true;
    }

    bool KillTimer(TimerOwner owner, unsigned id) override {
        auto it = m_windowTimers.find({owner, id});
        if (it == m_windowTimers.end()) return false;
        Retire(it->second);
        m_windowTimers.erase(it);
        return true;
    }

    void KillTimers(TimerOwner owner) override {
        for (auto it = m_windowTimers.begin(); it != m_windowTimers.end();) {
            if (it->first.first == owner) {
                Retire(it->second);
                it = m_windowTimers.erase(it);
            } else {
                ++it;
            }
        }
    }

    unsigned StartTimer(unsigned delayMs, bool periodic, Task onFire) override {
        if (!onFire) return 0;
        // Handles start at 1, leaving 0 free to signal refusal.
        const unsigned handle = m_nextHandle++;
        QTimer* timer = NewTimer(delayMs, !periodic);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [this, handle, periodic, onFire = std::move(onFire)] {
                             if (periodic) {
                                 onFire();
                                 return;
                             }
                             Task task = onFire;  // the handler may start this timer anew
                             // Stopping first removes the handle from the map before the task
                             // runs, so StopTimer on a fired one-shot returns false. Retire only
                             // defers the deletion, so this lambda is still alive here.
                             StopTimer(handle);
                             task();
                         });
        m_callbackTimers[handle] = timer;
        timer->start();
        return handle;
    }

    bool StopTimer(unsigned handle) override {
        auto it = m_callbackTimers.find(handle);
        if (it == m_callbackTimers.end()) return false;
        Retire(it->second);
        m_callbackTimers.erase(it);
        return true;
    }

    unsigned timeSetEvent(unsigned delayMs, unsigned /*resolutionMs*/, TimerCallback onFire,
                          unsigned flags) override {
        // A zero delay, an empty callback or flags other than exactly TIME_ONESHOT or
        // TIME_PERIODIC all give 0. The resolution is ignored.
        if (delayMs == 0 || !onFire || (flags != TIME_ONESHOT && flags != TIME_PERIODIC)) return 0;
        return m_timerThread.Add(delayMs, flags == TIME_PERIODIC, std::move(onFire));
    }

    unsigned timeKillEvent(unsigned id) override {
        // Remove fails for an id that is neither scheduled nor running, such as a one-shot that
        // has already fired.
        return m_timerThread.Remove(id) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
    }

    void PostToUiThread(Task task) override {
        if (!task) return;
        // The queued call runs the task later on the event loop of m_context's thread, even when
        // it is posted from the multimedia thread.
        QMetaObject::invokeMethod(&m_context, std::move(task), Qt::QueuedConnection);
    }

private:
    QTimer* NewTimer(unsigned ms, bool singleShot) {
        auto* timer = new QTimer(&m_context);  // owned by m_context
        timer->setTimerType(Qt::PreciseTimer);
        // setInterval takes an int, so larger values are clamped to INT32_MAX.
        timer->setInterval(static_cast<int>(std::min<unsigned>(ms, INT32_MAX)));
        timer->setSingleShot(singleShot);
        return timer;
    }

    // A timer may be killed from its own timeout handler, so it is deleted later.
    static void Retire(QTimer* timer) {
        // Stopping at once keeps a pending timeout from firing before the deferred delete.
        timer->stop();
        timer->deleteLater();
    }

    // Declared first so it is destroyed last: it owns every QTimer.
    QObject m_context;
    // The key is the owner together with the id, so the same id under two owners names two
    // separate timers.
    std::map<std::pair<TimerOwner, unsigned>, QTimer*> m_windowTimers;
    std::map<unsigned, QTimer*> m_callbackTimers;
    unsigned m_nextHandle = 1;
    // Declared last, so it is destroyed first, before the maps and m_context.
    TimerThread m_timerThread;
};

}  // namespace

std::unique_ptr<IClock> MakeQtClock() {
    return std::make_unique<QtClock>();
}

}  // namespace platform
