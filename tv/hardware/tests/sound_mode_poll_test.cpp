/*
 * Drives CSoundModePoll with a manual clock and a fake driver whose reported sound is set per
 * step. Each test advances time to exact timer edges and counts refreshes, checking when polls
 * fire, that Stop and Start bracket a pause, and that no timers run without a polling decoder or
 * after destruction.
 */
#include "tv/hardware/sound_mode_poll.h"

#include <gtest/gtest.h>

#include "common/driver/fake_velt_driver.h"
#include "platform/clock/manual_clock.h"
#include "tv/hardware/sound_mode_text.h"

namespace zem {
namespace {

using testing::CFakeVeltDriver;

// The mode starts at index 1, and the address of frame serves as the timers' owner.
struct PollFixture {
    platform::ManualClock clock;
    CFakeVeltDriver driver;
    CSoundMode mode;
    int refreshes = 0;
    int frame = 0;  // the timers' owner
    CSoundModePoll poll;

    PollFixture(int soundType, bool polling)
        : mode(driver, soundType, 1, polling), poll(clock, &frame, mode, [this] { ++refreshes; }) {}
};

TEST(SoundModePollTest, StationTurningStereoShowsWithinOnePoll) {
    // The first poll moves Detected from unknown to mono, so it refreshes even though the text
    // stays MONO.
    PollFixture f(3, true);
    f.driver.m_tvSoundMode = {5};
    f.poll.Start();
    f.clock.Advance(3000);
    EXPECT_EQ(SoundModeText(f.mode.Shown(), 3, false), "MONO");
    EXPECT_EQ(f.refreshes, 1);

    f.driver.m_tvSoundMode = {2};
    // At 5999 ms nothing fires, and the second poll comes at exactly 6000.
    f.clock.Advance(2999);
    EXPECT_EQ(f.refreshes, 1);
    f.clock.Advance(1);
    EXPECT_EQ(SoundModeText(f.mode.Shown(), 3, false), "STEREO");
    EXPECT_EQ(f.refreshes, 2);

    // An unchanged report neither writes nor refreshes.
    f.driver.m_tvSoundModes.clear();
    f.clock.Advance(9000);
    EXPECT_EQ(f.refreshes, 2);
    EXPECT_TRUE(f.driver.m_tvSoundModes.empty());
}

TEST(SoundModePollTest, StopAndStartAroundAModalOperation) {
    PollFixture f(4, true);
    f.poll.Start();
    EXPECT_TRUE(f.clock.IsTimerSet(&f.frame, kSoundPollTimer));
    // After Stop, a changed report goes unnoticed for 10000 ms.
    f.poll.Stop();
    f.driver.m_tvSoundMode = {2};
    f.clock.Advance(10000);
    EXPECT_EQ(f.refreshes, 0);
    f.poll.Start();
    // Start restarts the period from zero, so the next poll is 3000 ms later.
    f.clock.Advance(3000);
    EXPECT_EQ(f.refreshes, 1);
    EXPECT_EQ(f.mode.Shown(), kShownStereo);
}

TEST(SoundModePollTest, PollsOnceTwoSecondsAfterAChannelSelection) {
    PollFixture f(1, true);
    // For type 1, a second-language report selects SAP.
    f.driver.m_tvSoundMode = {1};
    f.poll.ChannelSelected();
    f.clock.Advance(1999);
    EXPECT_EQ(f.refreshes, 0);
    f.clock.Advance(1);
    EXPECT_EQ(f.refreshes, 1);
    EXPECT_EQ(f.mode.Shown(), kShownSap);
    // The one-shot timer is gone once it has fired.
    EXPECT_FALSE(f.clock.IsTimerSet(&f.frame, kSoundPollOnceTimer));

    // A second selection before the first poll restarts the wait.
    f.driver.m_tvSoundMode = {2};
    // The second selection at 1500 ms restarts the 2000 ms wait, so the poll comes at 3500 ms
    // rather than 2000.
    f.poll.ChannelSelected();
    f.clock.Advance(1500);
    f.poll.ChannelSelected();
    f.clock.Advance(1500);
    EXPECT_EQ(f.refreshes, 1);
    f.clock.Advance(500);
    EXPECT_EQ(f.refreshes, 2);
    EXPECT_EQ(f.clock.ActiveTimerCount(), 0u);
}

TEST(SoundModePollTest, NoTimersWithoutAPollingDecoder) {
    // No polling decoder, so neither Start nor ChannelSelected sets a timer.
    PollFixture f(3, false);
    f.poll.Start();
    f.poll.ChannelSelected();
    EXPECT_EQ(f.clock.ActiveTimerCount(), 0u);
}

TEST(SoundModePollTest, DestructionKillsTheTimers) {
    platform::ManualClock clock;
    CFakeVeltDriver driver;
    CSoundMode mode(driver, 3, 0, true);
    int owner = 0;
    {
        // onChange is null here, which the poll accepts.
        CSoundModePoll poll(clock, &owner, mode, nullptr);
        poll.Start();
        poll.ChannelSelected();
        EXPECT_EQ(clock.ActiveTimerCount(), 2u);
    }
    EXPECT_EQ(clock.ActiveTimerCount(), 0u);
}

}  // namespace
}  // namespace zem
