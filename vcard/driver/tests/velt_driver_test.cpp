/*
 * Exercises the driver library's C functions against the virtual card from end to end: a card
 * marked absent, tuning and fine-tune tolerance, TV and FM sound, remote keys queued by a separate
 * tool process, state shared with a forked process, and a model file that overrides the built-in
 * stations. Every test runs with the country set to Taiwan(NTSC) and in its own settings folders.
 * VELT_Free around each test makes the next call open the card anew, so the card picks up that
 * test's environment and files. Several tests skip VELT_HWInit and rely on the card opening on
 * first use.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "common/driver/velt.h"
#include "common/testing/temp_dir.h"
#include "vcard/state/card_state.h"
#include "vcard/state/heard_now.h"

namespace {

// ZEM_BIN_DIR, when set and non-empty, overrides the build-time folder where the velt-remote tool
// is looked for.
std::string BinDir() {
    if (const char* bin = std::getenv("ZEM_BIN_DIR"); bin != nullptr && *bin != '\0') return bin;
    return ZEM_TEST_BIN_DIR;
}

// Each test opens the card afresh in private settings and runtime folders.
class VeltDriver : public ::testing::Test {
protected:
    void SetUp() override { VELT_Free(); }
    void TearDown() override { VELT_Free(); }

    // Tunes a picture carrier the way the channel tables do, plus fine tune.
    static void Tune(double mhz, double ifMHz, uint16_t band, int fineSteps = 0) {
        // The divider is the picture carrier plus the intermediate frequency in 1/16 MHz steps,
        // truncated, plus the fine steps: 181.25 + 45.75 = 227 MHz gives 227 × 16 = 3632.
        VELT_I2CWriteDWord(0xC2, static_cast<uint16_t>(static_cast<int>((mhz + ifMHz) * 16) + fineSteps),
                           band);
    }
    static uint8_t TunerStatus() {
        uint8_t status = 0xFF;
        VELT_GetTVTunerStatusByte(0, &status);
        return status;
    }
    static bool DecoderLocked() {
        uint8_t status = 0;
        // False when there is no card, since the call then returns 0 and leaves the status unset.
        return VELT_GetDecoderStatusByte(0, &status) != 0 && (status & 0x40) != 0;
    }

    zem::testing::PrivateSuiteDirs m_dirs;
    zem::testing::ScopedEnv m_country{"ZEMTUVO_VCARD_COUNTRY", "Taiwan(NTSC)"};
};

TEST_F(VeltDriver, NoCardWhenMarkedAbsent) {
    zem::testing::ScopedEnv absent("ZEMTUVO_VCARD", "absent");
    EXPECT_EQ(VELT_HWInit(), 0);
    // With no card, the status reports the no-carrier bit.
    EXPECT_EQ(TunerStatus() & 0x04, 0x04);
    uint8_t status = 0;
    EXPECT_EQ(VELT_GetDecoderStatusByte(0, &status), 0);
    EXPECT_EQ(VELT_GetRemoteData(), 0);
}

TEST_F(VeltDriver, TunerSignalOnOffChannelAndWithFineTuneError) {
    ASSERT_NE(VELT_HWInit(), 0);
    struct Case {
        double mhz;
        uint16_t band;
        int fine;
        bool carrier;
        bool locked;
    };
    // Fine-step errors are judged against kLockSteps 2 and kCarrierSteps 4. An error of 2 still
    // locks, 3 only shows a carrier, and 6 is beyond both. The band word must be the one for the
    // carrier's band: 0x8E90 from 160 MHz, 0x8E30 for UHF.
    const Case cases[] = {
        {181.25, 0x8E90, 0, true, true},    // channel 8
        {181.25, 0x8E90, 2, true, true},    // small fine-tune error still locks
        {181.25, 0x8E90, -3, true, false},  // carrier seen, picture lost
        {181.25, 0x8E90, 6, false, false},  // tuned away
        {175.25, 0x8E90, 0, false, false},  // channel 7: nobody transmits
        {181.25, 0x8E30, 0, false, false},  // wrong band word
        {591.25, 0x8E30, 0, true, true},    // UHF 34
    };
    for (const Case& c : cases) {
        Tune(c.mhz, 45.75, c.band, c.fine);
        EXPECT_EQ((TunerStatus() & 0x04) == 0, c.carrier) << c.mhz << " fine " << c.fine;
        EXPECT_EQ(DecoderLocked(), c.locked) << c.mhz << " fine " << c.fine;
    }
    // The last tune in the loop (UHF 34) is locked, so a write ignored for another device must
    // leave it locked.
    VELT_I2CWriteDWord(0xC0, 1, 2);  // not the tuner: ignored
    EXPECT_TRUE(DecoderLocked());
}

TEST_F(VeltDriver, SoundModePerStation) {
    struct Case {
        double mhz;
        uint8_t mode;
        int stereo;
    };
    // Mode 2 is stereo, 1 is second language and 5 is mono. The card also reports mono when
    // nothing is received.
    const Case cases[] = {{181.25, 2, 1}, {187.25, 1, 0}, {199.25, 5, 0}, {193.25, 5, 0}};
    for (const Case& c : cases) {
        Tune(c.mhz, 45.75, 0x8E90);
        EXPECT_EQ(VELT_GetTVSoundMode(), c.mode) << c.mhz;
        EXPECT_EQ(VELT_IsTVStereo(), c.stereo) << c.mhz;
    }
}

TEST_F(VeltDriver, FmReceiver) {
    // This call does nothing in the driver; the card opens on the first tuning call.
    VELT_FMInitial();
    struct Case {
        int tenths, extra;
        uint8_t level;
        int tuned, stereo;
    };
    // 98.0 MHz plus the 50 kHz flag is 98050 kHz, right on the carrier (level 0). 98.1 MHz is 50
    // kHz off (level 1) and still tuned. 98.2 MHz is 150 kHz off and hears nothing.
    const Case cases[] = {{980, 1, 0, 1, 1},
                          {981, 0, 1, 1, 1},
                          {982, 0, 0xFF, 0, 0},
                          {917, 0, 0, 1, 0},
                          {-5, 0, 0, 1, 0} /* refused: stays on 91.7 */};
    for (const Case& c : cases) {
        VELT_SetFMTuning(0, c.tenths, c.extra);
        EXPECT_EQ(VELT_FMStereoLevel(), c.level) << c.tenths;
        EXPECT_EQ(VELT_IsFMTuned(), c.tuned) << c.tenths;
        EXPECT_EQ(VELT_IsFMStereo(), c.stereo) << c.tenths;
    }
}

TEST_F(VeltDriver, RemoteKeysPressedByTheToolInAnotherProcess) {
    ASSERT_NE(VELT_HWInit(), 0);
    EXPECT_EQ(VELT_IsRemoteDataReady(), 0);
    const std::string tool = BinDir() + "/velt-remote";
    // The tool queues key presses in the card's shared state from a separate process. An unknown
    // key name makes the tool fail.
    ASSERT_EQ(std::system((tool + " ch-up 42 --hold 2 vol-up").c_str()), 0);
    EXPECT_NE(std::system((tool + " no-such-key 2>/dev/null").c_str()), 0);
    // Sets bit 0 of the receiver flags in the first mode; the test expects to read that bit back.
    VELT_SetRemoteFlag(VELT_GetRemoteFlag(0) | 1, 0);
    EXPECT_EQ(VELT_GetRemoteFlag(0) & 1, 1);
    EXPECT_EQ(VELT_IsRemoteDataReady(), 1);
    // Codes come out in the order they were pressed, one per call.
    EXPECT_EQ(VELT_GetRemoteData(), 195);
    EXPECT_EQ(VELT_GetRemoteData(), 42);
    EXPECT_EQ(VELT_GetRemoteData(), 250);
    EXPECT_EQ(VELT_GetRemoteData(), 250);
    EXPECT_EQ(VELT_GetRemoteData(), 0);  // no key: bit 1 clear

    // The second receiver mode delivers raw values; a key that remote lacks is dropped.
    ASSERT_EQ(std::system((tool + " ch-up play power").c_str()), 0);
    VELT_SetRemoteFlag(0, 1);
    // The mask ignores bit 6 of the raw value. The play key, which this remote lacks, yields 0
    // even though it is still taken from the queue.
    EXPECT_EQ(VELT_GetRemoteData() & 0xBF, 143);
    EXPECT_EQ(VELT_GetRemoteData(), 0);
    EXPECT_EQ(VELT_GetRemoteData() & 0xBF, 167);
}

TEST_F(VeltDriver, OtherProcessesSeeWhatIsHeard) {
    // The child writes the card state and exits. The parent then reads that state directly, so the
    // state must outlive the process that wrote it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        VELT_HWInit();
        Tune(187.25, 45.75, 0x8E90);
        VELT_SetSoundSource(3);
        VELT_SetFMTuning(0, 953, 0);
        VELT_Free();
        // _exit keeps the child from running the test framework's teardown and the static
        // destructors it inherited.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto state = zem::vcard::CCardState::Open();
    ASSERT_TRUE(state);
    const auto model = zem::vcard::CBroadcastModel::Load();
    zem::vcard::CCardSnapshot snap = state->Read();
    EXPECT_EQ(snap.m_tunedKHz, 187250u);
    EXPECT_EQ(snap.m_country, "Taiwan(NTSC)");
    auto heard = zem::vcard::WhatIsHeard(snap, model);
    EXPECT_EQ(heard.m_source, zem::vcard::EHeardSource::TV);
    ASSERT_NE(heard.m_tv, nullptr);
    EXPECT_EQ(heard.m_tv->m_name, "Island Public TV");

    // This call opens a card in the parent process. Switching to source 1 must make the FM station
    // the child tuned at 95.3 MHz the one heard.
    VELT_SetSoundSource(1);
    heard = zem::vcard::WhatIsHeard(state->Read(), model);
    EXPECT_EQ(heard.m_source, zem::vcard::EHeardSource::FM);
    ASSERT_NE(heard.m_fm, nullptr);
    EXPECT_EQ(heard.m_fm->m_name, "Bay FM Pop");
}

TEST_F(VeltDriver, ModelFileReplacesTheBuiltInStations) {
    // The file is written before VELT_HWInit because the model file is read when the card opens.
    std::ofstream(m_dirs.config() + "/broadcast.txt") << "country|Taiwan(NTSC)\n"
                                                         "tv|7|175.25|Replacement|0|1|stereo\n";
    ASSERT_NE(VELT_HWInit(), 0);
    Tune(175.25, 45.75, 0x8E90);
    EXPECT_TRUE(DecoderLocked());
    EXPECT_EQ(VELT_GetTVSoundMode(), 2);
    // Channel 8 exists only in the built-in model, so the replacement model no longer receives it.
    Tune(181.25, 45.75, 0x8E90);
    EXPECT_FALSE(DecoderLocked());
}

}  // namespace
