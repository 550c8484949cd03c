/*
 * Drives CFrameFace with a manual clock and a listener that records commands, drags and repaint
 * rectangles. It checks layout for each size and mode, hit testing, looks, click and repeat
 * commands, dragging and input suspension. Each test starts from a framed 365 x 302 client with a
 * tuner. The pointer helpers pass a screen position offset by (100, 200), and time passes only
 * through clock.Advance.
 */
#include "tv/ui/frame_face/frame_face.h"

#include "platform/clock/manual_clock.h"
#include "tv/ui/toolkit/input_suspended.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::ui {
namespace {

// Stores command names through FaceCommandName so expectations read as strings and the repeat
// variants stay distinct.
class RecordingListener : public IFrameFaceListener {
public:
    void OnFaceCommand(FaceCommand c) override { commands.push_back(FaceCommandName(c)); }
    void OnFaceDrag(Point p) override { drags.push_back(p); }
    void OnFaceInvalidate(const Rect& r) override { invalidated.push_back(r); }

    std::vector<std::string> commands;
    std::vector<Point> drags;
    std::vector<Rect> invalidated;
};

using Names = std::vector<std::string>;

Point Centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class FrameFaceTest : public ::testing::Test {
protected:
    // The destructor clears the input-suspension flag, so a test that stops early does not leave
    // it set for the next one.
    FrameFaceTest() { face.Layout({365, 302}, FaceMode{}); }
    ~FrameFaceTest() override { SetInputSuspended(false); }

    // Integer centre of a button's current rectangle: Close at width 365 gives (337, 14).
    Point At(unsigned id) const { return Centre(face.Button(id).rect); }
    // The window's client area sits at (100, 200) on the screen.
    static Point Screen(Point p) { return {p.x + 100, p.y + 200}; }
    void Move(Point p) { face.OnPointerMove(p, Screen(p)); }
    void Down(Point p) { face.OnButtonDown(p, Screen(p)); }
    void Up(Point p) { face.OnButtonUp(p, Screen(p)); }
    void Click(unsigned id) {
        Move(At(id));
        Down(At(id));
        Up(At(id));
    }

    platform::ManualClock clock;
    RecordingListener listener;
    CFrameFace face{listener, clock};
};

struct LayoutCase {
    unsigned id;
    Rect rect;  // for a 365 x 302 client
};

TEST_F(FrameFaceTest, LayoutPlacesTheButtonsRelativeToTheClientSize) {
    const int w = 365;
    const int h = 302;
    const LayoutCase cases[] = {
        {kFrameMinimize, {w - 69, 8, w - 55, 21}},
        {kFrameFullScreen, {w - 54, 8, w - 39, 21}},
        {kFrameClose, {w - 35, 8, w - 20, 21}},
        {kFrameTurnOff, {w - 42, h - 26, w - 17, h - 8}},
        {kFrameChannelUp, {w - 71, h - 26, w - 49, h - 8}},
        {kFrameChannelDown, {w - 111, h - 26, w - 87, h - 8}},
        {kFrameVolumeUp, {w - 140, h - 26, w - 118, h - 8}},
        {kFrameVolumeDown, {w - 180, h - 26, w - 156, h - 6}},
        {kFrameMute, {w - 211, h - 26, w - 188, h - 8}},
        {kFramePanel, {18, h - 26, 62, h - 6}},
    };
    for (const LayoutCase& c : cases) EXPECT_EQ(face.Button(c.id).rect, c.rect) << face.Button(c.id).tip;
}

TEST_F(FrameFaceTest, AtTheImageWidthEveryButtonSitsWhereItsLookLiesInTheImages) {
    // At 528 x 62 the frame is the images themselves, so each button's place is its source.
    face.Layout({528, 62}, FaceMode{});
    // At 528 x 62, Minimize sits at 528 - 69 = 459 and the bottom row at 62 - 26 = 36, the same
    // offsets as the table's sources.
    for (const FrameButton& b : face.Buttons()) {
        EXPECT_EQ(b.rect.left, b.source.left) << b.tip;
        EXPECT_EQ(b.rect.top, b.source.top) << b.tip;
    }
}

struct ModeCase {
    const char* name;
    FaceMode mode;
    std::vector<unsigned> present;
};

TEST_F(FrameFaceTest, ModesLeaveAreasOut) {
    // FaceMode fields are framed, timeShift, externalInput, hasTuner in that order. Ids come out
    // in id order because Buttons() is kept that way, and time shift drops 3, 6, 9 and 10.
    const ModeCase cases[] = {
        {"tv", {true, false, false, true}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"time shift", {true, true, false, true}, {2, 4, 5, 7, 8, 11}},
        {"external input", {true, false, true, true}, {2, 3, 4, 5, 6, 7, 8, 11}},
        {"time shift, external", {true, true, true, true}, {2, 4, 5, 7, 8, 11}},
        {"no tuner", {true, false, false, false}, {2, 4, 11}},
        {"frameless", {false, false, false, true}, {}},
    };
    for (const ModeCase& c : cases) {
        face.Layout({365, 302}, c.mode);
        std::vector<unsigned> present;
        for (const FrameButton& b : face.Buttons())
            if (!b.rect.IsEmpty()) present.push_back(b.id);
        EXPECT_EQ(present, c.present) << c.name;
        // A left-out area is neither hit nor tipped.
        std::vector<unsigned> tipped;
        for (const Tool& t : face.ToolTips().Tools()) tipped.push_back(t.number);
        EXPECT_EQ(tipped, c.present) << c.name;
    }
}

TEST_F(FrameFaceTest, ToolTipsNameEveryButton) {
    const std::pair<unsigned, const char*> tips[] = {
        {2, "Minimize"},    {3, "Full Screen"}, {4, "Close"},        {5, "Panel"},       {6, "Mute"},
        {7, "Volume Down"}, {8, "Volume Up"},   {9, "Channel Down"}, {10, "Channel Up"}, {11, "Turn Off"},
    };
    for (const auto& [id, text] : tips) {
        const std::string* got = face.ToolTips().TextAt(At(id));
        ASSERT_NE(got, nullptr) << text;
        EXPECT_EQ(*got, text);
    }
    // (180, 150) lies in the framed video area from (22, 30) to (342, 270).
    EXPECT_EQ(face.ToolTips().TextAt({180, 150}), nullptr);  // the video area
}

TEST_F(FrameFaceTest, HitTestEdgesAndOrder) {
    const Rect close = face.Button(kFrameClose).rect;
    const struct {
        Point p;
        unsigned id;
    } cases[] = {
        {{close.left, close.top}, kFrameClose},  // left and top are inside
        {{close.right - 1, close.bottom - 1}, kFrameClose},
        {{close.right, close.top}, kFrameNone},  // right and bottom are outside
        {{close.left, close.bottom}, kFrameNone},
        {{18, 302 - 7}, kFramePanel},  // Panel reaches down to H - 6
        {{18, 302 - 6}, kFrameNone},
        {{365 - 180, 302 - 7}, kFrameVolumeDown},  // so does Volume Down
        {{365 - 140, 302 - 7}, kFrameNone},        // but Volume Up stops at H - 8
        {{180, 150}, kFrameNone},
        {{-5, -5}, kFrameNone},
    };
    for (const auto& c : cases) EXPECT_EQ(face.HitTest(c.p), c.id) << c.p.x << "," << c.p.y;
    face.Layout({365, 302}, FaceMode{false, false, false, true});
    // Frameless, HitTest returns none before looking at any rectangle.
    EXPECT_EQ(face.HitTest(Centre(close)), kFrameNone);
}

TEST_F(FrameFaceTest, ClickRunsTheButtonsCommandAtRelease) {
    const std::pair<unsigned, const char*> cases[] = {
        {kFrameMinimize, "Minimize"},
        {kFrameFullScreen, "FullScreenToggle"},
        {kFrameClose, "Close"},
        {kFrameTurnOff, "Close"},
        {kFramePanel, "PanelToggle"},
        {kFrameMute, "MuteToggle"},
        {kFrameVolumeDown, "VolumeDown"},
        {kFrameVolumeUp, "VolumeUp"},
        {kFrameChannelDown, "ChannelDown"},
        {kFrameChannelUp, "ChannelUp"},
    };
    for (const auto& [id, name] : cases) {
        listener.commands.clear();
        Move(At(id));
        Down(At(id));
        EXPECT_TRUE(listener.commands.empty()) << name;
        // Pressed needs the held press and its start on this button. No tick runs, as the clock
        // never advances.
        EXPECT_EQ(face.Look(id), ButtonLook::Pressed) << name;
        Up(At(id));
        EXPECT_EQ(listener.commands, Names{name});
        EXPECT_EQ(face.Current(), kFrameNone);
        EXPECT_FALSE(face.Repeating());
    }
}

TEST_F(FrameFaceTest, TheButtonUnderThePointerAtReleaseDecides) {
    Down(At(kFrameMute));
    Move(At(kFrameMinimize));  // slide onto another button
    // Minimize is current but the press began on Mute, so it shows Hover, not Pressed. Mute is no
    // longer current and falls back to Normal.
    EXPECT_EQ(face.Look(kFrameMinimize), ButtonLook::Hover);
    EXPECT_EQ(face.Look(kFrameMute), ButtonLook::Normal);
    Up(At(kFrameMinimize));
    EXPECT_EQ(listener.commands, Names{"Minimize"});

    listener.commands.clear();
    Down(At(kFrameMute));
    Move({180, 150});  // slide off every button
    Up({180, 150});
    // Sliding off leaves nothing current, which has no command, and a press that began on a button
    // never becomes a drag.
    EXPECT_TRUE(listener.commands.empty());
    EXPECT_TRUE(listener.drags.empty());
}

TEST_F(FrameFaceTest, HoverAndLitLooks) {
    Move(At(kFrameVolumeUp));
    EXPECT_EQ(face.Look(kFrameVolumeUp), ButtonLook::Hover);
    EXPECT_FALSE(listener.invalidated.empty());
    Move({180, 150});
    EXPECT_EQ(face.Look(kFrameVolumeUp), ButtonLook::Normal);
    EXPECT_EQ(face.Current(), kFrameNone);

    face.SetMuted(true);
    face.SetPanelShown(true);
    EXPECT_EQ(face.Look(kFrameMute), ButtonLook::Lit);
    EXPECT_EQ(face.Look(kFramePanel), ButtonLook::Lit);
    Move(At(kFrameMute));
    EXPECT_EQ(face.Look(kFrameMute), ButtonLook::Hover);
    face.OnPointerLeave();
    // Once nothing is current, the Lit state shows again.
    EXPECT_EQ(face.Look(kFrameMute), ButtonLook::Lit);
    face.SetMuted(false);
    EXPECT_EQ(face.Look(kFrameMute), ButtonLook::Normal);
}

TEST_F(FrameFaceTest, HoldingAChannelOrVolumeButtonRepeatsEvery200Ms) {
    struct Case {
        unsigned id;
        const char* tick;
        const char* release;
    };
    const Case cases[] = {
        {kFrameVolumeUp, "VolumeUp", "VolumeUp"},
        {kFrameVolumeDown, "VolumeDown", "VolumeDown"},
        // Repeats go to the tuner directly; the click goes through the control panel.
        {kFrameChannelUp, "RepeatChannelUp", "ChannelUp"},
        {kFrameChannelDown, "RepeatChannelDown", "ChannelDown"},
    };
    for (const Case& c : cases) {
        listener.commands.clear();
        Down(At(c.id));
        EXPECT_TRUE(face.Repeating());
        // One millisecond short of the period, nothing has run.
        clock.Advance(199);
        EXPECT_TRUE(listener.commands.empty()) << c.tick;
        // After 1000 ms in all, ticks have run at 200, 400, 600, 800 and 1000.
        clock.Advance(801);  // 1 s held: five ticks
        Up(At(c.id));
        Names expected(5, c.tick);
        expected.push_back(c.release);  // one more at release
        EXPECT_EQ(listener.commands, expected);
        EXPECT_FALSE(clock.IsTimerSet(&face, CFrameFace::kRepeatTimerId));
    }
}

TEST_F(FrameFaceTest, MovingOffAHeldButtonStopsTheRepeat) {
    Down(At(kFrameVolumeUp));
    clock.Advance(400);
    // Two ticks have run by 400 ms. Leaving the button kills the timer, and the release off every
    // button adds no click.
    Move({180, 150});
    EXPECT_FALSE(face.Repeating());
    clock.Advance(1000);
    Up({180, 150});
    EXPECT_EQ(listener.commands, (Names{"VolumeUp", "VolumeUp"}));
}

TEST_F(FrameFaceTest, OtherButtonsDoNotRepeat) {
    // Mute (6) lies outside the repeatable range 7 to 10.
    Down(At(kFrameMute));
    EXPECT_FALSE(face.Repeating());
    clock.Advance(1000);
    EXPECT_TRUE(listener.commands.empty());
}

TEST_F(FrameFaceTest, DraggingMovesTheWindowSoThePressPointStaysUnderThePointer) {
    struct Case {
        const char* name;
        FaceMode mode;
        Point press;
    };
    // At runs while the fixture is still framed, so the frameless case presses where Close was.
    // The frameless HitTest treats that point as off every button.
    const Case cases[] = {
        {"framed, off the buttons", FaceMode{}, {180, 10}},
        {"frameless, on a button's place", FaceMode{false, false, false, true}, At(kFrameClose)},
    };
    for (const Case& c : cases) {
        face.Layout({365, 302}, c.mode);
        listener.drags.clear();
        listener.commands.clear();
        Down(c.press);
        EXPECT_TRUE(face.Dragging()) << c.name;
        // The pointer moves 40 right and 25 down on the screen; the window follows.
        face.OnPointerMove({c.press.x + 40, c.press.y + 25}, {c.press.x + 140, c.press.y + 225});
        ASSERT_EQ(listener.drags.size(), 1u) << c.name;
        // The screen point (c.press.x + 140, c.press.y + 225) minus the client press point gives
        // (140, 225) in both cases.
        EXPECT_EQ(listener.drags[0].x, 140) << c.name;
        EXPECT_EQ(listener.drags[0].y, 225) << c.name;
        Up({c.press.x + 40, c.press.y + 25});
        EXPECT_FALSE(face.Dragging());
        EXPECT_TRUE(listener.commands.empty()) << c.name;
    }
}

TEST_F(FrameFaceTest, NoDragInFullScreen) {
    face.Layout({640, 480}, FaceMode{false, false, false, true});
    face.SetFullScreen(true);
    // Frameless, this press starts a drag; the full-screen flag only stops the drag requests.
    Down({100, 100});
    Move({150, 150});
    Up({150, 150});
    EXPECT_TRUE(listener.drags.empty());
}

TEST_F(FrameFaceTest, SuspendedInputIsIgnored) {
    SetInputSuspended(true);
    Move(At(kFrameClose));
    Down(At(kFrameClose));
    Up(At(kFrameClose));
    EXPECT_EQ(face.Current(), kFrameNone);
    EXPECT_TRUE(listener.commands.empty());

    // A hover from before the suspension is no press: releasing after it runs nothing.
    SetInputSuspended(false);
    // This hover makes Close current without a press. The suspended press below changes nothing,
    // so the later release finds no press.
    Move(At(kFrameClose));
    SetInputSuspended(true);
    Down(At(kFrameClose));
    SetInputSuspended(false);
    Up(At(kFrameClose));
    EXPECT_TRUE(listener.commands.empty());
}

TEST_F(FrameFaceTest, ReleaseWhileSuspendedEndsTheHoldWithoutACommand) {
    Down(At(kFrameVolumeUp));
    clock.Advance(200);
    SetInputSuspended(true);  // a modal dialog opens while the button is held
    clock.Advance(400);       // no steps behind the dialog
    // The release ends the hold and kills the timer without a click, so the one VolumeUp is the
    // tick at 200 ms.
    Up(At(kFrameVolumeUp));
    SetInputSuspended(false);
    clock.Advance(1000);
    EXPECT_EQ(listener.commands, Names{"VolumeUp"});
    EXPECT_FALSE(face.Repeating());
    EXPECT_EQ(face.Current(), kFrameNone);
}

TEST_F(FrameFaceTest, ALayoutChangeEndsAPressWithoutACommand) {
    Down(At(kFrameChannelUp));
    // Layout ends the press, and time shift also removes Channel Up, so the release has no press
    // to finish.
    face.Layout({365, 302}, FaceMode{true, true, false, true});  // time shift begins
    clock.Advance(1000);
    Up(At(kFrameChannelUp));
    EXPECT_TRUE(listener.commands.empty());
}

TEST_F(FrameFaceTest, DestroyingTheFaceStopsItsRepeat) {
    {
        // Shares the fixture's clock and listener, so ActiveTimerCount shows whether its
        // destructor left a timer behind.
        CFrameFace held(listener, clock);
        held.Layout({365, 302}, FaceMode{});
        const Point p = Centre(held.Button(kFrameVolumeUp).rect);
        held.OnButtonDown(p, p);
    }
    clock.Advance(1000);
    EXPECT_TRUE(listener.commands.empty());
    EXPECT_EQ(clock.ActiveTimerCount(), 0u);
}

}  // namespace
}  // namespace tv::ui
