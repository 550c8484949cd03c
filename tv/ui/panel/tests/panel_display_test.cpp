/*
 * Composes the panel's display with ComposeDisplay and checks the texts and images placed in its
 * numbered rectangles. The layouts covered are the TV tuner, VCR, time-shift, review and FM faces,
 * plus the volume bar. DisplayTest's helpers recompose on every query, so each check sees the
 * panel, hooks and fake host as they stand at that moment rather than a stale snapshot.
 */
#include "tv/ui/panel/panel_display.h"

#include "common/skin/skin_ids.h"
#include "tv/ui/panel/tests/panel_fixture.h"

namespace tv::ui::testing {
namespace {

class DisplayTest : public PanelTest {
protected:
    PanelDisplay display;
    std::string In(int rect) {
        ComposeDisplay(*panel, display);
        const DisplayText* t = display.TextIn(rect);
        return t ? t->text : "<none>";
    }
    // True when any composed image carries this skin id; the whole image list is scanned after a
    // fresh compose.
    bool HasImage(unsigned id) {
        ComposeDisplay(*panel, display);
        for (const DisplayImage& i : display.images)
            if (i.imageId == id) return true;
        return false;
    }
};

TEST_F(DisplayTest, TvGroupShowsGroupSoundClockChannelAndName) {
    Make();
    panel->SetClock(7, 5, 9);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int rect;
        std::string text;
    };
    // Each arrange runs after the loop has reset the source, the mute and the entry. The clock set
    // once above reads "07:05:09" here, zero-padded, where the FM face further down shows "
    // 7:05:09". A typed digit replaces the channel number, right-aligned in three places.
    const Case cases[] = {
        {"group", [] {}, 1, "TV-Air"},
        {"composite", [&] { host.source = 1; }, 1, "EXT."},
        {"S-Video", [&] { host.source = 2; }, 1, "S-Video"},
        {"sound mode", [] {}, 2, "STEREO"},
        {"muted", [&] { host.muted = true; }, 2, "Mute"},
        {"clock", [] {}, 4, "07:05:09"},
        {"channel", [] {}, 3, "  3"},
        {"typed", [&] { panel->TvDigit(1); }, 3, "  1"},
        {"refused",
         [&] {
             // Host 99 is refused, so TuneChannel(99) returns false and the channel rectangle
             // shows nothing. The refused set is not reset, but later cases type nothing.
             host.refused = {99};
             panel->TvDigit(9);
             panel->TvDigit(9);
         },
         3, "<none>"},
        {"name", [] {}, 5, "Station 3"},
        {"no number on an external input", [&] { host.source = 1; }, 3, "<none>"},
        {"no name on an external input", [&] { host.source = 1; }, 5, "<none>"},
        {"a user group", [&] { host.group = 1; }, 1, "Group 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only these three are reset per case. StopEntry drops a typed number left by an earlier
        // case, so "channel" and "name" see channel 3 again.
        host.source = 0;
        host.muted = false;
        panel->StopEntry();
        c.arrange();
        EXPECT_EQ(In(c.rect), c.text);
    }
}

// countDown is read when the panel is created, so each setting needs a new panel. With 61 s of a
// 3600 s limit, counting down shows 3600 - 61 = 3539 s = 00:58:59 and counting up shows 00:01:01.
TEST_F(DisplayTest, VcrShowsTheRecordTimeEitherWayAndPause) {
    PanelSettings settings;
    settings.fmLayout = true;
    for (bool countDown : {true, false}) {
        settings.countDown = countDown;
        panel = std::make_unique<CControlPanel>(PanelServices{clock, boxes, host});
        ASSERT_TRUE(panel->Create(&window, settings));
        panel->LayOut(kModeVcrTuner);
        panel->SetRecordTimes(61, 3600);
        EXPECT_EQ(In(4), countDown ? "00:58:59" : "00:01:01");
    }
    bool paused = true;
    panel->Hooks().recordPaused = [&] { return paused; };
    EXPECT_EQ(In(4), "Pause...");
    // 4000 s is past the 3600 s limit; the paused hook still wins while it returns true.
    panel->SetRecordTimes(4000, 3600);
    paused = false;
    settings.countDown = true;
    // The loop ended with countDown false, so a new panel is needed to check the count-down clamp.
    panel = std::make_unique<CControlPanel>(PanelServices{clock, boxes, host});
    ASSERT_TRUE(panel->Create(&window, settings));
    panel->LayOut(kModeVcrTuner);
    panel->SetRecordTimes(4000, 3600);
    EXPECT_EQ(In(4), "00:00:00") << "past the limit counts as 0";
}

TEST_F(DisplayTest, TimeShiftAndReviewModes) {
    Make();
    bool recording = false;
    panel->Hooks().recording = [&] { return recording; };
    panel->LayOut(kModeTimeShift);
    // A negative offset shows as zero rather than a signed time.
    panel->SetTimeShiftTime(-5);
    EXPECT_EQ(In(4), "00:00:00");
    EXPECT_TRUE(HasImage(zem::skin::kTimeShiftMark));
    // The recording hook is read at compose time: the record mark replaces the time-shift mark
    // without another LayOut.
    recording = true;
    EXPECT_TRUE(HasImage(zem::skin::kRecordMark));
    EXPECT_FALSE(HasImage(zem::skin::kTimeShiftMark));

    panel->LayOut(kModeReview);
    // 3725 s = 1 h 2 min 5 s, which gives "01:02:05"; 60 and 1 give "00:01:00" and "00:00:01".
    panel->SetReviewTimes(3725, 60, 1);
    ComposeDisplay(*panel, display);
    std::vector<std::string> times;
    // The review times share the column at x 45, so filtering on it collects them in display
    // order.
    for (const DisplayText& t : display.texts)
        if (t.at.x == 45) times.push_back(t.text);
    EXPECT_EQ(times, (std::vector<std::string>{"01:02:05", "00:01:00", "00:00:01"}));
    EXPECT_EQ(In(3), "  3");
    EXPECT_TRUE(HasImage(zem::skin::kReviewLabel));
    EXPECT_TRUE(HasImage(zem::skin::kReviewThumb));
}

// The FM face shows the frequency five wide with one decimal, the preset two wide, and the station
// name as given. The label "CH:" is the first text composed, at x 120.
TEST_F(DisplayTest, FmShowsFrequencyPresetAndTypedValues) {
    Make();
    FillHooks();
    panel->Hooks().fmFrequency = [] { return 98.25; };
    panel->Hooks().fmPreset = [] { return 7; };
    panel->Hooks().fmStationName = [] { return std::string("Radio Eins"); };
    panel->EnterFmMode();
    panel->SetClock(7, 5, 9);
    EXPECT_EQ(In(7), " 98.2");
    EXPECT_EQ(In(6), " 7");
    EXPECT_EQ(In(5), "Radio Eins");
    EXPECT_EQ(In(4), " 7:05:09");
    ComposeDisplay(*panel, display);
    EXPECT_EQ(display.texts.front().text, "CH:");
    EXPECT_EQ(display.texts.front().at.x, 120);
    panel->FmDigit(4);
    EXPECT_EQ(In(6), " 4") << "the typed preset";
    panel->StopEntry();
    // Frequency entry shows the tuned frequency until a digit is typed. The digits are then read
    // as tenths, so 9 then 1 shows "  9.1".
    panel->ButtonCommand(kBtnFmSetFrequency);
    EXPECT_EQ(In(7), " 98.2") << "nothing typed yet";
    panel->FmDigit(9);
    panel->FmDigit(1);
    EXPECT_EQ(In(7), "  9.1");
}

TEST_F(DisplayTest, VolumeBarFollowsTheLevel) {
    Make();
    // Returns the width of the volume-fill image, or 0 when no fill is composed.
    auto fillWidth = [&]() -> int {
        ComposeDisplay(*panel, display);
        for (const DisplayImage& i : display.images)
            if (i.imageId == zem::skin::kVolumeFill) return i.rect.Width();
        return 0;
    };
    // Full width is 73 at level 32, and half of it, 36.5, is expected as 36. Levels are set
    // directly on the host, so 99 and -4 bypass StepVolume's clamp and must be limited by the bar
    // itself.
    const std::pair<int, int> cases[] = {{0, 0}, {16, 36}, {32, 73}, {99, 73}, {-4, 0}};
    for (const auto& [level, width] : cases) {
        host.volume = level;
        EXPECT_EQ(fillWidth(), width) << level;
    }
}

}  // namespace
}  // namespace tv::ui::testing
