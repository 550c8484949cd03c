/*
 * Checks ManualClock's scheduling without waiting on real time: each test sets timers, advances
 * simulated time and compares the recorded firings with due times worked out by hand. Window,
 * callback and multimedia timers share one queue, so some tests mix them to check their order.
 * Other tests cover posted tasks, the wrap of the 32-bit tick count and the calendar arithmetic of
 * the local time.
 */
#include "platform/clock/manual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Only the addresses of these two objects matter: they serve as two distinct timer owners.
const char kWindowA = 0;
const char kWindowB = 0;

TEST(ManualClockTest, WindowTimersFireInDueOrderAndTiesInSetOrder) {
    ManualClock clock;
    std::vector<std::string> fired;
    auto record = [&](const char* who) {
        return [&fired, who](unsigned id) { fired.push_back(who + std::to_string(id)); };
    };
    ASSERT_TRUE(clock.SetTimer(&kWindowA, 0, 100, record("A")));
    ASSERT_TRUE(clock.SetTimer(&kWindowB, 0, 100, record("B")));
    ASSERT_TRUE(clock.SetTimer(&kWindowA, 3, 250, record("A")));
    clock.Advance(99);
    EXPECT_TRUE(fired.empty());
    // Time reaches 300. A0 and B0 fire at 100, 200 and 300, and A3 fires at 250. At each shared
    // due time A0 comes before B0 because it was set first.
    clock.Advance(201);
    EXPECT_EQ(fired, (std::vector<std::string>{"A0", "B0", "A0", "B0", "A3", "A0", "B0"}));
}

TEST(ManualClockTest, SixtySecondSleepTimerCountsTenthsOfASecond) {
    ManualClock clock;
    int ticks = 0;
    clock.SetTimer(&kWindowA, 0, 100, [&](unsigned) {
        if (++ticks == 600) clock.KillTimer(&kWindowA, 0);  // killed from its own tick
    });
    // This is an hour of simulated time. At 100 ms a tick, the 600th tick comes at 60,000 ms, and
    // nothing fires after that.
    clock.Advance(3'600'000);
    EXPECT_EQ(ticks, 600);
    EXPECT_FALSE(clock.IsTimerSet(&kWindowA, 0));
}

TEST(ManualClockTest, SetTimerAgainReplacesAndRestartsThePeriod) {
    ManualClock clock;
    int first = 0;
    int second = 0;
    clock.SetTimer(&kWindowA, 2, 3000, [&](unsigned) { ++first; });
    clock.Advance(2000);
    // Replacing the timer at 2000 moves its due time to 5000, so the first callback never runs.
    clock.SetTimer(&kWindowA, 2, 3000, [&](unsigned) { ++second; });
    // The clock now reads 4999, so nothing has fired yet.
    clock.Advance(2999);
    EXPECT_EQ(first + second, 0);
    clock.Advance(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(clock.ActiveTimerCount(), 1u);
}

TEST(ManualClockTest, KillTimersStopsOnlyThatOwner) {
    ManualClock clock;
    int a = 0;
    int b = 0;
    clock.SetTimer(&kWindowA, 1, 10, [&](unsigned) { ++a; });
    clock.SetTimer(&kWindowA, 2, 10, [&](unsigned) { ++a; });
    clock.SetTimer(&kWindowB, 1, 10, [&](unsigned) { ++b; });
    clock.KillTimers(&kWindowA);
    // KillTimers has already removed this timer.
    EXPECT_FALSE(clock.KillTimer(&kWindowA, 1));
    clock.Advance(30);
    EXPECT_EQ(a, 0);
    // B ticks at 10, 20 and 30.
    EXPECT_EQ(b, 3);
}

TEST(ManualClockTest, ShortPeriodsAreRaisedAndEmptyCallbacksRefused) {
    ManualClock clock;
    int ticks = 0;
    EXPECT_FALSE(clock.SetTimer(&kWindowA, 1, 100, nullptr));
    EXPECT_EQ(clock.StartTimer(100, false, nullptr), 0u);
    EXPECT_EQ(clock.timeSetEvent(100, 10, nullptr, TIME_ONESHOT), 0u);
    clock.SetTimer(&kWindowA, 1, 0, [&](unsigned) { ++ticks; });
    clock.Advance(100);
    // The zero period is raised to USER_TIMER_MINIMUM.
    EXPECT_EQ(ticks, 100 / static_cast<int>(USER_TIMER_MINIMUM));
}

TEST(ManualClockTest, OneShotFiresOnceAndMayStartTimersThatFireInTheSameAdvance) {
    ManualClock clock;
    std::vector<uint32_t> at;
    unsigned handle = clock.StartTimer(5000, false, [&] {
        at.push_back(clock.GetTickCount());
        clock.StartTimer(1000, false, [&] { at.push_back(clock.GetTickCount()); });
    });
    ASSERT_NE(handle, 0u);
    clock.Advance(10'000);
    // The inner one-shot is set at 5000 with a 1000 ms delay, so it falls due at 6000, within the
    // same advance.
    EXPECT_EQ(at, (std::vector<uint32_t>{5000, 6000}));
    // A fired one-shot gives up its handle.
    EXPECT_FALSE(clock.StopTimer(handle));
    EXPECT_EQ(clock.ActiveTimerCount(), 0u);
}

TEST(ManualClockTest, PeriodicCallbackTimerStopsWhenStopped) {
    ManualClock clock;
    int ticks = 0;
    unsigned handle = clock.StartTimer(1000, true, [&] { ++ticks; });
    clock.Advance(3500);
    EXPECT_TRUE(clock.StopTimer(handle));
    clock.Advance(5000);
    // The timer ticks at 1000, 2000 and 3000, and not after the stop.
    EXPECT_EQ(ticks, 3);
}

TEST(ManualClockTest, MultimediaTimers) {
    ManualClock clock;
    std::vector<unsigned> fired;
    unsigned splash = clock.timeSetEvent(
        150, 100, [&](unsigned id) { fired.push_back(id); }, TIME_PERIODIC);
    unsigned entry = clock.timeSetEvent(
        3000, 1000, [&](unsigned id) { fired.push_back(id); }, TIME_ONESHOT);
    ASSERT_NE(splash, 0u);
    ASSERT_NE(entry, 0u);
    ASSERT_NE(splash, entry);
    clock.Advance(1200);
    // The 150 ms periodic timer fires at 150, 300 and so on up to 1200, eight times. The 3000 ms
    // one-shot is still pending.
    EXPECT_EQ(fired.size(), 8u);
    EXPECT_EQ(clock.timeKillEvent(splash), TIMERR_NOERROR);
    EXPECT_EQ(clock.timeKillEvent(splash), MMSYSERR_INVALPARAM);
    clock.Advance(5000);
    // Time reaches 6200, so the one-shot fires at 3000, and it is the only timer left to fire.
    EXPECT_EQ(fired.size(), 9u);
    EXPECT_EQ(fired.back(), entry);
    EXPECT_EQ(clock.timeKillEvent(entry), MMSYSERR_INVALPARAM);  // one-shot is gone once fired
    // A zero delay and flags that are neither TIME_ONESHOT nor TIME_PERIODIC are both refused with
    // 0.
    EXPECT_EQ(clock.timeSetEvent(
                  0, 0, [](unsigned) {}, TIME_ONESHOT),
              0u);
    EXPECT_EQ(clock.timeSetEvent(
                  10, 0, [](unsigned) {}, 7),
              0u);
}

TEST(ManualClockTest, PostedTasksRunAfterTheCallbackThatPostedThem) {
    ManualClock clock;
    std::vector<std::string> log;
    clock.timeSetEvent(
        3000, 1000,
        [&](unsigned) {
            clock.PostToUiThread([&] { log.push_back("tune"); });
            log.push_back("expired");
        },
        TIME_ONESHOT);
    clock.SetTimer(&kWindowA, 0, 3000, [&](unsigned) { log.push_back("window"); });
    clock.Advance(3000);
    // Both timers fall due at 3000. The multimedia timer was set first, so it fires first, and its
    // posted task runs before the window callback.
    EXPECT_EQ(log, (std::vector<std::string>{"expired", "tune", "window"}));
    clock.PostToUiThread([&] { log.push_back("later"); });
    clock.RunPosted();
    EXPECT_EQ(log.back(), "later");
}

TEST(ManualClockTest, TickCountWrapsLikeA32BitCounter) {
    ManualClock clock(0xFFFFFF00u);
    uint32_t start = clock.GetTickCount();
    // 0xFFFFFF00 plus 0x200 is 0x1_00000100, which truncates to 0x100.
    clock.Advance(0x200);
    EXPECT_EQ(clock.GetTickCount(), 0x100u);
    EXPECT_EQ(clock.GetTickCount() - start, 0x200u);  // callers' unsigned differences stay right
}

TEST(ManualClockTest, LocalTimeFollowsTheTicksAcrossCalendarBoundaries) {
    LocalTime start;
    start.year = 2023;
    start.month = 12;
    start.day = 31;
    start.hour = 23;
    start.minute = 59;
    start.second = 58;
    ManualClock clock(0, start);
    // 31 December 2023 was a Sunday.
    EXPECT_EQ(clock.GetLocalTime().dayOfWeek, 0);  // a Sunday
    // Adding 2.5 s to 23:59:58 crosses midnight and the year, giving 00:00:00.500 on Monday 1
    // January.
    clock.Advance(2500);
    LocalTime t = clock.GetLocalTime();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.milliseconds, 500);
    EXPECT_EQ(t.dayOfWeek, 1);

    // Resets every field so that nothing carries over from the first start value.
    start = {};
    start.year = 2024;
    start.month = 2;
    start.day = 28;
    start.hour = 24;  // normalised to 29 February, a leap day
    clock.SetLocalTime(start);
    t = clock.GetLocalTime();
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 0);
    // 29 February 2024 was a Thursday.
    EXPECT_EQ(t.dayOfWeek, 4);
    EXPECT_EQ(clock.GetTickCount(), 2500u);  // setting the time leaves ticks alone
}

}  // namespace
}  // namespace platform
