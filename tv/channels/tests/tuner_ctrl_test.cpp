/*
 * These tests drive CTunerCtrl through TunerFixture, whose fake driver logs every call and I2C
 * write. The fixture's fake profile, message boxes, password prompt, host and clock are set before
 * each step and read after it. Topics are loading and its failure messages, muting around tuning,
 * SECAM-DK switching, range checks on channel edits, status bytes, password prompts on locked
 * channels, the periodic lock check, saving, the lock-count check and the destructor. A message
 * box or password prompt is answered before the call that raises it, and a prompt given no answer
 * is treated as cancelled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tv/channels/tests/channel_fixtures.h"

namespace zem::test {
namespace {

using ::testing::ElementsAre;

using TunerWrite = testing::CFakeVeltDriver::I2CWrite;

// Builds the write the fake driver records for a tuning: the tuner device and the two words, for
// comparison against m_i2cWrites.
TunerWrite Write(uint16_t divider, uint16_t band) { return {kTunerDevice, divider, band}; }

// The tuner write as the driver's call log shows it.
std::string LoggedWrite(uint16_t divider, uint16_t band) {
    // The call log prints the tuner device as 194, so expected log lines are spelled the same way.
    return "I2CWriteDWord 194 " + std::to_string(divider) + " " + std::to_string(band);
}

// Exactly four bytes are copied from password, so callers must pass at least four characters. The
// day is left at its default because only daily and always locks are built here.
LockBlock Locked(uint8_t type, const char* password, uint8_t hour = 0, uint8_t minute = 0,
                 uint16_t length = 0) {
    LockBlock l;
    l.type = type;
    l.hour = hour;
    l.minute = minute;
    l.length = length;
    std::memcpy(l.password.data(), password, 4);
    l.locked = 1;
    return l;
}

// Each case starts from a good table and breaks one file, then checks that Load fails with exactly
// one exclamation box naming what is wrong.
TEST(TunerLoad, FailsWithTheMessageForWhatIsMissingOrDamaged) {
    struct Case {
        const char* what;
        std::function<void(TunerFixture&)> breakIt;
        std::string message;
    } cases[] = {
        {"settings file", [](TunerFixture& f) { std::filesystem::remove(f.profile.settingsPath); },
         "Cannot find %s file in the Windows Directory!"},
        {"table", [](TunerFixture& f) { std::filesystem::remove(f.TablePath()); },
         "Cannot find FREQ.tbl file in the Application Directory!"},
        {"damaged table",
         [](TunerFixture& f) {
             WriteFile(f.TablePath(), {0, 0, 0, 0, 1, 2, 3});
         },
         "The FREQ.tbl file in the Application Directory is damaged!"},
    };
    for (const Case& c : cases) {
        TunerFixture f;
        f.WriteTable({MakeBlock({"Testland"})});
        c.breakIt(f);
        auto tuner = f.Make();
        // The answer is queued before Load because Load shows the box while it runs.
        f.messages.Answer(platform::IDOK);
        EXPECT_FALSE(tuner->Load()) << c.what;
        std::string expected = c.message;
        // Load puts the settings path into the first message, so the expected text is filled in
        // the same way.
        if (auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, f.profile.settingsPath);
        ASSERT_EQ(f.messages.Shown().size(), 1u) << c.what;
        EXPECT_EQ(f.messages.Shown()[0].text, expected) << c.what;
        EXPECT_EQ(f.messages.Shown()[0].caption, "Zemtuvo") << c.what;
        EXPECT_EQ(f.messages.Shown()[0].type, platform::MB_OK | platform::MB_ICONEXCLAMATION) << c.what;
    }
}

TEST(TunerLoad, ReadsSourceAndChannelsAndHoldsThemToTheTable) {
    TunerFixture f;
    f.profile.values["TVInfo/ChType"] = "1";
    f.profile.values["TVInfo/ChAir"] = "4";
    f.profile.values["TVInfo/ChCable"] = "200";  // beyond the table: starts on 1
    // Counts of 12 and 30 give highest channels of 11 and 29. A stored cable channel of 200 is
    // beyond 29, so cable starts on 1, while the air channel 4 is kept.
    auto tuner = f.Loaded({"Testland", 12, 30});
    ASSERT_TRUE(tuner);
    EXPECT_TRUE(f.messages.Shown().empty());
    EXPECT_EQ(tuner->Source(), kSourceCable);
    EXPECT_EQ(tuner->CurrentChannel(kSourceAir), 4);
    EXPECT_EQ(tuner->CurrentChannel(kSourceCable), 1);
    EXPECT_EQ(tuner->HighestChannel(kSourceAir), 11);
    EXPECT_EQ(tuner->HighestChannel(kSourceCable), 29);
    EXPECT_EQ(tuner->Groups().CurrentGroup(), kGroupCable);
}

TEST(TunerTune, MutesAroundTheWriteUnlessAlreadyMuted) {
    TunerFixture f;
    auto tuner = f.Loaded();
    tuner->SetCurrentChannel(1);
    tuner->Tune();
    // Tuning while unmuted sets the sound source to 0, writes, and restores the host's unmuted
    // source, which the fixture host reports as 3.
    EXPECT_THAT(f.driver.m_callLog,
                ElementsAre("SetSoundSource 0", LoggedWrite(1660, 0xA0), "SetSoundSource 3"));
    EXPECT_FALSE(tuner->IsMuted());

    f.driver.m_callLog.clear();
    tuner->Mute(true);
    // Already muted, the detune write is not followed by a restore, and the detune words are kept
    // as the current divider and band.
    tuner->Detune();
    EXPECT_THAT(f.driver.m_callLog, ElementsAre("SetSoundSource 0", LoggedWrite(1, 36512)));
    EXPECT_TRUE(tuner->IsMuted());
    EXPECT_EQ(tuner->Divider(), 1);
    EXPECT_EQ(tuner->BandWord(), 36512);
}

TEST(TunerTune, SecamDkCountrySwitchesTheStandardWithTheChannel) {
    TunerFixture f;
    CountryInfo desc{"Testland"};
    desc.flags = kCountrySecamDk;
    auto tuner = f.Loaded(desc);
    tuner->SetSecam(2, true);
    f.host.standard = kStandardPalDk;

    struct Step {
        int channel;
        const char* system;
        int reselects;
    } steps[] = {{3, "<unset>", 0}, {2, "SECAMDK", 1}, {2, "SECAMDK", 1}, {3, "PALDK", 2}, {2, "SECAMDK", 3}};
    for (const Step& s : steps) {
        tuner->SetCurrentChannel(s.channel);
        tuner->Tune();
        EXPECT_EQ(f.profile.Get("TVSystem"), s.system) << s.channel;
        EXPECT_EQ(f.host.reselects, s.reselects) << s.channel;
    }

    // In a country without the SECAM-DK flag, a SECAM channel never changes the standard.
    TunerFixture plain;
    auto other = plain.Loaded();
    other->SetSecam(2, true);
    other->SetCurrentChannel(2);
    other->Tune();
    EXPECT_EQ(plain.host.reselects, 0);
}

TEST(TunerRecords, EditsAreHeldToTheirRangesAndToTheTable) {
    TunerFixture f;
    auto tuner = f.Loaded();
    // Fine tuning is held to -100..100 and names to 25 characters. A remap target must itself be a
    // channel the table holds, and with ten entries that is 0..9.
    tuner->SetFineTune(1, 500);
    EXPECT_EQ(tuner->FineTune(1), 100);
    tuner->SetFineTune(1, -500);
    EXPECT_EQ(tuner->FineTune(1), -100);
    tuner->SetName(1, "A very long channel name of many characters");
    EXPECT_EQ(tuner->Name(1), "A very long channel name ");
    EXPECT_FALSE(tuner->SetRemapTarget(1, 10));  // the table holds 0..9
    EXPECT_TRUE(tuner->SetRemapTarget(1, 9));
    // Numbers outside the table are ignored by the setters, and the getters answer false, 0 or
    // unlocked.
    for (int n : {-1, 10, 150, 255}) {
        tuner->SetInList(n, true);
        tuner->SetFrequency(n, 99.0f);
        tuner->SetLock(n, Locked(kLockAlways, "abcd"));
        EXPECT_FALSE(tuner->IsInList(n));
        EXPECT_EQ(tuner->Frequency(n), 0.0f);
        EXPECT_FALSE(tuner->IsLockedNow(n));
    }
}

TEST(TunerSignal, ReadsTheStatusBytes) {
    TunerFixture f;
    auto tuner = f.Loaded();
    // 0xFB leaves bit 0x04 clear, so the signal counts as present, and only the delayed read logs
    // its 30-millisecond wait.
    f.driver.m_tunerStatus = {0xFB};
    EXPECT_TRUE(tuner->SignalPresent(true));
    EXPECT_THAT(f.driver.m_callLog, ElementsAre("Delay 30"));
    f.driver.m_tunerStatus = {0x04};
    EXPECT_FALSE(tuner->SignalPresent(false));
    EXPECT_TRUE(tuner->DecoderLocked());
    // The decoder counts as locked only when the driver call succeeds and bit 0x40 is set; 0xBF
    // clears that bit.
    f.driver.m_decoderResult = 0;
    EXPECT_FALSE(tuner->DecoderLocked());
    f.driver.m_decoderResult = 1;
    f.driver.m_decoderStatus = {0xBF};
    EXPECT_FALSE(tuner->DecoderLocked());
}

TEST(TunerStandard, ReadsTheKeyOfEachVideoSource) {
    TunerFixture f;
    auto tuner = f.Loaded();
    f.profile.values["TVInfo/ExternSystem"] = "PALBG";
    // Values are read into eight bytes, so seven characters are left and "SECAMDK" gives code 8.
    // Video source 3 has no key and answers 0.
    f.profile.values["TVInfo/S_VideoSystem"] = "SECAMDK-long";  // cut to 7 characters
    EXPECT_EQ(tuner->StandardForVideoSource(0), 1);             // default "NTSC"
    EXPECT_EQ(tuner->StandardForVideoSource(1), 4);
    EXPECT_EQ(tuner->StandardForVideoSource(2), 8);
    EXPECT_EQ(tuner->StandardForVideoSource(3), 0);
}

// Each test gets a loaded tuner. Words gives the words the table yields for an air channel, which
// is what a tuning must write.
class TunerLockTest : public ::testing::Test {
protected:
    TunerFixture f;
    std::unique_ptr<CTunerCtrl> tuner = f.Loaded();
    TunerWords Words(int n) const { return tuner->FreqTable().Convert(kSourceAir, n); }
};

TEST_F(TunerLockTest, SelectingAsksForThePasswordOfALockedChannel) {
    tuner->SetLock(4, Locked(kLockAlways, "aB3#"));
    tuner->SetCurrentChannel(2);
    struct Case {
        const char* what;
        std::optional<std::string> typed;
        bool tuned;
        size_t messages;
    } cases[] = {
        {"right password", "aB3#", true, 0},
        {"longer entry: four characters read", "aB3#xyz", true, 0},
        {"case matters", "ab3#", false, 1},
        {"too short", "aB3", false, 1},
        {"the name copy is not part of the password", "aB3#A4", true, 0},
        {"cancel", std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        tuner->SetCurrentChannel(2);
        tuner->SetPreviousChannel(7);
        const size_t shownBefore = f.messages.Shown().size();
        // A box is answered only in the cases that expect one. Each round restarts from channel 2
        // with previous 7, so a refused select leaves both untouched.
        if (c.messages != 0) f.messages.Answer(platform::IDOK);
        f.driver.m_i2cWrites.clear();
        f.password.answers = {c.typed};
        EXPECT_EQ(tuner->SelectChannel(4), c.tuned) << c.what;
        EXPECT_EQ(tuner->CurrentChannel(), c.tuned ? 4 : 2) << c.what;
        EXPECT_EQ(tuner->PreviousChannel(), c.tuned ? 2 : 7) << c.what;
        EXPECT_EQ(f.driver.m_i2cWrites.size(), c.tuned ? 1u : 0u) << c.what;
        ASSERT_EQ(f.messages.Shown().size() - shownBefore, c.messages) << c.what;
        if (c.messages != 0) {
            const platform::ShownMessageBox& box = f.messages.Shown()[shownBefore];
            EXPECT_EQ(box.text, "You have a wrong password!");
            EXPECT_EQ(box.caption, "Password error");
            EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONWARNING);
        }
        EXPECT_FALSE(tuner->IsPasswordDialogOpen());
    }
    // Six questions, each suspending input before it and resuming it after, make twelve changes.
    EXPECT_EQ(f.host.suspendedChanges, 12);  // set and cleared around every question
}

TEST_F(TunerLockTest, SelectingRefusesNumbersOutsideTheTableAndTunesOthers) {
    // Channel 0 is never selectable, and 10, 11 and 255 lie beyond the highest channel, 9.
    for (int n : {0, 10, 11, 255}) {
        EXPECT_FALSE(tuner->SelectChannel(n)) << n;
    }
    EXPECT_TRUE(f.driver.m_callLog.empty());
    tuner->SetCurrentChannel(3);
    EXPECT_TRUE(tuner->SelectChannel(9));
    EXPECT_EQ(tuner->PreviousChannel(), 3);
    EXPECT_THAT(f.driver.m_i2cWrites, ElementsAre(Write(Words(9).divider, Words(9).band)));
    // Recall goes back to the previous channel, so current and previous swap: from 9 with previous
    // 3 to 3 with previous 9.
    EXPECT_TRUE(tuner->Recall());
    EXPECT_EQ(tuner->CurrentChannel(), 3);
    EXPECT_EQ(tuner->PreviousChannel(), 9);
    EXPECT_TRUE(f.password.asked.empty());
}

TEST_F(TunerLockTest, PeriodicCheckBlocksWhenTheWindowOpensAndRetunesWhenItEnds) {
    tuner->SetLock(3, Locked(kLockDaily, "pass", 12, 0, 60));
    tuner->SetCurrentChannel(3);
    f.now = LocalTime{2024, 3, 10, 1, 11, 59};
    // 11:59 is outside the 12:00 window anyway. The first call only records the channel and
    // source.
    tuner->PeriodicCheck();  // first look: remembered, nothing blocked
    tuner->PeriodicCheck();
    EXPECT_TRUE(f.driver.m_callLog.empty());

    f.now.hour = 12;
    f.now.minute = 0;
    tuner->PeriodicCheck();  // blocked: detuned, password asked, cancelled
    // The cancelled question leaves only the detune write. Enforcement is now on, so the next
    // check does not ask again.
    EXPECT_THAT(f.driver.m_i2cWrites, ElementsAre(Write(1, 36512)));
    EXPECT_THAT(f.password.asked, ElementsAre(3));
    tuner->PeriodicCheck();  // asked once only
    EXPECT_EQ(f.password.asked.size(), 1u);

    f.driver.m_i2cWrites.clear();
    f.now.hour = 13;
    // A 60-minute window from 12:00 ends at 13:00, and the check retunes channel 3 without asking.
    tuner->PeriodicCheck();  // window over: tuned again
    EXPECT_THAT(f.driver.m_i2cWrites, ElementsAre(Write(Words(3).divider, Words(3).band)));

    f.now = LocalTime{2024, 3, 11, 2, 12, 30};
    tuner->PeriodicCheck();  // the next day's window blocks again
    EXPECT_EQ(f.password.asked.size(), 2u);
}

TEST_F(TunerLockTest, PeriodicCheckLeavesAlone) {
    tuner->SetLock(3, Locked(kLockAlways, "pass"));
    tuner->SetCurrentChannel(3);
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"lock check off", [&] { tuner->SetLockCheck(false); }},
        {"external input", [&] { f.host.tunerInput = false; }},
        {"channel just changed", [&] { tuner->SetCurrentChannel(4); }},
    };
    // Each round brings the tuner to the state that would ask at once. It shows channel 3 after
    // channel 5, clears the lock so enforcement drops, then locks again. Only the arranged change
    // then stands between the check and a question.
    for (const Case& c : cases) {
        tuner->SetLockCheck(true);
        f.host.tunerInput = true;
        tuner->SetCurrentChannel(5);
        tuner->PeriodicCheck();
        tuner->SetCurrentChannel(3);
        tuner->PeriodicCheck();  // enforced = locked now on a change of channel
        tuner->SetLock(3, {});
        tuner->PeriodicCheck();  // window "ended": retuned, not enforced
        tuner->SetLock(3, Locked(kLockAlways, "pass"));
        f.password.asked.clear();
        c.arrange();
        tuner->PeriodicCheck();
        EXPECT_TRUE(f.password.asked.empty()) << c.what;
    }
}

TEST(TunerLockRestart, WrappedWindowIsEnforcedAfterARestart) {
    TunerFixture f;
    {
        auto tuner = f.Loaded();
        // The window runs from 23:30 to 00:30. Reloading at 00:10 on Monday falls in its wrapped
        // part, and Save has stored matching lock counts.
        tuner->SetLock(3, Locked(kLockDaily, "pass", 23, 30, 60));
        tuner->SetCurrentChannel(3);
        tuner->Save();
    }
    f.now = LocalTime{2024, 3, 11, 2, 0, 10};
    auto again = f.Loaded();
    ASSERT_TRUE(again->CheckLockCounts());
    EXPECT_TRUE(again->IsLockedNow(3));
    EXPECT_FALSE(again->SelectChannel(3));  // start-up restore asks, cancelled
    EXPECT_THAT(f.password.asked, ElementsAre(3));
}

TEST(TunerSave, WritesKeysGroupsAndTableAndDetunesALockedChannel) {
    TunerFixture f;
    auto tuner = f.Loaded();
    // Air channels 2 and 5 and cable channel 9 are locked, giving counts 2 and 1. The current air
    // channel 2 is locked, so Save ends with the detune write.
    tuner->SetLock(2, Locked(kLockAlways, "abcd"));
    tuner->SetLock(5, Locked(kLockDaily, "abcd", 1, 0, 300));
    tuner->SetSource(kSourceCable);
    tuner->SetLock(9, Locked(kLockAlways, "wxyz"));
    tuner->SetCurrentChannel(9);
    tuner->SetSource(kSourceAir);
    tuner->SetCurrentChannel(2);
    tuner->SetFineTune(4, 17);
    tuner->Save();

    EXPECT_EQ(f.profile.Get("ChType"), "0");
    EXPECT_EQ(f.profile.Get("ChAir"), "2");
    EXPECT_EQ(f.profile.Get("ChCable"), "9");
    EXPECT_EQ(f.profile.Get("LockCountAir"), "2");
    EXPECT_EQ(f.profile.Get("LockCountCable"), "1");
    EXPECT_THAT(f.driver.m_i2cWrites, ElementsAre(Write(1, 36512)));
    EXPECT_FALSE(std::filesystem::exists(f.GroupsPath()));

    auto again = f.Loaded();
    EXPECT_TRUE(again->CheckLockCounts());
    EXPECT_EQ(again->FineTune(4), 17);
    EXPECT_EQ(again->Lock(5).length, 300);
    EXPECT_EQ(again->CurrentChannel(), 2);
}

TEST(TunerLockCount, MismatchWarnsDisablesTuningAndWritesNothingBack) {
    TunerFixture f;
    FreqBlock block = MakeBlock({"Testland"});
    // The table holds one locked air channel while the profile says none, so the check fails.
    block.channels[kSourceAir][3].locked = 1;
    f.WriteTable({block});
    const auto fileBefore = ReadFile(f.TablePath());
    f.profile.values["TVInfo/LockCountAir"] = "0";

    auto tuner = f.Loaded();
    f.messages.Answer(platform::IDOK);
    EXPECT_FALSE(tuner->CheckLockCounts());
    ASSERT_EQ(f.messages.Shown().size(), 1u);
    EXPECT_EQ(f.messages.Shown()[0].text, "Application has been destroyed. Please re-install application!");
    EXPECT_EQ(f.messages.Shown()[0].caption, "Zemtuvo");
    EXPECT_EQ(f.messages.Shown()[0].type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_TRUE(tuner->IsTableDisabled());
    for (int n = 1; n < 10; ++n) EXPECT_EQ(tuner->Frequency(n), 0.0f);

    tuner->SetFineTune(1, 5);
    tuner->Save();
    // A disabled table is not written back and the stored count is kept. The next load therefore
    // sees the same file and fails the same way, rather than finding zeroed frequencies.
    EXPECT_EQ(ReadFile(f.TablePath()), fileBefore);
    EXPECT_EQ(f.profile.Get("LockCountAir"), "0");

    // The next start finds the same mismatch rather than an emptied table.
    f.messages.Answer(platform::IDOK, "Application has been destroyed");
    auto again = f.Loaded();
    EXPECT_NE(again->Frequency(1), 0.0f);
    EXPECT_FALSE(again->CheckLockCounts());
}

TEST(TunerLockCount, CountsChannelsOneToCountMinusOne) {
    TunerFixture f;
    FreqBlock block = MakeBlock({"Testland", 150, 150});
    // Counting starts at 1, so the locked entry 0 is skipped and entry 149, the last of 150, is
    // counted.
    block.channels[kSourceAir][0].locked = 1;  // channel 0 is never a channel
    block.channels[kSourceAir][149].locked = 1;
    f.WriteTable({block});
    f.profile.values["TVInfo/LockCountAir"] = "1";
    auto tuner = f.Loaded();
    EXPECT_TRUE(tuner->CheckLockCounts());
}

TEST(TunerLifetime, FreesTheDriverAndKeepsBuiltInGroupChannels) {
    TunerFixture f;
    {
        auto tuner = f.Loaded();
        tuner->SetCurrentChannel(6);
        tuner->Groups().InsertGroup("Mine", kSourceAir);
        tuner->SetCurrentChannel(8);
        tuner->Save();
        EXPECT_EQ(f.profile.Get("ChAir"), "8");
    }
    EXPECT_EQ(f.driver.m_callLog.back(), "Free");
    // The destructor frees the driver and then writes the group channel memories, replacing the 8
    // Save stored with 6, the air channel held for the built-in group.
    EXPECT_EQ(f.profile.Get("ChAir"), "6");  // the channel last watched in "TV-Air"
}

}  // namespace
}  // namespace zem::test
