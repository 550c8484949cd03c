/*
 * Tests CChannelScanner::Sweep and SweepProgress on the Testland fixture, whose range runs from 48
 * to 860 MHz in quarter-megahertz steps. Reception is scripted through StationDriver, so each test
 * places stations at exact frequencies. It then reads back the tuned frequencies, what each
 * channel stores, the progress and sweeping events the view records, and the host's waits. The
 * cases cover storing a station, the progress arithmetic, empty or non-finite ranges, the station
 * limit, stopping mid-sweep and the channel chosen at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tv/scan/tests/scan_fixtures.h"

namespace zem::test {
namespace {

using ::testing::ElementsAre;

// Testland sweeps 48-860 MHz.
constexpr double kStart = 48.0;

TEST(Sweep, StoresAStationAndSkipsTheRestOfItsChannel) {
    ScanFixture f;
    f.driver.stationsMHz = {kStart + 10.0};
    LockBlock lock;
    lock.type = 1;
    lock.locked = 1;
    // Channel 1 starts locked, with fine tune 12 and a lock count of 1, so the test can see a
    // found station clear all three.
    f.tuner->SetLock(1, lock);
    f.tuner->SetLockCount(kSourceAir, 1);
    f.tuner->SetFineTune(1, 12);
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingSweepView view;
    RecordingList list;
    ASSERT_TRUE(scanner.Sweep(view, &list));

    const std::vector<double> tuned = f.driver.TunedMHz();
    // The station at 58 MHz is hit on the step after 57.75; the sweep then jumps 3 MHz to 61, past
    // the rest of that channel.
    const auto at = std::find(tuned.begin(), tuned.end(), kStart + 10.0);
    ASSERT_NE(at, tuned.end());
    ASSERT_NE(at + 1, tuned.end());
    EXPECT_DOUBLE_EQ(*(at + 1), kStart + 13.0) << "the sweep goes on 3 MHz above a station";
    EXPECT_DOUBLE_EQ(*(at - 1), kStart + 9.75);

    EXPECT_FLOAT_EQ(f.tuner->Frequency(1), kStart + 10.0);
    EXPECT_EQ(f.tuner->FineTune(1), 0);
    EXPECT_EQ(f.tuner->Lock(1).locked, 0) << "a found station is unlocked";
    EXPECT_EQ(f.tuner->LockCount(kSourceAir), 0);
    EXPECT_TRUE(f.tuner->IsInList(1));
    // Channels past the stations found keep what they had.
    EXPECT_FLOAT_EQ(f.tuner->Frequency(2), ScanFixture::AirMHz(2));
    EXPECT_TRUE(f.tuner->IsInList(2));

    // The list view sees channel 1 updated, selected and its fine tune of 0 shown.
    EXPECT_THAT(list.updated, ElementsAre(1));
    EXPECT_THAT(list.selected, ElementsAre(1));
    EXPECT_THAT(list.fineTunes, ElementsAre(0));
    EXPECT_EQ(f.tuner->CurrentChannel(), 1);
    EXPECT_DOUBLE_EQ(tuned.back(), kStart + 10.0) << "channel 1 is tuned at the end";
    EXPECT_THAT(view.sweeping, ElementsAre(true, false));
    // With no lock left, the lock check passes.
    EXPECT_TRUE(f.tuner->LockCheck());
}

TEST(Sweep, ShowsProgressAfterEveryStepUpTo100) {
    ScanFixture f;
    f.driver.stationsMHz = {100.0, 300.0};
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingSweepView view;
    scanner.Sweep(view, nullptr);
    // 3248 quarter-megahertz steps from 48 to 860, less 11 for each of the two stations.
    EXPECT_EQ(view.progress.size(), 3248u - 22u);
    // One host wait per step, matching the progress reports.
    EXPECT_EQ(f.host.waits.size(), view.progress.size());
    EXPECT_TRUE(std::is_sorted(view.progress.begin(), view.progress.end()));
    EXPECT_EQ(view.progress.front(), 0);
    EXPECT_EQ(view.progress.back(), 100);
    // (454 - 48) / (860 - 48) = 406 / 812 = 0.5, which gives 50 percent; a frequency beyond the
    // end is capped at 100.
    EXPECT_EQ(SweepProgress(48.0, 860.0, 454.0), 50);
    EXPECT_EQ(SweepProgress(48.0, 860.0, 863.0), 100) << "a station near the end cannot pass 100";
}

TEST(Sweep, AnEmptyOrDamagedRangeEndsAfterOneStepWithoutDividingByZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double start, end;
    } cases[] = {
        {"start equals end", 100.0, 100.0}, {"end below start", 300.0, 100.0},
        {"start not a number", nan, 500.0}, {"end not a number", 100.0, nan},
        {"infinite end", 100.0, inf},       {"infinite start", -inf, 100.0},
    };
    for (const Case& c : cases) {
        // Casting to float keeps NaN and infinity, so the damaged values reach the table as given.
        ScanFixture f({"Testland"}, [&](FreqBlock& b) {
            b.header.sweepStart = static_cast<float>(c.start);
            b.header.sweepEnd = static_cast<float>(c.end);
        });
        CChannelScanner scanner(*f.tuner, f.host);
        RecordingSweepView view;
        ASSERT_TRUE(scanner.Sweep(view, nullptr)) << c.what;
        // Each case takes one step, reports 100 and ends the scan.
        EXPECT_THAT(view.progress, ElementsAre(100)) << c.what;
        EXPECT_FALSE(scanner.IsScanning()) << c.what;
    }
    // A zero-width range still reports 100 instead of dividing by zero.
    EXPECT_EQ(SweepProgress(100.0, 100.0, 100.25), 100);
}

TEST(Sweep, EndsWithThe126thStationWhichIsNotStored) {
    // Every step receives, so each step finds a station and jumps 3 MHz; on the 126th step the
    // 126th station is met, and the sweep ends without storing it.
    ScanFixture f({"Testland", 150, 150});
    f.driver.everywhere = true;
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingSweepView view;
    scanner.Sweep(view, nullptr);
    EXPECT_EQ(view.progress.size(), 126u) << "one step per station, each 3 MHz apart";
    // Channel 125 holds 48 + 124 * 3 = 420 MHz, while channel 126 keeps its table value of 50 + 8
    // * 126 = 1058 MHz.
    EXPECT_FLOAT_EQ(f.tuner->Frequency(125), kStart + 124 * 3.0);
    EXPECT_FLOAT_EQ(f.tuner->Frequency(126), ScanFixture::AirMHz(126)) << "the 126th station is not stored";
    EXPECT_LT(view.progress.back(), 100);
    EXPECT_EQ(f.tuner->CurrentChannel(), 1);
}

TEST(Sweep, StopKeepsTheStationsFoundSoFar) {
    ScanFixture f;
    f.driver.stationsMHz = {50.0, 60.0, 70.0};
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingSweepView view;
    f.host.onPump = [&] {
        // (60 + 45.75) * 16 = 1692: Stop is called while the 60 MHz step is pumping, and that step
        // still stores its station.
        if (f.driver.tuned == static_cast<uint16_t>((60.0 + 45.75) * 16)) scanner.Stop();
    };
    scanner.Sweep(view, nullptr);
    EXPECT_FLOAT_EQ(f.tuner->Frequency(1), 50.0f);
    EXPECT_FLOAT_EQ(f.tuner->Frequency(2), 60.0f) << "the step under way is finished";
    EXPECT_FLOAT_EQ(f.tuner->Frequency(3), ScanFixture::AirMHz(3));
    EXPECT_THAT(view.sweeping, ElementsAre(true, false));
    EXPECT_FALSE(scanner.IsScanning());
}

TEST(Sweep, WhenChannelOneCannotBeChosenReturnsToTheChannelOfBeforeDetuned) {
    ScanFixture f;  // no station: channel 1 keeps its lock
    LockBlock lock;
    lock.type = 1;
    lock.locked = 1;
    std::memcpy(lock.password.data(), "abcd", 4);
    // No station is found to unlock channel 1, so choosing it at the end asks for its password;
    // without an answer the tuner goes back to channel 4 and the divider stays detuned.
    f.tuner->SetLock(1, lock);
    f.tuner->SetCurrentChannel(4);
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingSweepView view;
    scanner.Sweep(view, nullptr);  // the password question is cancelled
    EXPECT_THAT(f.password.asked, ElementsAre(1));
    EXPECT_EQ(f.tuner->CurrentChannel(), 4);
    EXPECT_EQ(f.tuner->Divider(), kDetunedDivider);
}

}  // namespace
}  // namespace zem::test
