/*
 * Tests the clocked player against a clock the test advances by hand. It checks the position
 * between Play and Stop, the cap at the end of the data, and that calls are refused while the
 * player is closed.
 */
#include "platform/audio/clocked_wave_player.h"

#include <gtest/gtest.h>

#include "platform/audio/wave_in.h"

namespace platform::audio {
namespace {

TEST(ClockedWavePlayer, PositionFollowsTheClockBetweenPlayAndStop) {
    int64_t now = 1000;
    CClockedWavePlayer player([&] { return now; });
    // 8-bit mono at 8000 Hz is 8000 bytes a second, so 80800 bytes last 10100 ms.
    WaveSource source{"x.wav", MakePcmFormat(8000, 8, 1), 44, 8000 * 10 + 800};
    ASSERT_EQ(player.Open(source), kWaveOk);
    uint32_t length = 0;
    ASSERT_EQ(player.GetLengthMs(length), kWaveOk);
    EXPECT_EQ(length, 10100u);

    ASSERT_EQ(player.Play(2000, length), kWaveOk);
    now += 1500;
    // A 2000 ms start plus 1500 ms elapsed.
    EXPECT_EQ(player.PositionMs(), 3500u);
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    now += 5000;
    EXPECT_EQ(player.PositionMs(), 3500u);
    EXPECT_FALSE(player.IsPlaying());

    // The end point past the data is clamped to 10100, and 9000 + 60000 stops there.
    player.Play(9000, 99999);
    now += 60000;
    EXPECT_EQ(player.PositionMs(), length) << "playback ends at the end of the data";
    EXPECT_FALSE(player.IsPlaying());
}

TEST(ClockedWavePlayer, RefusesCallsWhenClosed) {
    CClockedWavePlayer player;
    uint32_t length = 0;
    EXPECT_NE(player.Play(0, 10), kWaveOk);
    EXPECT_NE(player.GetLengthMs(length), kWaveOk);
    WaveFormat silent;
    silent.avgBytesPerSec = 0;
    EXPECT_NE(player.Open(WaveSource{"x", silent, 0, 0}), kWaveOk);
}

}  // namespace
}  // namespace platform::audio
