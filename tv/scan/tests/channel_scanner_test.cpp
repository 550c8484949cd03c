/*
 * Tests CChannelScanner against the scan fixture's simulated tuner and recording views. They check
 * which channels end up in the list, which channel ends current, the sound, the lock check, the
 * waits the host records and the view calls. Handlers installed on the host's onPump run inside a
 * scan's message pump, which is how the tests stop a scan or start a second one mid-loop. The
 * station tests add a station identifier with a scripted VPS source and a codes file in the
 * fixture's directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tv/epg/station_codes/station_identifier.h"
#include "tv/epg/station_codes/tests/scripted_vps.h"
#include "tv/scan/tests/scan_fixtures.h"

namespace zem::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Inclusive range: Range(2, 5) is 2, 3, 4, 5, and it is empty when from exceeds to.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n) out.push_back(n);
    return out;
}

TEST(FirstRunScan, MarksTheChannelsWithAStationAndEndsOnTVAir) {
    ScanFixture f;
    // Stations only on Air 3, Air 7 and Cable 2; every other channel tests without a signal.
    f.driver.stationsMHz = {ScanFixture::AirMHz(3), ScanFixture::AirMHz(7), ScanFixture::CableMHz(2)};
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingAutoScanView view;
    ASSERT_TRUE(scanner.FirstRunScan(ScanSources::Both, view));

    EXPECT_THAT(f.InList(kSourceAir), ElementsAre(3, 7));
    EXPECT_THAT(f.InList(kSourceCable), ElementsAre(2));
    EXPECT_EQ(f.tuner->Groups().CurrentGroup(), kGroupAir);
    EXPECT_EQ(f.tuner->Source(), kSourceAir);
    // Both ends on the Air group, so the current channel is read from Air.
    EXPECT_EQ(f.tuner->CurrentChannel(), 3) << "the first channel in the list";
    EXPECT_EQ(f.tuner->CurrentChannel(kSourceCable), 2);
    EXPECT_THAT(view.events, ElementsAre("scanning 1", "source 0", "source 1", "scanning 0", "closed"));
    // Every channel up to the fixed limits is shown, whatever the table holds.
    std::vector<int> shown = Range(1, 69);
    const std::vector<int> cable = Range(1, 125);
    shown.insert(shown.end(), cable.begin(), cable.end());
    EXPECT_EQ(view.channels, shown);
    // One 10 ms wait per visited channel: 69 Air plus 125 Cable.
    EXPECT_EQ(f.host.waits, std::vector<int>(69 + 125, 10));
    EXPECT_FALSE(scanner.IsScanning());
    // Finish restored the lock check that the scan had switched off.
    EXPECT_TRUE(f.tuner->LockCheck());
}

TEST(FirstRunScan, ScansOnlyTheChosenSource) {
    struct Case {
        ScanSources sources;
        int group;
        std::vector<int> air, cable;
    } cases[] = {
        {ScanSources::Air, kGroupAir, {3}, Range(1, 9)},
        {ScanSources::Cable, kGroupCable, Range(1, 9), {2}},
    };
    for (const Case& c : cases) {
        ScanFixture f;
        f.driver.stationsMHz = {ScanFixture::AirMHz(3), ScanFixture::CableMHz(2)};
        CChannelScanner scanner(*f.tuner, f.host);
        RecordingAutoScanView view;
        scanner.FirstRunScan(c.sources, view);
        EXPECT_EQ(f.InList(kSourceAir), c.air);
        EXPECT_EQ(f.InList(kSourceCable), c.cable);
        EXPECT_EQ(f.tuner->Groups().CurrentGroup(), c.group);
    }
}

TEST(FirstRunScan, WithNoStationAnywherePutsEveryChannelInTheList) {
    ScanFixture f;
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingAutoScanView view;
    scanner.FirstRunScan(ScanSources::Both, view);
    // No channel is found on either source, so PutAllInListIfNoneFound lists every channel with a
    // frequency.
    EXPECT_EQ(f.InList(kSourceAir), Range(1, 9));
    EXPECT_EQ(f.InList(kSourceCable), Range(1, 9));
    EXPECT_EQ(f.tuner->CurrentChannel(), 1);
}

TEST(FirstRunScan, WithNoStationAnywhereLeavesPlaceholderRecordsOut) {
    ScanFixture f;
    // A zero frequency marks channel 1 as a placeholder, which the fallback leaves out, so the
    // scan ends on 2.
    f.tuner->SetFrequency(1, 0.0f);  // a channel number the plan does not have
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingAutoScanView view;
    scanner.FirstRunScan(ScanSources::Air, view);
    EXPECT_EQ(f.InList(kSourceAir), Range(2, 9));
    EXPECT_EQ(f.tuner->CurrentChannel(), 2);
}

TEST(FirstRunScan, StopLeavesTheUntestedChannelsAsTheyWere) {
    ScanFixture f;
    f.driver.stationsMHz = {ScanFixture::AirMHz(3)};
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingAutoScanView view;
    f.host.onPump = [&] {
        // Stops from inside the pump of channel 5; the loop finishes 5 and exits before 6.
        if (f.tuner->CurrentChannel() == 5) scanner.Stop();
    };
    scanner.FirstRunScan(ScanSources::Both, view);
    // 1-5 tested (5 is finished after the stop), 6-9 still in the list from before.
    EXPECT_THAT(f.InList(kSourceAir), ElementsAre(3, 6, 7, 8, 9));
    EXPECT_EQ(f.InList(kSourceCable), Range(1, 9)) << "Cable is not scanned after a stop";
    EXPECT_EQ(view.channels, Range(1, 5));
    EXPECT_EQ(view.events.back(), "closed") << "a stopped scan closes the dialog too";
    EXPECT_FALSE(scanner.IsScanning());
}

TEST(FirstRunScan, AnEmptyTableEndsWithoutHanging) {
    // The scan must still return, with channel 1 current and nothing listed.
    ScanFixture f({"Testland", 0, 1});
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingAutoScanView view;
    ASSERT_TRUE(scanner.FirstRunScan(ScanSources::Both, view));
    EXPECT_EQ(f.tuner->CurrentChannel(), 1);
    EXPECT_THAT(f.InList(kSourceAir), IsEmpty());
}

// Sound: the first-run scan mutes and always unmutes; the others restore what they found.
TEST(ScanMute, FirstRunUnmutesAtItsEndEvenWhenMutedBefore) {
    for (bool mutedBefore : {false, true}) {
        ScanFixture f;
        if (mutedBefore) f.tuner->Mute(true);
        f.driver.m_soundSources.clear();
        CChannelScanner scanner(*f.tuner, f.host);
        RecordingAutoScanView view;
        scanner.FirstRunScan(ScanSources::Air, view);
        // The same two sound-source writes appear whether or not the sound was muted before, and
        // the tuner ends unmuted.
        EXPECT_THAT(f.driver.m_soundSources, ElementsAre(0, 3)) << mutedBefore;
        EXPECT_FALSE(f.tuner->IsMuted());
    }
}

TEST(ScanMute, OtherScansUnmuteOnlyWhatTheyMuted) {
    using Run = std::function<void(CChannelScanner&)>;
    RecordingList list;
    RecordingSweepView sweep;
    const std::pair<const char*, Run> scans[] = {
        {"setup", [&](CChannelScanner& s) { s.SetupScan(list); }},
        {"quick", [&](CChannelScanner& s) { s.QuickScanCommand(); }},
        {"sweep", [&](CChannelScanner& s) { s.Sweep(sweep, &list); }},
    };
    for (const auto& [name, run] : scans) {
        for (bool mutedBefore : {false, true}) {
            ScanFixture f;
            f.driver.stationsMHz = {ScanFixture::AirMHz(2)};
            if (mutedBefore) f.tuner->Mute(true);
            f.driver.m_soundSources.clear();
            CChannelScanner scanner(*f.tuner, f.host);
            run(scanner);
            if (mutedBefore) {
                // When the sound was already muted, MuteUnlessMuted returned false, so these scans
                // write no sound source and leave it muted.
                EXPECT_THAT(f.driver.m_soundSources, IsEmpty()) << name;
                EXPECT_TRUE(f.tuner->IsMuted()) << name;
            } else {
                EXPECT_THAT(f.driver.m_soundSources, ElementsAre(0, 3)) << name;
                EXPECT_FALSE(f.tuner->IsMuted()) << name;
            }
        }
    }
}

TEST(SetupScan, UpdatesEachRowAndReturnsToTheChannelOfBefore) {
    ScanFixture f;
    f.driver.stationsMHz = {ScanFixture::AirMHz(4), ScanFixture::AirMHz(8)};
    f.tuner->SetCurrentChannel(6);
    // A nonzero fine tune on a station channel; SetupScan never calls SetFineTune, so the value
    // survives.
    f.tuner->SetFineTune(4, 1);  // still within reach of the station
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingList list;
    bool lockCheckDuring = true;
    // Samples the lock check on every pump; it must read false at least once, showing the scan
    // switched it off.
    f.host.onPump = [&] { lockCheckDuring = lockCheckDuring && f.tuner->LockCheck(); };
    ASSERT_TRUE(scanner.SetupScan(list));

    EXPECT_THAT(f.InList(kSourceAir), ElementsAre(4, 8));
    std::vector<int> rows = Range(1, 69);
    EXPECT_EQ(list.updated, rows);
    rows.push_back(6);
    // Each row is selected as it is tested, and row 6 once more when the scan returns to it.
    EXPECT_EQ(list.selected, rows);
    EXPECT_THAT(list.scanning, ElementsAre(true, false));
    EXPECT_EQ(f.tuner->CurrentChannel(), 6);
    EXPECT_EQ(f.tuner->FineTune(4), 1) << "the setup scan leaves fine tune alone";
    EXPECT_EQ(f.host.waits, std::vector<int>(69, 20));
    EXPECT_FALSE(lockCheckDuring);
    EXPECT_TRUE(f.tuner->LockCheck());
    // The last write tunes channel 6 again.
    EXPECT_DOUBLE_EQ(f.driver.TunedMHz().back(), ScanFixture::AirMHz(6));
}

TEST(QuickScan, ResetsFineTuneSuspendsInputAndEndsOnTheFirstStation) {
    ScanFixture f;
    f.driver.stationsMHz = {ScanFixture::AirMHz(5), ScanFixture::AirMHz(6)};
    // Fine tune 3 on every channel makes the quick scan's reset to 0 visible everywhere.
    for (int n = 1; n <= 9; ++n) f.tuner->SetFineTune(n, 3);
    CChannelScanner scanner(*f.tuner, f.host);
    bool lockCheckDuring = true;
    f.host.onPump = [&] { lockCheckDuring = lockCheckDuring && f.tuner->LockCheck(); };
    ASSERT_TRUE(scanner.QuickScanCommand());

    EXPECT_THAT(f.InList(kSourceAir), ElementsAre(5, 6));
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(f.tuner->FineTune(n), 0) << n;
    // 5 is the first listed channel, so the scan ends there.
    EXPECT_EQ(f.tuner->CurrentChannel(), 5);
    EXPECT_THAT(f.host.suspended, ElementsAre(true, false));
    EXPECT_FALSE(lockCheckDuring);
    EXPECT_TRUE(f.tuner->LockCheck());
    EXPECT_THAT(f.host.waits, IsEmpty()) << "only the 30 ms signal delay paces the quick scan";
    // One refresh per each of the 69 channels, plus one after tuning the first listed channel.
    EXPECT_EQ(f.host.refreshes, 69 + 1);
}

TEST(QuickScan, TheSameCommandStopsIt) {
    ScanFixture f;
    CChannelScanner scanner(*f.tuner, f.host);
    f.host.onPump = [&] {
        if (f.tuner->CurrentChannel() == 3) {
            // The second command, issued inside the pump of channel 3, acts as Stop and returns
            // true.
            EXPECT_TRUE(scanner.QuickScanCommand());
        }
    };
    ASSERT_TRUE(scanner.QuickScanCommand());
    // Three pumps, for channels 1, 2 and 3; the loop then sees the flag cleared.
    EXPECT_EQ(f.host.pumps, 3);
    // 1-3 were tested (no signal); the rest keep their place in the list.
    EXPECT_EQ(f.InList(kSourceAir), Range(4, 9));
    // With 4-9 still listed, FirstChannelInList gives 4.
    EXPECT_EQ(f.tuner->CurrentChannel(), 4);
    EXPECT_FALSE(scanner.IsScanning());
}

TEST(QuickScan, RunsOnlyInTheBuiltInGroups) {
    ScanFixture f;
    // With a user group added, the command is refused and no I2C write reaches the driver.
    f.tuner->Groups().InsertGroup("Mine", kSourceAir);
    CChannelScanner scanner(*f.tuner, f.host);
    EXPECT_FALSE(scanner.QuickScanCommand());
    EXPECT_THAT(f.driver.m_i2cWrites, IsEmpty());
}

TEST(Scanner, RefusesASecondScanFromAHandlerReachedThroughThePump) {
    ScanFixture f;
    CChannelScanner scanner(*f.tuner, f.host);
    RecordingList list;
    RecordingAutoScanView view;
    RecordingSweepView sweep;
    int refused = 0;
    f.host.onPump = [&] {
        // Only the first pump tries the other scans, while SetupScan has just started.
        if (f.host.pumps != 1) return;
        refused += scanner.FirstRunScan(ScanSources::Air, view) ? 0 : 1;
        refused += scanner.SetupScan(list) ? 0 : 1;
        refused += scanner.Sweep(sweep, nullptr) ? 0 : 1;
        refused += scanner.QuickScanCommand() ? 0 : 1;
        // Each refusal leaves the running setup scan in place.
        EXPECT_EQ(scanner.Running(), ScanKind::Setup);
    };
    ASSERT_TRUE(scanner.SetupScan(list));
    EXPECT_EQ(refused, 4);
    // The refused first-run scan never touched its view.
    EXPECT_THAT(view.events, IsEmpty());
    EXPECT_EQ(list.updated.size(), 69u) << "the setup scan ran to its end";
}

// With EPG available each tested channel is named after the station it carries.
TEST(ScanStations, NamesTheChannelsFromTheirCodesWhenEpgIsAvailable) {
    ScanFixture f;
    f.driver.stationsMHz = {ScanFixture::AirMHz(2), ScanFixture::AirMHz(4)};
    // ETS 2 switches station identification on in BeginStations.
    f.profile.values["EPG/ETS"] = "2";
    StationCodes codes;
    ScriptedVps vps;
    vps.live = [&]() -> std::optional<StationCode> {
        // Answers a code only while the driver's tuned value matches the one computed for Air 2 or
        // Air 4; every other channel gets no code.
        if (f.driver.tuned == static_cast<uint16_t>((ScanFixture::AirMHz(2) + 45.75) * 16))
            return StationCode{0x1D, 0xC2};
        if (f.driver.tuned == static_cast<uint16_t>((ScanFixture::AirMHz(4) + 45.75) * 16))
            return StationCode{0x0D, 0x86};
        return std::nullopt;
    };
    // The identifier stores the codes it found in this file, which is read back at the end.
    const std::string path = (f.dir / "CNImark.dat").string();
    CStationIdentifier stations(codes, vps, path);
    CChannelScanner scanner(*f.tuner, f.host, &stations);
    RecordingAutoScanView view;
    scanner.FirstRunScan(ScanSources::Air, view);

    EXPECT_EQ(vps.calls.front(), "connect");
    EXPECT_EQ(vps.calls.back(), "disconnect");
    EXPECT_EQ(f.tuner->Name(2), "ZDF");
    EXPECT_EQ(f.tuner->Name(4), "") << "a code the table does not know gives no name";
    // Channel 3 has no signal, so identification clears its name and stores the unidentified
    // marker.
    EXPECT_EQ(f.tuner->Name(3), "") << "a channel without signal loses its name";
    StationCodes saved;
    ASSERT_TRUE(saved.Load(path));
    EXPECT_EQ(saved.Get(0, 2), (StationCode{0x1D, 0xC2}));
    EXPECT_EQ(saved.Get(0, 4), (StationCode{0x0D, 0x86}));
    EXPECT_EQ(saved.Get(0, 3), kUnidentifiedStation);
}

TEST(ScanStations, OffWithoutEpgAndCarriesOnWithoutTheSlicer) {
    struct Case {
        const char* ets;
        bool connects;
        int connectCalls;
    } cases[] = {{"0", true, 0}, {"1", true, 0}, {"2", false, 1}};
    for (const Case& c : cases) {
        ScanFixture f;
        f.driver.stationsMHz = {ScanFixture::AirMHz(2)};
        f.profile.values["EPG/ETS"] = c.ets;
        StationCodes codes;
        ScriptedVps vps;
        vps.connectResult = c.connects;
        CStationIdentifier stations(codes, vps, (f.dir / "CNImark.dat").string());
        CChannelScanner scanner(*f.tuner, f.host, &stations);
        RecordingList list;
        scanner.SetupScan(list);
        EXPECT_EQ(vps.Count("connect"), c.connectCalls) << c.ets;
        // No read happens in any case, because identification either never began or its Begin
        // failed.
        EXPECT_EQ(vps.Count("read"), 0) << c.ets;
        // Without identification, the channel names from the table stay as they were.
        EXPECT_EQ(f.tuner->Name(2), "A2") << c.ets << ": names stay without codes";
        EXPECT_THAT(f.InList(kSourceAir), ElementsAre(2)) << c.ets;
    }
}

}  // namespace
}  // namespace zem::test
