// The frame's rules without a window: command-line forms, the sleep time, buffer
// sizes and their cycle, the start position, size limits, the right-click menu and
// the settings read at start.
#include <gtest/gtest.h>

#include <fstream>

#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "tv/app/command_line.h"
#include "tv/app/frame_geometry.h"
#include "tv/app/frame_menu.h"
#include "tv/app/frame_settings.h"
#include "tv/app/sleep_timer.h"

namespace zem::tv {
namespace {

// Switches match by prefix and case-sensitively, so "/Rxyz" still records while "/r" and "/fm /R"
// fall back to TV. After "/FM" the recording switch is looked for from the fifth character, so
// "/FMx/R" records and "/FM  R" does not. "/VC" is not enough for VCR.
TEST(CommandLine, SwitchesAreMatchedOnTheirFirstCharactersCaseSensitively) {
    const std::pair<const char*, EStartMode> cases[] = {
        {"", EStartMode::Tv},
        {"/R", EStartMode::Record},
        {"/Rxyz", EStartMode::Record},
        {"/r", EStartMode::Tv},
        {"/FM", EStartMode::Fm},
        {"/FM /R", EStartMode::FmRecord},
        {"/FM /Rest", EStartMode::FmRecord},
        {"/FM /", EStartMode::Fm},
        {"/FM  R", EStartMode::Fm},
        {"/FMx/R", EStartMode::FmRecord},
        {"/fm /R", EStartMode::Tv},
        {"/VCR", EStartMode::Vcr},
        {"/VC", EStartMode::Tv},
        {"/vcr", EStartMode::Tv},
        {"R", EStartMode::Tv},
    };
    for (const auto& [line, mode] : cases) EXPECT_EQ(ParseCommandLine(line), mode) << '"' << line << '"';
}

// Each prefix of "/FM /R" is parsed from a view with nothing after it. Lengths 0 to 2 give TV, 3
// to 5 give FM, and only the full 6 characters give an FM recording.
TEST(CommandLine, ShortLinesAreNeverReadPastTheirEnd) {
    // Views over exactly the characters given: a read past the end shows under the sanitizer.
    const std::string full = "/FM /R";
    for (size_t n = 0; n <= full.size(); ++n) {
        const std::string exact = full.substr(0, n);
        const EStartMode mode = ParseCommandLine(std::string_view(exact.data(), exact.size()));
        EXPECT_EQ(mode, n == 6 ? EStartMode::FmRecord : n >= 3 ? EStartMode::Fm : EStartMode::Tv) << n;
    }
}

// JoinArguments drops argv[0] and puts one blank between the others; with only the program name it
// gives an empty string. The FM keys default to station -1, no recording time and quality 1 until
// [Scheduler] holds values.
TEST(CommandLine, ArgumentsJoinWithBlanksAndFmKeysHaveDefaults) {
    char prog[] = "Zemtuvo", fm[] = "/FM", r[] = "/R";
    char* argv[] = {prog, fm, r, nullptr};
    EXPECT_EQ(JoinArguments(3, argv), "/FM /R");
    EXPECT_EQ(JoinArguments(1, argv), "");

    // Private settings folders, so the defaults read before the writes come from no real settings
    // file.
    zem::testing::PrivateSuiteDirs dirs;
    FmStartKeys keys = ReadFmStartKeys();
    EXPECT_EQ(keys.station, -1);
    EXPECT_EQ(keys.recordSeconds, 0);
    EXPECT_EQ(keys.quality, 1);
    WriteInt("Scheduler", "FMStation", 4);
    WriteInt("Scheduler", "FMRecTime", 90);
    WriteInt("Scheduler", "FMRecQuality", 2);
    keys = ReadFmStartKeys();
    EXPECT_EQ(keys.station, 4);
    EXPECT_EQ(keys.recordSeconds, 90);
    EXPECT_EQ(keys.quality, 2);
}

// The 60 s sleep time starts at 0xFFFF0000, so every later tick crosses the wrap. A check at 59
// 950 ms is still in second 59; the next check at 61 400 ms is past 60 s and closes at once, as a
// check after a long stall does.
TEST(SleepTimer, ClosesOnceTheSleepTimeIsReachedEvenByALateTick) {
    struct Case {
        const char* name;
        std::vector<uint32_t> ticks;  // ms since start, checked in order
        size_t closesAt;              // index of the closing check; npos: never
    };
    constexpr size_t never = static_cast<size_t>(-1);
    const Case cases[] = {
        {"on time", {59'900, 60'000, 60'100}, 1},
        {"late tick skips the exact second", {59'950, 61'400}, 1},
        {"long stall", {10'000, 300'000}, 1},
        {"not yet", {0, 30'000, 59'999}, never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSleepTimer timer;
        const uint32_t start = 0xFFFF'0000u;  // across the tick count's wrap
        timer.Start(60, start);
        size_t closed = never;
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            // Only the first Close is recorded; the timer turns itself off after firing in any
            // case.
            if (timer.Check(start + c.ticks[i], false) == CSleepTimer::Action::Close && closed == never)
                closed = i;
        }
        EXPECT_EQ(closed, c.closesAt);
    }
}

// Cancelled drops the sleep time for good. Extend adds to a running time, so 60 + 10 closes at 70
// s and not at 65 s. Clear and a negative start leave the timer off, and Extend cannot turn it on.
TEST(SleepTimer, SuspendedInputDropsTheSleepTimeAndClicksClearIt) {
    CSleepTimer timer;
    timer.Start(60, 0);
    EXPECT_EQ(timer.Check(60'000, true), CSleepTimer::Action::Cancelled);
    EXPECT_FALSE(timer.Active());
    EXPECT_EQ(timer.Check(120'000, false), CSleepTimer::Action::None);

    timer.Start(60, 0);
    timer.Extend(10);
    EXPECT_EQ(timer.Check(65'000, false), CSleepTimer::Action::None);
    EXPECT_EQ(timer.Check(70'000, false), CSleepTimer::Action::Close);

    timer.Start(60, 0);
    timer.Clear();
    EXPECT_EQ(timer.Check(60'000, false), CSleepTimer::Action::None);
    timer.Extend(10);  // no sleep time set: stays off
    EXPECT_FALSE(timer.Active());
    timer.Start(-5, 0);
    EXPECT_FALSE(timer.Active());
}

// The index picks a size from the standard's list. For standard 4 an index of 99 clamps to the
// largest size, 720 x 576, and -3 clamps to the smallest, 176 x 144.
TEST(FrameGeometry, BufferSizesFollowTheStandardsLineCount) {
    EXPECT_EQ(VideoBufferSize(1, 2), (Size{320, 240}));
    EXPECT_EQ(VideoBufferSize(7, 5), (Size{720, 480}));
    EXPECT_EQ(VideoBufferSize(4, 2), (Size{352, 288}));
    EXPECT_EQ(VideoBufferSize(9, 1), (Size{240, 176}));
    EXPECT_EQ(VideoBufferSize(4, 99), (Size{720, 576})) << "index clamped";
    EXPECT_EQ(VideoBufferSize(4, -3), (Size{176, 144}));
}

// Framed windows step 1, 2, 4, 5 and from 5 back to 1, skipping 3, and any out-of-range index goes
// to 1. Frameless windows step through 0 to 5 and wrap to 0, with out-of-range indexes going to 0.
TEST(FrameGeometry, TheSizeCycleSkipsThreeFramedAndWrapsFrameless) {
    const int framed[][2] = {{1, 2}, {2, 4}, {3, 4}, {4, 5}, {5, 1}, {0, 1}, {-1, 1}, {42, 1}};
    for (const auto& [from, to] : framed) EXPECT_EQ(NextBufferIndex(from, true), to) << from;
    const int frameless[][2] = {{0, 1}, {2, 3}, {3, 4}, {5, 0}, {-1, 0}, {42, 0}};
    for (const auto& [from, to] : frameless) EXPECT_EQ(NextBufferIndex(from, false), to) << from;
}

// A saved position is kept while part of the 397 x 350 client lies on the 1024 x 768 screen: x
// from -396 to 1023 and y up to 767. x 1024 or -397, or y 900 or -350, resets to 0,0. KeepOnScreen
// resets {-81, -1} but keeps {-80, 5}.
TEST(FrameGeometry, StartPositionOffTheScreenIsReset) {
    const Size screen{1024, 768};
    const Size client{397, 350};
    const std::pair<Point, Point> cases[] = {
        {{50, 50}, {50, 50}}, {{1500, 40}, {0, 0}},     {{1024, 40}, {0, 0}}, {{40, 900}, {0, 0}},
        {{-397, 40}, {0, 0}}, {{-396, 40}, {-396, 40}}, {{40, -350}, {0, 0}}, {{1023, 767}, {1023, 767}},
    };
    for (const auto& [saved, expected] : cases)
        EXPECT_EQ(StartPosition(saved, client, screen), expected) << saved.x << ',' << saved.y;
    EXPECT_EQ(KeepOnScreen({-81, -1}), (Point{0, 0}));
    EXPECT_EQ(KeepOnScreen({-80, 5}), (Point{-80, 5}));
}

// VCR and review panel modes pin both limits to the buffer, and time shift takes the client as its
// minimum. A non-overlay colour format fixes the TV maximum to the client. Format 2 gets a 277 x
// 208 minimum and no maximum (an empty size), unless the framed size of buffer index 2 exceeds the
// screen; then that 397 x 350 size becomes the maximum. With no panel the client's 900 x 700 is
// the maximum.
TEST(FrameGeometry, SizeLimitsPerPanelModeAndColourFormat) {
    SizeLimitInput in;
    in.standard = 4;
    in.client = {500, 400};
    in.buffer = {352, 288};
    in.screen = {1024, 768};
    auto limits = [&](int mode, int format, bool framed) {
        in.panelMode = mode;
        in.colorFormat = format;
        in.framed = framed;
        return ComputeSizeLimits(in);
    };
    for (int mode : {kPanelVcrTuner, kPanelVcrExternal, kPanelIRecordReview}) {
        const SizeLimits l = limits(mode, 2, true);
        EXPECT_EQ(l.minimum, in.buffer);
        EXPECT_EQ(l.maximum, in.buffer);
    }
    EXPECT_EQ(limits(kPanelTimeShift, 2, true).minimum, in.client);
    EXPECT_EQ(limits(kPanelTvTuner, 1, true).maximum, in.client) << "not overlay: fixed";
    EXPECT_EQ(limits(kPanelTvTuner, 2, true).minimum, (Size{277, 208}));
    EXPECT_EQ(limits(kPanelTvTuner, 2, true).maximum, (Size{}));
    EXPECT_EQ(limits(kPanelFm, 1, false).minimum, (Size{160, 120}));
    in.screen = {320, 240};  // buffer index 2 framed (397 x 350) is larger than the screen
    EXPECT_EQ(limits(kPanelTvTuner, 2, true).maximum, (Size{397, 350}));
    in.panelExists = false;
    in.client = {900, 700};
    EXPECT_EQ(limits(kPanelTvTuner, 2, true).maximum, (Size{900, 700}));
}

// Entries are the sizes of indexes 1, 2, 4 and 5, as in the framed cycle. For standard 4 with
// index 2 the second entry, 352 x 288, is checked. For standard 1 with index 5 the fourth entry is
// checked, and the third entry's command maps back to index 4. Support 1 appends an empty-text
// separator and iEPG, whose command maps to no size (-1).
TEST(FrameMenu, BufferEntriesAndTheIepgEntryPerSettings) {
    const std::vector<std::string> pal = {"240 x 176", "352 x 288", "704 x 576", "720 x 576"};
    for (const int support : {0, 1}) {
        SCOPED_TRACE(support);
        const auto items = BuildFrameMenu({4, 2, support});
        std::vector<std::string> texts = pal;
        if (support != 0) texts.insert(texts.end(), {"", "iEPG"});
        ASSERT_EQ(items.size(), texts.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].text, texts[i]);
            EXPECT_EQ(items[i].checked, i == 1) << i;
        }
    }
    const auto ntsc = BuildFrameMenu({1, 5, 0});
    EXPECT_EQ(ntsc[0].text, "240 x 180");
    EXPECT_EQ(ntsc[3].text, "720 x 480");
    EXPECT_TRUE(ntsc[3].checked);
    EXPECT_EQ(SizeIndexOfCommand(ntsc[2].id), 4);
    EXPECT_EQ(SizeIndexOfCommand(kCmdIepg), -1);
}

// Out-of-range values fall back. VideoBuffer 17 and ColorFormat -4 become 2, and a negative buffer
// width gives an empty buffer. The edges 99999 and 12 give the default 365 x 302 client.
// VIDEO_SOURCE 7, AudioSwitch 99 and SoundType -3 become 0, volume 400 becomes 32, and a negative
// sleep time becomes 0.
TEST(FrameSettings, OutOfRangeValuesAreBroughtIntoRange) {
    zem::testing::PrivateSuiteDirs dirs;
    std::ofstream(dirs.config() + "/Zemtuvo.ini")
        << "[MAINFRM_INFO]\nVideoBuffer=17\nColorFormat=-4\nBUFFER_WIDTH=-352\nBUFFER_HEIGHT=288\n"
           "MainFrmPos_right=99999\nMainFrmPos_bottom=12\n"
           "[HW_INFO]\nVIDEO_SOURCE=7\nAudioSwitch=99\nVOLUME_NUMBER=400\n"
           "[PRODUCTINFO]\nSoundType=-3\n[APPLICATION_INFO]\nSleepTime=-20\n";
    const CFrameSettings s = LoadFrameSettings();
    EXPECT_EQ(s.m_nVideoBuffer, 2);
    EXPECT_EQ(s.m_nColorFormat, 2);
    EXPECT_EQ(s.m_buffer, (Size{}));
    EXPECT_EQ(s.m_client, (Size{365, 302}));
    EXPECT_EQ(s.m_nVideoSource, 0);
    EXPECT_EQ(s.m_nSoundType, 0);
    EXPECT_EQ(s.m_nAudioSwitch, 0);
    EXPECT_EQ(s.m_nVolumeStep, 32);
    EXPECT_EQ(s.m_nSleepTime, 0);

    // In-range values are kept, the left edge of -20 included. The client size is read as
    // MainFrmPos_right by MainFrmPos_bottom, not as the difference of the edges.
    std::ofstream(dirs.config() + "/Zemtuvo.ini")
        << "[MAINFRM_INFO]\nVideoBuffer=4\nColorFormat=3\nBUFFER_WIDTH=704\nBUFFER_HEIGHT=576\n"
           "MainFrmPos_left=-20\nMainFrmPos_top=10\nMainFrmPos_right=749\nMainFrmPos_bottom=638\n"
           "[HW_INFO]\nVIDEO_SOURCE=2\nAudioSwitch=3\n[PRODUCTINFO]\nSoundType=4\n";
    const CFrameSettings t = LoadFrameSettings();
    EXPECT_EQ(t.m_nVideoBuffer, 4);
    EXPECT_EQ(t.m_nColorFormat, 3);
    EXPECT_EQ(t.m_buffer, (Size{704, 576}));
    EXPECT_EQ(t.m_position, (Point{-20, 10}));
    EXPECT_EQ(t.m_client, (Size{749, 638}));
    EXPECT_EQ(t.m_nVideoSource, 2);
    EXPECT_EQ(t.m_nAudioSwitch, 3);
}

}  // namespace
}  // namespace zem::tv
