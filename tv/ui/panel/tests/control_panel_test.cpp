/*
 * Tests the CControlPanel logic without Qt, through the PanelTest fixture. Each test builds a
 * panel with Make, which can choose the FM layout, and may replace Hooks entries with lambdas that
 * read local flags. The checks then look at what the fake window, host and message boxes recorded.
 * The tests cover the start position, creation, settings persistence, which buttons each mode
 * places and enables, their rectangles and tool tips, latched looks, mode switches, commands and
 * button repeat. Click, Placed, PlacedIds and FillHooks come from the fixture; FillHooks records
 * each hook call in hookCalls.
 */
#include "common/settings/settings.h"
#include "tv/ui/panel/tests/panel_fixture.h"

namespace tv::ui::testing {
namespace {

using Ids = std::set<unsigned>;

TEST(PanelStartPosition, KeepsAStoredPositionOnlyWhenTwentyPixelsShowEachWay) {
    const PanelSize screen{1024, 768};
    struct Case {
        Point stored;
        Point expected;
    };
    // The 1024x768 screen and a 480x93 panel set the limits. x 1004 leaves 20 pixels on screen and
    // is kept, while 1005 falls back. x -460 leaves 480 - 460 = 20 pixels and is kept, while -461
    // falls back. y 748 is kept and 749 is not, and y -73 leaves 93 - 73 = 20 pixels. The INT32
    // extremes must fall back too.
    const Point fallback{100, 300};
    const Case cases[] = {
        {{50, 400}, {50, 400}}, {{5000, 10}, fallback},     {{1004, 10}, {1004, 10}},
        {{1005, 10}, fallback}, {{-460, 10}, {-460, 10}},   {{-461, 10}, fallback},
        {{10, 748}, {10, 748}}, {{10, 768}, fallback},      {{10, 749}, fallback},
        {{10, -73}, {10, -73}}, {{10, -94}, fallback},      {{10, -130}, fallback},
        {{10, -131}, fallback}, {{INT32_MAX, 0}, fallback}, {{INT32_MIN, INT32_MIN}, fallback},
    };
    for (const Case& c : cases) {
        const Point p = PanelStartPosition(c.stored, screen);
        EXPECT_EQ(p.x, c.expected.x) << c.stored.x << "," << c.stored.y;
        EXPECT_EQ(p.y, c.expected.y) << c.stored.x << "," << c.stored.y;
    }
}

TEST_F(PanelTest, CreationPlacesAHiddenWindowAndStartsInTheInputsTvMode) {
    // Sources 1 and 2 are both external inputs, so each starts in kModeTvExternal, while source 0
    // starts in the tuner mode.
    for (int source : {0, 1, 2}) {
        SCOPED_TRACE(source);
        host.source = source;
        window = FakePanelWindow{};
        window.screen = {1024, 768};
        panel = std::make_unique<CControlPanel>(PanelServices{clock, boxes, host});
        PanelSettings settings;
        // A stored x of 5000 is off the screen, so creation must place the window at the fallback
        // 100,300.
        settings.position = {5000, 10};
        ASSERT_TRUE(panel->Create(&window, settings));
        EXPECT_EQ(panel->Mode(), source == 0 ? kModeTvTuner : kModeTvExternal);
        EXPECT_EQ(window.position.x, 100);
        EXPECT_EQ(window.position.y, 300);
        ASSERT_EQ(window.sizes.size(), 2u);
        // Creation resizes twice, first to the height with the strip and then to the closed height
        // of 93.
        EXPECT_EQ(window.sizes[0], (PanelSize{480, 130}));
        EXPECT_EQ(window.sizes[1], (PanelSize{480, 93}));
        EXPECT_FALSE(window.shown);
    }
    CControlPanel orphan(PanelServices{clock, boxes, host});
    // Creating without a window fails.
    EXPECT_FALSE(orphan.Create(nullptr));
}

TEST_F(PanelTest, DestructionWritesTheModeAndTheLastPosition) {
    Make();
    panel->OnMoved({321, 123});
    panel->LayOut(kModeVcrTuner);
    panel.reset();
    // kModeVcrTuner is stored as 2 under PANEL_INFO, beside the last position passed to OnMoved.
    EXPECT_EQ(zem::ReadInt("PANEL_INFO", "m_PanelMode", -1), 2);
    EXPECT_EQ(zem::ReadInt("PANEL_INFO", "Position_x", -1), 321);
    EXPECT_EQ(zem::ReadInt("PANEL_INFO", "Position_y", -1), 123);
    // The next start reads it back.
    EXPECT_EQ(LoadPanelSettings().position.x, 321);
}

TEST_F(PanelTest, SettingsAreReadWithTheirRangesChecked) {
    struct Case {
        const char* tunerStyle;
        const char* imageSize;
        bool fm;
        int size;
    };
    const Case cases[] = {
        {"1", "0", true, 0}, {"0", "5", false, 5}, {"2", "6", false, 2}, {"-1", "-1", false, 2}};
    for (const Case& c : cases) {
        zem::WriteString("PRODUCTINFO", "TunerStyle", c.tunerStyle);
        zem::WriteString("MPEG_INFO", "VideoImageSize", c.imageSize);
        const PanelSettings s = LoadPanelSettings();
        EXPECT_EQ(s.fmLayout, c.fm) << c.tunerStyle;
        EXPECT_EQ(s.videoImageSize, c.size) << c.imageSize;
    }
}

// Ids of the left face in the FM layout; id 10 is not among them. Most modes place these plus
// their own buttons.
const Ids kLeftFm{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};

// a is taken by value, so Union returns a new set and leaves both arguments unchanged.
Ids Union(Ids a, const Ids& b) {
    a.insert(b.begin(), b.end());
    return a;
}

TEST_F(PanelTest, EachModePlacesItsButtonsAndTheStateHidesSome) {
    Make();
    bool timeShift = true, recording = false;
    panel->Hooks().timeShiftAvailable = [&] { return timeShift; };
    panel->Hooks().recording = [&] { return recording; };
    struct Case {
        const char* name;
        int mode;
        bool timeShift;
        bool recording;
        bool albumBusy;
        Ids expected;
    };
    const Case cases[] = {
        {"TV tuner", 0, true, false, false,
         Union(kLeftFm, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28})},
        {"TV tuner, no time shift", 0, false, false, false,
         Union(kLeftFm, {13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28})},
        {"TV external", 1, true, false, false, Union(kLeftFm, {13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24})},
        {"VCR idle", 2, true, false, false,
         Union(kLeftFm, {15, 16, 17, 18, 25, 26, 27, 28, 32, 33, 34, 35, 36})},
        {"VCR idle, no time shift", 3, false, false, false, Union(kLeftFm, {15, 16, 17, 18, 32, 33, 34, 35})},
        {"VCR recording", 2, true, true, false, {4, 5, 6, 7, 8, 9, 11, 12, 15, 35, 37, 38}},
        {"review", 4, true, false, false, Union(kLeftFm, {39, 40, 41, 42, 43, 44, 45, 46, 47})},
        {"FM", 5, true, false, false, Union(kLeftFm, {26, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58})},
        {"time shift", 6, true, false, false, Union(kLeftFm, {29, 30, 31})},
        {"TV, album busy", 0, true, false, true, {1,  5,  6,  7,  8,  9,  11, 12, 13, 15, 16,
                                                  17, 18, 19, 22, 23, 24, 25, 26, 27, 28}},
    };
    // The flags and the album state are set before LayOut, because they are read only when the
    // layout runs. For example, with no time shift, id 20 drops out of the TV tuner set. With the
    // album busy, ids 2, 3, 4, 14, 20 and 21 go.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timeShift = c.timeShift;
        recording = c.recording;
        panel->SetAlbumBusy(c.albumBusy);
        panel->LayOut(c.mode);
        EXPECT_EQ(PlacedIds(), c.expected);
    }
    // Clearing the album state runs the layout again, so the FM mode button comes back.
    panel->ClearAlbumBusy();
    EXPECT_TRUE(Placed(kBtnFmMode)) << "3018 lays the panel out again";
}

TEST_F(PanelTest, RectanglesFollowTheModeAndTheLeftFaceLayout) {
    struct Case {
        bool fm;
        int mode;
        unsigned id;
        Rect rect;
    };
    const Case cases[] = {
        {true, 0, kBtnCdPlayer, {104, 66, 144, 82}},
        {false, 0, kBtnCdPlayer, {82, 66, 122, 82}},
        {false, 0, kBtnFmMode, {}},
        {true, 0, kBtnSVideo, {264, 62, 286, 84}},
        {true, 1, kBtnSVideo, {264, 62, 287, 84}},
        {true, 2, kBtnSVideo, {265, 62, 287, 84}},
        {true, 1, kBtnAlwaysOnTop, {410, 62, 432, 83}},
        {true, 3, kBtnRecord, {384, 38, 406, 59}},
        {true, 5, kBtnNumbers, {421, 62, 444, 84}},
        {true, 4, kBtnIrThumb, {268, 64, 279, 85}},
        {true, 6, kBtnTsSkipToEnd, {314, 36, 336, 57}},
    };
    for (const Case& c : cases) {
        // A new panel is made for each case, because the FM layout is chosen at creation. For
        // example, it moves kBtnCdPlayer from 82 to 104 and leaves kBtnFmMode with an empty
        // rectangle when off.
        Make(c.fm);
        panel->Hooks().timeShiftAvailable = [] { return true; };
        panel->LayOut(c.mode);
        EXPECT_EQ(panel->Surface().Buttons()[c.id], c.rect) << "id " << c.id << " mode " << c.mode;
    }
    // Without the FM layout a click where the FM button would be does nothing.
    Make(false);
    FillHooks();
    panel->OnPointerMove({80, 74});
    panel->OnButtonDown({80, 74});
    panel->OnButtonUp({80, 74});
    EXPECT_EQ(panel->Mode(), kModeTvTuner);
    EXPECT_TRUE(hookCalls.empty());
}

TEST_F(PanelTest, ToolTipsFollowTheLayout) {
    Make();
    // Points with no tip give an empty string, so they can be compared like the others.
    auto tipAt = [&](Point p) -> std::string {
        const std::string* t = panel->ToolTips().TextAt(p);
        return t ? *t : "";
    };
    EXPECT_EQ(tipAt({50, 30}), "Display Information");
    EXPECT_EQ(tipAt({30, 74}), "TV Mode");
    EXPECT_EQ(tipAt({300, 20}), "Channel Name");
    EXPECT_EQ(tipAt({430, 70}), "Show Number Buttons");
    panel->ShowNumberStrip(true);
    // The strip's tips exist only once the strip is shown, below the closed height of 93.
    EXPECT_EQ(tipAt({70, 100}), "Channel Number");
    panel->LayOut(kModeFm);
    EXPECT_EQ(tipAt({430, 70}), "Channel Selection");
    EXPECT_EQ(tipAt({70, 100}), "Channel/Frequency Number");
    panel->LayOut(kModeReview);
    EXPECT_EQ(tipAt({50, 20}), "Recording Time");
    EXPECT_EQ(tipAt({150, 50}), "Volume");
    EXPECT_EQ(tipAt({15, 14}), "") << "no Display Information in review";
}

TEST_F(PanelTest, EnabledRulesInOrder) {
    Make();
    bool scanning = false, recorder = false, recording = false;
    panel->Hooks().fmScanning = [&] { return scanning; };
    panel->Hooks().recorderRunning = [&] { return recorder; };
    panel->Hooks().recording = [&] { return recording; };
    struct Case {
        const char* name;
        int mode;
        int source;
        bool scanning, recorder, recording, switchable;
        Ids disabled;  // among the ids checked
    };
    // Only these ids are checked, and disabled lists which of them each case expects off. Id 47 is
    // off in every case, FM scanning turns off all of them except 50, and the FM recorder turns
    // off 50 as well but keeps 9, 11 and 12.
    const Ids checked{0, 1, 2, 4, 9, 11, 12, 15, 16, 18, 35, 47, 50, 52};
    const Case cases[] = {
        {"TV tuner", 0, 0, false, false, false, true, {1, 47}},
        {"TV, no decoder switch", 0, 0, false, false, false, false, {1, 15, 47}},
        {"TV composite", 1, 1, false, false, false, true, {1, 15, 16, 47}},
        {"TV S-Video", 1, 2, false, false, false, true, {1, 15, 18, 47}},
        {"VCR recording", 2, 0, false, false, true, true, {4, 35, 47}},
        {"review", 4, 0, false, false, false, true, {4, 9, 47}},
        {"time shift", 6, 0, false, false, false, true, {1, 9, 47}},
        {"FM", 5, 0, false, false, false, true, {2, 47}},
        {"FM scan", 5, 0, true, false, false, true, {0, 1, 2, 4, 9, 11, 12, 15, 16, 18, 35, 47, 52}},
        {"FM recorder", 5, 0, false, true, false, true, {0, 1, 2, 4, 15, 16, 18, 35, 47, 50, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host's source and its switchable flag are set before LayOut, because the enable
        // rules read them for the new layout.
        host.source = c.source;
        host.switchable = c.switchable;
        scanning = c.scanning;
        recorder = c.recorder;
        recording = c.recording;
        panel->LayOut(c.mode);
        Ids disabled;
        for (unsigned id : checked)
            if (!panel->ButtonEnabled(id)) disabled.insert(id);
        EXPECT_EQ(disabled, c.disabled);
    }
}

TEST_F(PanelTest, LatchedLooksFollowModeMuteAndOwners) {
    Make();
    auto latched = [&] {
        Ids ids(panel->Surface().Latched().begin(), panel->Surface().Latched().end());
        return ids;
    };
    // A new panel latches only the TV mode button.
    EXPECT_EQ(latched(), (Ids{kBtnTvMode}));
    host.muted = true;
    // The mute look follows host.muted only after part 2 is refreshed.
    panel->RefreshPart(2);
    EXPECT_EQ(latched(), (Ids{kBtnTvMode, kBtnMute}));
    host.muted = false;
    Click(kBtnAlwaysOnTop);
    EXPECT_EQ(host.calls.back(), "on top");
    panel->ShowNumberStrip(true);
    EXPECT_EQ(latched(), (Ids{kBtnTvMode, kBtnAlwaysOnTop, kBtnNumbers}));
    panel->SetLatched(kBtnCaption, true);
    EXPECT_TRUE(panel->IsLatched(kBtnCaption));
    panel->SetLatched(kBtnCaption, false);
    EXPECT_FALSE(panel->IsLatched(kBtnCaption));
    // An id that is not a button changes nothing and must not crash.
    panel->SetLatched(999, true);  // not a button: ignored
    panel->LayOut(kModeReview);
    // The review mode latches the VCR mode button and releases the TV one.
    EXPECT_TRUE(panel->IsLatched(kBtnVcrMode));
    EXPECT_FALSE(panel->IsLatched(kBtnTvMode));
}

TEST_F(PanelTest, EmptyHooksChangeNoModeOrLatch) {
    Make();
    panel->Hooks().timeShiftAvailable = [] { return true; };
    panel->LayOut(kModeTvTuner);
    // Without FillHooks the hooks are empty. Clicking these buttons then neither changes the mode
    // nor latches anything, so only the TV mode button stays latched.
    for (unsigned id : {kBtnTimeShift, kBtnCaption, kBtnPreview16, kBtnSequenceCapture, kBtnSetup,
                        kBtnCdPlayer, kBtnFmMode}) {
        Click(id);
        EXPECT_EQ(panel->Mode(), kModeTvTuner) << id;
    }
    EXPECT_EQ(panel->Surface().Latched().size(), 1u);
    panel->LayOut(kModeVcrTuner);
    Click(kBtnRecord);
    Click(kBtnInteractiveRecord);
    EXPECT_EQ(panel->Mode(), kModeVcrTuner);
    EXPECT_FALSE(panel->IsLatched(kBtnRecord));
}

TEST_F(PanelTest, TvModeFromFmAndVcrPutsTheMainWindowBack) {
    Make();
    FillHooks();
    // Entering FM mode opens the strip, shows the panel, hides the main window and starts the
    // radio through its hook.
    Click(kBtnFmMode);
    EXPECT_EQ(panel->Mode(), kModeFm);
    EXPECT_TRUE(panel->StripOpen()) << "open all the time in FM mode";
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"fm start"}));
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "hide main"), host.calls.end());
    Click(kBtnNumbers);
    EXPECT_TRUE(panel->FrequencyEntry()) << "id 26 toggles frequency entry, not the strip";
    EXPECT_TRUE(panel->StripOpen());

    host.calls.clear();
    Click(kBtnTvMode);
    EXPECT_EQ(panel->Mode(), kModeTvTuner);
    EXPECT_FALSE(panel->StripOpen());
    EXPECT_FALSE(window.shown) << "hidden unless the user switched it on";
    EXPECT_EQ(hookCalls.back(), "fm stop");
    // Leaving FM puts the tuner source back and then restores the main window, in this order.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"source 0", "show main", "restore geometry", "redraw frame"}));
    // None of the FM buttons stay placed once FM mode ends.
    for (unsigned id = kBtnFmSetup; id <= kBtnFmPlay; ++id) EXPECT_FALSE(Placed(id)) << id;

    // From review and time shift the owners end them instead.
    hookCalls.clear();
    panel->LayOut(kModeReview);
    // From review and time shift, EnterTvMode only calls the owner's stop hook. The mode stays
    // time shift, because the owner is left to end it.
    panel->EnterTvMode();
    panel->LayOut(kModeTimeShift);
    panel->EnterTvMode();
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"ir stop", "skip to end"}));
    EXPECT_EQ(panel->Mode(), kModeTimeShift);
}

TEST_F(PanelTest, FmModeNeedsTheFmLayoutAndARadio) {
    Make(false);
    FillHooks();
    // The answer is queued for the box with this text. Without the FM layout the panel shows it
    // and stays in the tuner mode.
    boxes.Answer(platform::IDOK, "You have no FM function!");
    panel->EnterFmMode();
    EXPECT_EQ(panel->Mode(), kModeTvTuner);
    // With the FM layout but no hooks there is no radio, so the mode and the hidden window stay as
    // they were.
    Make(true);  // no hooks: no radio
    panel->EnterFmMode();
    EXPECT_EQ(panel->Mode(), kModeTvTuner);
    EXPECT_FALSE(window.shown);
}

TEST_F(PanelTest, VcrModeStoresTheWindowAndAppliesTheRecordSettings) {
    Make();
    FillHooks();
    bool caption = true;
    panel->Hooks().captionRunning = [&] { return caption; };
    Click(kBtnAlwaysOnTop);
    panel->ShowNumberStrip(true);
    host.calls.clear();
    panel->EnterVcrMode();
    EXPECT_EQ(panel->Mode(), kModeVcrTuner);
    EXPECT_FALSE(panel->StripOpen());
    EXPECT_FALSE(panel->IsLatched(kBtnAlwaysOnTop));
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"caption stop"}));
    // Entering VCR mode stops captions, drops always-on-top, stores the window geometry and
    // applies image size 2 from the settings, in this order.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show main", "not on top", "store geometry", "size 2",
                                                    "redraw frame"}));
    // The record limit starts at 3600 and the elapsed time at 0.
    EXPECT_EQ(panel->RecordLimit(), 3600);
    EXPECT_EQ(panel->RecordElapsed(), 0);
    host.calls.clear();
    panel->EnterVcrMode();
    // A second call in VCR mode only shows the main window again.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show main"})) << "already in VCR mode";

    host.source = 2;
    // The panel is rebuilt because the source is read at creation. Source 2 then gives the
    // external VCR mode.
    Make();
    panel->EnterVcrMode();
    EXPECT_EQ(panel->Mode(), kModeVcrExternal);
}

TEST_F(PanelTest, InputButtonsSwitchModesAndGroups) {
    Make();
    host.groups = 2;
    Click(kBtnTvInput);
    Click(kBtnTvInput);
    // In the tuner mode the TV input button steps to the next of the two groups and wraps from 1
    // back to 0.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"group 1", "group 0"})) << "next group, wrapping";
    host.calls.clear();
    panel->ShowNumberStrip(true);
    Click(kBtnComposite);
    EXPECT_EQ(panel->Mode(), kModeTvExternal);
    EXPECT_FALSE(panel->StripOpen());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"source 1", "redraw frame"}));
    host.calls.clear();
    Click(kBtnSVideo);
    // Going from one external input to the other only changes the source; there is no mode change
    // or redraw.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"source 2"})) << "one external input to the other";
    EXPECT_EQ(panel->Mode(), kModeTvExternal);
    Click(kBtnTvInput);
    EXPECT_EQ(panel->Mode(), kModeTvTuner);
    panel->EnterVcrMode();
    Click(kBtnComposite);
    EXPECT_EQ(panel->Mode(), kModeVcrExternal);
    Click(kBtnTvInput);
    EXPECT_EQ(panel->Mode(), kModeVcrTuner);
    // An unknown input is ignored, so the source stays 0.
    panel->SelectInput(7);  // not an input
    EXPECT_EQ(host.source, 0);
}

TEST_F(PanelTest, ChannelVolumeAndSoundCommands) {
    Make();
    struct Case {
        unsigned id;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {kBtnChannelUp, {"step up", "osd 0"}}, {kBtnChannelDown, {"step down", "osd 0"}},
        {kBtnLoop, {"previous", "osd 0"}},     {kBtnVolumeUp, {"osd 1"}},
        {kBtnAudioSwitch, {"sound mode"}},     {kBtnFullScreen, {"full screen"}},
        {kBtnResize, {"cycle size"}},          {kBtnHelp, {"help"}},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        Click(c.id);
        EXPECT_EQ(host.calls, c.calls) << c.id;
    }
    // Each of the eight clicks above clears the sleep timer once.
    EXPECT_EQ(host.sleepClears, 8) << "every click keeps the program from its sleep time";
    // The volume starts at 16, and the one volume-up click raises it to 17.
    EXPECT_EQ(host.volume, 17);
    Click(kBtnMute);
    EXPECT_TRUE(host.muted);
    Click(kBtnAbout);
    EXPECT_TRUE(host.aboutSuspended);
    // The about box suspends the host, not the panel's pointer input.
    EXPECT_FALSE(IsInputSuspended());
    Click(kBtnMinimize);
    EXPECT_EQ(window.minimized, 1);
    panel->LayOut(kModeTimeShift);
    panel->MuteToggle();  // the keys may still toggle; the button is ignored
    // After the earlier click, MuteToggle switches mute off again. In time shift the mute button's
    // command is ignored, so the host stays unmuted.
    panel->ButtonCommand(kBtnMute);
    EXPECT_FALSE(host.muted);
}

TEST_F(PanelTest, HeldRepeatableButtonsRepeatEvery200Ms) {
    Make();
    const Rect r = panel->Surface().Buttons()[kBtnVolumeUp];
    const Point p{r.left + 2, r.top + 2};
    panel->OnPointerMove(p);
    panel->OnButtonDown(p);
    clock.Advance(1000);
    panel->OnButtonUp(p);
    // Holding for 1000 ms repeats every 200 ms, which gives five repeats. The release adds one
    // more, so the volume goes from 16 to 22.
    EXPECT_EQ(host.volume, 16 + 5 + 1) << "five repeats and the release";
}

TEST_F(PanelTest, ResizeAndVcrSetupRules) {
    Make();
    FillHooks();
    bool caption = true, recording = false;
    panel->Hooks().captionRunning = [&] { return caption; };
    panel->Hooks().closedCaptionStop = [&] {
        caption = false;
        hookCalls.push_back("caption stop");
    };
    panel->Hooks().recording = [&] { return recording; };
    panel->SetLatched(kBtnCaption, true);
    // Resizing stops a running caption first and releases the caption latch.
    Click(kBtnResize);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"caption stop"}));
    EXPECT_FALSE(panel->IsLatched(kBtnCaption));

    panel->EnterVcrMode();
    int sheets = 0;
    panel->Hooks().vcrConfiguration = [&] {
        ++sheets;
        // Pointer input is suspended while the setup sheet is open.
        EXPECT_TRUE(IsInputSuspended());
        zem::WriteInt("MPEG_INFO", "VideoImageSize", 4);
    };
    host.calls.clear();
    Click(kBtnVcrSetup);
    EXPECT_EQ(sheets, 1);
    // The image size written by the sheet, 4, is applied to the host as soon as it closes.
    EXPECT_EQ(host.calls.back(), "size 4");
    recording = true;
    panel->ButtonCommand(kBtnVcrSetup);
    EXPECT_EQ(sheets, 1) << "ignored while recording";

    panel->SetRecordTimes(100, 200);
    // The VCR resize command resets the record times to 0 elapsed and a 3600 limit.
    panel->ButtonCommand(kBtnVcrResize);
    EXPECT_EQ(panel->RecordElapsed(), 0);
    EXPECT_EQ(panel->RecordLimit(), 3600);
}

TEST_F(PanelTest, TurnOffAsksInTimeShift) {
    Make();
    panel->LayOut(kModeTimeShift);
    boxes.Answer(platform::IDCANCEL, "Time Shift function is running!");
    // In time shift, TurnOff asks first, and a cancel keeps the window with no host call.
    EXPECT_FALSE(panel->TurnOff());
    EXPECT_TRUE(host.calls.empty());
    boxes.Answer(platform::IDOK);
    EXPECT_TRUE(panel->TurnOff());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"close"}));
    panel->LayOut(kModeTvTuner);
    host.calls.clear();
    // In the tuner mode no answer is queued, and the turn-off button closes the window.
    Click(kBtnTurnOff);
    EXPECT_EQ(host.calls.back(), "close");
}

TEST_F(PanelTest, InputSuspendedIgnoresThePointer) {
    Make();
    SetInputSuspended(true);
    Click(kBtnChannelUp);
    // The channel starts at 3, so the suspended click must leave it there.
    EXPECT_EQ(host.channel, 3);
    SetInputSuspended(false);
    Click(kBtnChannelUp);
    EXPECT_EQ(host.channel, 4);
}

}  // namespace
}  // namespace tv::ui::testing
