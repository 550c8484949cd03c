/*
 * Runs the Qt-backed clock against real time. Each fixture builds a QCoreApplication and a clock
 * from MakeQtClock, and each test lets the event loop run for a fixed span with Spin before
 * checking counts. The margins are wide, for example 200 ms for three 20 ms ticks, because the
 * results depend on scheduling. The multimedia tests check which thread the callback runs on and
 * that timeKillEvent waits for a callback that is running.
 */
#include "platform/clock/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

class QtClockTest : public ::testing::Test {
protected:
    // Runs the event loop for ms milliseconds.
    static void Spin(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // QCoreApplication keeps a reference to argc and uses the argv pointers, so these are declared
    // before m_app and outlive it.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[1] = {m_arg0};
    QCoreApplication m_app{m_argc, m_argv};
    // The clock is built after m_app and destroyed before it.
    std::unique_ptr<IClock> m_clock = MakeQtClock();
};

TEST_F(QtClockTest, WindowTimerRepeatsUntilKilledFromItsOwnTick) {
    const char owner = 0;
    int ticks = 0;
    ASSERT_TRUE(m_clock->SetTimer(&owner, 0, 20, [&](unsigned id) {
        EXPECT_EQ(id, 0u);
        if (++ticks == 3) m_clock->KillTimer(&owner, 0);
    }));
    Spin(200);
    EXPECT_EQ(ticks, 3);
    // The kill on the third tick has already removed the timer.
    EXPECT_FALSE(m_clock->KillTimer(&owner, 0));
}

TEST_F(QtClockTest, OneShotFiresOnceAndKillTimersStopsAnOwner) {
    const char owner = 0;
    int once = 0;
    int killed = 0;
    unsigned handle = m_clock->StartTimer(10, false, [&] { ++once; });
    m_clock->SetTimer(&owner, 5, 10, [&](unsigned) { ++killed; });
    // The timer is killed before the event loop runs, so it never fires.
    m_clock->KillTimers(&owner);
    Spin(100);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(killed, 0);
    // The one-shot stopped itself when it fired.
    EXPECT_FALSE(m_clock->StopTimer(handle));
}

TEST_F(QtClockTest, MultimediaTimerCallsBackOnAnotherThreadAndPostsToTheUi) {
    std::atomic<bool> onOtherThread{false};
    bool ranOnUi = false;
    const auto ui = std::this_thread::get_id();
    unsigned id = m_clock->timeSetEvent(
        10, 10,
        [&](unsigned) {
            onOtherThread = std::this_thread::get_id() != ui;
            m_clock->PostToUiThread([&] { ranOnUi = std::this_thread::get_id() == ui; });
        },
        TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    Spin(150);
    EXPECT_TRUE(onOtherThread);
    EXPECT_TRUE(ranOnUi);
    // The one-shot has already fired and been removed.
    EXPECT_EQ(m_clock->timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST_F(QtClockTest, KillEventWaitsForARunningCallback) {
    std::atomic<int> state{0};  // 1 running, 2 finished
    unsigned id = m_clock->timeSetEvent(
        5, 1,
        [&](unsigned) {
            state = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            state = 2;
        },
        TIME_PERIODIC);
    while (state == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Remove blocks until that callback returns, so state reads 2.
    EXPECT_EQ(m_clock->timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_EQ(state, 2);
    state = 0;
    // This spans several 5 ms periods, so any further firing would have set state to 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(state, 0);
}

TEST_F(QtClockTest, TicksAndLocalTimeAreReal) {
    uint32_t before = m_clock->GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The unsigned difference stays correct even if the count wraps between the two readings.
    EXPECT_GE(m_clock->GetTickCount() - before, 20u);

    time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    LocalTime t = m_clock->GetLocalTime();
    // Only fields that rarely change between the two readings are compared.
    EXPECT_EQ(t.year, parts.tm_year + 1900);
    EXPECT_EQ(t.month, parts.tm_mon + 1);
    EXPECT_EQ(t.dayOfWeek, parts.tm_wday);
}

}  // namespace
}  // namespace platform
