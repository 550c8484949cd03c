/*
 * Tests CSoundMode on a fake driver. It checks what one Apply writes for each decoder type and
 * index, how Next steps through each cycle, and how polled reports select modes. It also covers
 * the clamping of settings and the display texts of the shown codes.
 */
#include "tv/hardware/sound_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/driver/fake_velt_driver.h"
#include "tv/hardware/sound_mode_text.h"

namespace zem {
namespace {

using testing::CFakeVeltDriver;

// What one Apply() of an index does for a decoder type.
struct ApplyCase {
    int soundType;
    int index;
    std::vector<int> writes;  // VELT_SetTVSoundMode arguments in order
    int delays;               // VELT_Delay(10) calls between them
    bool separation;          // VELT_SetSoundSeparationValue(0) first
    // The shown-mode code after Apply.
    int shown;
    // Apply can move the index, e.g. type 2 index 0 ends at 2.
    int indexAfter;
};

TEST(SoundModeTest, ApplyIssuesTheModeWritesOfEachIndex) {
    // Type 0 always writes 2, waits 10, writes 5 and shows mono. Type 3 index 0 writes separation
    // 0 before mode 2. Type 2 indexes 0 and 2 both write 1 and show SAP.
    const ApplyCase cases[] = {
        {0, 0, {2, 5}, 1, false, kShownMono, 0}, {1, 0, {2}, 0, false, kShownStereoDbx, 0},
        {1, 1, {2, 5}, 1, false, kShownMono, 1}, {1, 2, {1}, 0, false, kShownSap, 2},
        {2, 0, {1}, 0, false, kShownSap, 2},     {2, 1, {5}, 0, false, kShownMain, 1},
        {2, 2, {1}, 0, false, kShownSap, 2},     {3, 0, {2}, 0, true, kShownStereo, 0},
        {3, 1, {5}, 0, false, kShownMono, 1},    {3, 2, {1}, 0, false, kShownDualA, 2},
        {3, 3, {7}, 0, false, kShownDualB, 3},   {4, 0, {2}, 0, false, kShownStereo, 0},
        {4, 1, {2, 5}, 1, false, kShownMono, 1}, {4, 2, {1}, 0, false, kShownDualA, 2},
        {4, 3, {7}, 0, false, kShownDualB, 3},   {4, 4, {6}, 0, false, kShownFmMono, 4},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.soundType) + " index " + std::to_string(c.index));
        CFakeVeltDriver driver;
        CSoundMode mode(driver, c.soundType, c.index, false);
        mode.Apply();
        EXPECT_EQ(driver.m_tvSoundModes, c.writes);
        EXPECT_EQ(driver.m_delays, std::vector<int>(static_cast<size_t>(c.delays), 10));
        EXPECT_EQ(driver.m_separationValues, c.separation ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(mode.Shown(), c.shown);
        EXPECT_EQ(mode.Index(), c.indexAfter);
    }
}

TEST(SoundModeTest, StereoCarrierWinsForTypeTwo) {
    CFakeVeltDriver driver;
    // With a stereo carrier, type 2 writes no mode, shows stereo and resets the index to 0.
    driver.m_tvStereo = 1;
    CSoundMode mode(driver, 2, 1, false);
    mode.Apply();
    EXPECT_TRUE(driver.m_tvSoundModes.empty());
    EXPECT_EQ(mode.Shown(), kShownStereo);
    EXPECT_EQ(mode.Index(), 0);
}

// Re-selecting the mode after a channel change must keep the language the user chose.
TEST(SoundModeTest, TypeTwoKeepsTheChosenLanguageAcrossChannelChanges) {
    CFakeVeltDriver driver;
    // Index 0 becomes 2 (SAP) on Apply. Next goes to 1 (MAIN) and repeated Applies keep it, then
    // Next returns to 2.
    CSoundMode mode(driver, 2, 0, false);
    mode.Apply();
    EXPECT_EQ(mode.Shown(), kShownSap);
    mode.Next();
    EXPECT_EQ(mode.Shown(), kShownMain);
    mode.Apply();
    mode.Apply();
    EXPECT_EQ(mode.Shown(), kShownMain);
    mode.Next();
    EXPECT_EQ(mode.Shown(), kShownSap);
    mode.Apply();
    EXPECT_EQ(mode.Shown(), kShownSap);
}

// Index after each "Audio Switch" press.
struct CycleCase {
    int soundType;
    bool polling;
    uint8_t reported;  // decoder report polled before the presses (0: none)
    int start;
    std::vector<int> indexes;
};

TEST(SoundModeTest, NextFollowsTheCycleOfEachType) {
    const CycleCase cases[] = {
        {0, false, 0, 0, {0, 0}},
        {1, false, 0, 0, {1, 2, 0, 1}},
        {2, false, 0, 0, {2, 1, 2}},
        {3, false, 0, 0, {1, 2, 3, 0}},
        {4, false, 0, 0, {1, 2, 3, 4, 0}},
        // Polling decoders toggle within the modes the received sound allows.
        {3, true, 5, 1, {1, 1}},        // mono: always index 1
        {3, true, 2, 0, {1, 0, 1}},     // stereo: 0 <-> 1
        {3, true, 1, 2, {3, 2, 3}},     // second language: 2 <-> 3
        {4, true, 5, 1, {0, 4, 0}},     // mono: 0 <-> 4
        {4, true, 2, 0, {1, 4, 0, 1}},  // stereo: 0 -> 1 -> 4 -> 0
        {4, true, 1, 2, {3, 4, 2, 3}},  // second language: 2 -> 3 -> 4 -> 2
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.soundType) + " reported " + std::to_string(c.reported));
        CFakeVeltDriver driver;
        CSoundMode mode(driver, c.soundType, c.start, c.polling);
        // A report is polled first, and the start index is the one that report selects. Next then
        // cycles only within the modes it allows.
        if (c.reported != 0) {
            driver.m_tvSoundMode = {c.reported};
            ASSERT_TRUE(mode.Poll());
            ASSERT_EQ(mode.Index(), c.start);
        }
        std::vector<int> seen;
        for (size_t i = 0; i < c.indexes.size(); ++i) {
            mode.Next();
            seen.push_back(mode.Index());
        }
        EXPECT_EQ(seen, c.indexes);
    }
}

// From index 0, the presses go to 1, 2 and 0, which read MONO, SAP and STEREO-DBX.
TEST(SoundModeTest, TypeOnePressesShowMonoSapStereoDbx) {
    CFakeVeltDriver driver;
    CSoundMode mode(driver, 1, 0, false);
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) {
        mode.Next();
        texts.push_back(SoundModeText(mode.Shown(), mode.SoundType(), false));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"MONO", "SAP", "STEREO-DBX"}));
}

TEST(SoundModeTest, OutOfRangeSettingsAreClamped) {
    struct Case {
        int soundType, index, wantType, wantIndex;
    };
    // The type is clamped to 0..4. The index is clamped to 0 and the type's largest index, e.g. 2
    // for type 1, 0 for type 0 and 4 for type 4.
    const Case cases[] = {{-3, 0, 0, 0}, {9, 0, 4, 0}, {1, 7, 1, 2},
                          {3, -1, 3, 0}, {0, 4, 0, 0}, {4, 99, 4, 4}};
    for (const Case& c : cases) {
        CFakeVeltDriver driver;
        CSoundMode mode(driver, c.soundType, c.index, false);
        EXPECT_EQ(mode.SoundType(), c.wantType);
        EXPECT_EQ(mode.Index(), c.wantIndex);
        mode.Next();
        mode.Apply();
        // Next and Apply after clamping keep the index within the largest cycle.
        EXPECT_LE(mode.Index(), 4);
    }
}

TEST(SoundModeTest, PollMapsTheDecoderReport) {
    struct Case {
        uint8_t reported;
        bool changes;
        int detected;
        int shown;  // type 3
    };
    // Reports 1, 2 and 5 are second language, stereo and mono. 0, 3 and 255 stay unknown and write
    // nothing.
    const Case cases[] = {
        {1, true, kDetectedSecondLanguage, kShownDualA},
        {2, true, kDetectedStereo, kShownStereo},
        {5, true, kDetectedMono, kShownMono},
        {0, false, kDetectedUnknown, kShownMono},
        {3, false, kDetectedUnknown, kShownMono},
        {255, false, kDetectedUnknown, kShownMono},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reported));
        CFakeVeltDriver driver;
        driver.m_tvSoundMode = {c.reported};
        CSoundMode mode(driver, 3, 1, true);
        EXPECT_EQ(mode.Poll(), c.changes);
        EXPECT_EQ(mode.Detected(), c.detected);
        EXPECT_EQ(mode.Shown(), c.shown);
        EXPECT_EQ(driver.m_tvSoundModes.empty(), !c.changes);
        // The same report again changes nothing.
        driver.m_tvSoundModes.clear();
        // Polling the same report again returns false and writes no mode.
        EXPECT_FALSE(mode.Poll());
        EXPECT_TRUE(driver.m_tvSoundModes.empty());
    }
}

TEST(SoundModeTest, WithoutPollingDecoderTheDecoderIsNotAsked) {
    for (int type : {0, 1, 3}) {
        CFakeVeltDriver driver;
        driver.m_tvSoundMode = {2};
        // Type 0 reports no polling decoder even when the constructor is given true.
        CSoundMode mode(driver, type, 0, type != 0 ? false : true);  // type 0 never polls
        EXPECT_FALSE(mode.PollingDecoder());
        EXPECT_FALSE(mode.Poll());
        EXPECT_EQ(mode.Detected(), kDetectedUnknown);
    }
}

TEST(SoundModeTextTest, TextsOfTheShownCodes) {
    struct Case {
        int code, soundType;
        bool muted;
        const char* text;
    };
    // Code 0 and unknown codes depend on the type (MONO or TVAUDIO), and mute overrides code 3.
    const Case cases[] = {
        {0, 1, false, "MONO"},   {0, 0, false, "TVAUDIO"}, {1, 1, false, "STEREO-DBX"},
        {2, 1, false, "SAP"},    {3, 3, false, "STEREO"},  {4, 2, false, "MAIN"},
        {5, 2, false, "SUB"},    {6, 3, false, "DUALA"},   {7, 3, false, "DUALB"},
        {8, 4, false, "FMMONO"}, {3, 3, true, "Mute"},     {42, 0, false, "TVAUDIO"},
        {-1, 2, false, "MONO"},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundModeText(c.code, c.soundType, c.muted), c.text) << c.code;
    EXPECT_EQ(ExternalInputTextId(1), IDS_EXT);
    EXPECT_EQ(ExternalInputTextId(2), IDS_SVIDEO);
    EXPECT_EQ(ExternalInputTextId(0), 0u);
}

}  // namespace
}  // namespace zem
