/*
 * Tests CSplashAnimation's timing and threading. The first test uses a ManualClock directly, where
 * each frame callback is seen right after Advance passes a tick. DeferringClock forwards every
 * timer call to an inner ManualClock, records the multimedia-timer arguments and holds posted UI
 * tasks in a queue until RunPosted. This lets the later tests model a busy UI thread and a tick
 * that is still queued when the animation is destroyed.
 */
#include "tv/ui/splash/splash_animation.h"

#include "platform/clock/manual_clock.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace tv::ui {
namespace {

// A manual clock whose posted tasks wait until the test runs them, as on a busy UI thread.
class DeferringClock final : public platform::IClock {
public:
    uint32_t GetTickCount() const override { return inner.GetTickCount(); }
    platform::LocalTime GetLocalTime() const override { return inner.GetLocalTime(); }
    bool SetTimer(platform::TimerOwner o, unsigned id, unsigned ms, platform::TimerCallback cb) override {
        return inner.SetTimer(o, id, ms, std::move(cb));
    }
    bool KillTimer(platform::TimerOwner o, unsigned id) override { return inner.KillTimer(o, id); }
    void KillTimers(platform::TimerOwner o) override { inner.KillTimers(o); }
    unsigned StartTimer(unsigned ms, bool periodic, platform::Task t) override {
        return inner.StartTimer(ms, periodic, std::move(t));
    }
    bool StopTimer(unsigned h) override { return inner.StopTimer(h); }
    unsigned timeSetEvent(unsigned delay, unsigned resolution, platform::TimerCallback cb,
                          unsigned flags) override {
        lastDelay = delay;
        lastResolution = resolution;
        lastFlags = flags;
        return inner.timeSetEvent(delay, resolution, std::move(cb), flags);
    }
    unsigned timeKillEvent(unsigned id) override { return inner.timeKillEvent(id); }
    // Queues instead of running, so the animation's tickPending stays set until the test drains
    // the queue.
    void PostToUiThread(platform::Task t) override { posted.push_back(std::move(t)); }

    // Drains in posting order; a task that posts again while running is drained too, because the
    // loop checks for emptiness again after each task.
    void RunPosted() {
        while (!posted.empty()) {
            platform::Task t = std::move(posted.front());
            posted.pop_front();
            t();
        }
    }

    platform::ManualClock inner;
    std::deque<platform::Task> posted;
    unsigned lastDelay = 0, lastResolution = 0, lastFlags = 0;
};

TEST(SplashAnimation, ShowsTheEightFramesInTurnEvery150Ms) {
    platform::ManualClock clock;
    std::vector<int> shown;
    CSplashAnimation splash(clock, [&](int frame) { shown.push_back(frame); });
    ASSERT_TRUE(splash.Running());
    EXPECT_EQ(splash.Frame(), 0);
    // The first tick is due one full period after construction, not at once.
    clock.Advance(149);
    EXPECT_TRUE(shown.empty());
    clock.Advance(1);
    EXPECT_EQ(shown, std::vector<int>{1});
    // Eight more periods give eight more frames, wrapping from 7 back to 0 and ending on 1, nine
    // calls in all.
    clock.Advance(150 * 8);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_EQ(splash.Frame(), 1);
}

TEST(SplashAnimation, UsesAPeriodicMultimediaTimer) {
    DeferringClock clock;
    // An empty callback is allowed: Advance tests m_onFrame before calling it.
    CSplashAnimation splash(clock, {});
    EXPECT_EQ(clock.lastDelay, 150u);
    EXPECT_EQ(clock.lastResolution, 100u);
    EXPECT_EQ(clock.lastFlags, platform::TIME_PERIODIC);
}

TEST(SplashAnimation, TicksReachTheFrameOnlyOnTheUiThreadAndDoNotPileUp) {
    DeferringClock clock;
    std::vector<int> shown;
    CSplashAnimation splash(clock, [&](int frame) { shown.push_back(frame); });
    // Five ticks fire, but only the first posts; the other four find tickPending set and return,
    // so one task waits and only one frame advances.
    clock.inner.Advance(150 * 5);  // the UI thread is busy for five periods
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(clock.posted.size(), 1u);
    clock.RunPosted();
    EXPECT_EQ(shown, std::vector<int>{1});
    // Running the task cleared tickPending, so this tick posts again.
    clock.inner.Advance(150);
    clock.RunPosted();
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

TEST(SplashAnimation, NothingRunsAfterDestruction) {
    DeferringClock clock;
    int calls = 0;
    {
        CSplashAnimation splash(clock, [&](int) { ++calls; });
        // The queued task holds its own copy of the shared state, so it outlives the animation.
        clock.inner.Advance(150);  // a tick is posted but not yet run
        ASSERT_EQ(clock.posted.size(), 1u);
    }
    // The destructor killed the multimedia timer.
    EXPECT_EQ(clock.inner.ActiveTimerCount(), 0u);
    // The stale task runs after destruction but finds alive false and skips Advance; no new ticks
    // follow.
    clock.RunPosted();
    clock.inner.Advance(1000);
    clock.RunPosted();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tv::ui
