/*
 * Exercises CSkinSurface against a fake window host and a manually advanced clock. It covers focus
 * on hover, press and release, window dragging from the bare face, the auto-repeat timer, the
 * slider thumb, latched buttons and pointer input suspension. The fixture builds two regions side
 * by side, so the pointer can cross from one to the other. FakeHost records each host call,
 * writing drawing calls as short strings such as "show 266 15" (image id, then the rectangle's
 * left edge), and the tests compare those strings in order.
 */
#include "tv/ui/toolkit/skin_surface.h"

#include "platform/clock/manual_clock.h"
#include "tv/ui/toolkit/input_suspended.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tv::ui {
namespace {

// Records what the surface asks of its window, in a compact text form.
class FakeHost : public ISurfaceHost {
public:
    // A button counts as enabled unless its id is in disabled; the fixture disables the slider
    // thumb 47, and some tests add more ids.
    bool ButtonEnabled(unsigned id) const override { return disabled.count(id) == 0; }
    void ButtonCommand(unsigned id) override { commands.push_back(id); }
    void RepeatCommand(unsigned id) override { repeats.push_back(id); }
    // Only the left edge is logged, which is enough to tell which button's rectangle was
    // invalidated.
    void Invalidate(const Rect& r) override { log.push_back("inv " + std::to_string(r.left)); }
    void ShowImagePart(unsigned image, const Rect& r, Point) override {
        log.push_back("show " + std::to_string(image) + " " + std::to_string(r.left));
    }
    void SetPointerCapture(bool on) override { captured = on; }
    void BeginWindowDrag(Point p) override { drags.push_back(p.x); }
    void HideToolTip() override {}

    std::set<unsigned> disabled;
    std::vector<unsigned> commands, repeats;
    std::vector<std::string> log;
    std::vector<int> drags;
    bool captured = false;
};

// Two regions laid out like the control panel's left and right faces.
class SurfaceTest : public ::testing::Test {
protected:
    SurfaceTest() : surface(host, clock, CPButton({1, 2, 11, 12, 13, 14, 47})) {
        // As the assertions below read it, the sixth field (266 here) is the focus look, the
        // seventh the pressed look, and the eighth is what RegionOf reports as onImage.
        surface.AddRegion({{0, 0, 256, 92}, {0, 0}, 1, 12, 267, 266, 265, 266});
        surface.AddRegion({{257, 0, 479, 92}, {257, 0}, 13, 58, 277, 276, 275, 275});
        surface.Buttons().Set(1, {15, 66, 54, 82});
        surface.Buttons().Set(2, {60, 66, 100, 82});
        surface.Buttons().Set(12, {231, 69, 247, 83});  // volume up, repeatable
        surface.Buttons().Set(13, {264, 38, 286, 59});
        surface.Buttons().Set(14, {289, 38, 311, 59});
        surface.Buttons().Set(47, {268, 64, 279, 85});  // slider thumb, never enabled
        // Only 11 and 12 auto-repeat, and only 12 is given a rectangle.
        surface.SetRepeatable({11, 12});
        // The thumb travels within this track, x 268 to 466; its own rectangle starts at the
        // track's left end and is 11 pixels wide.
        surface.SetSliderThumb(47, {268, 64, 466, 85});
        host.disabled = {47};
    }
    // Input suspension is set through a free function, not through the surface, so it is cleared
    // after each test to keep it from reaching the next one.
    ~SurfaceTest() override { SetInputSuspended(false); }

    // Each button message follows a move to the same point, as with a real pointer, because moves
    // are what set focus.
    void Click(Point down, Point up) {
        surface.OnPointerMove(down);
        surface.OnButtonDown(down);
        surface.OnPointerMove(up);
        surface.OnButtonUp(up);
    }

    platform::ManualClock clock;
    FakeHost host;
    CSkinSurface surface;
};

TEST_F(SurfaceTest, HoverShowsFocusLookAndClearsTheOldOne) {
    // Point 20,70 lies in button 1 (15..54 by 66..82), so the left region's focus image 266 is
    // shown at that button's left edge, 15.
    surface.OnPointerMove({20, 70});
    EXPECT_EQ(surface.Focus(), 1u);
    EXPECT_EQ(host.log, (std::vector<std::string>{"show 266 15"}));
    surface.OnPointerMove({21, 71});  // same button: nothing
    EXPECT_EQ(host.log.size(), 1u);
    // Moving onto button 13 first invalidates button 1 (left 15) to drop its focus look, then
    // shows the right region's focus image 276 at 264.
    surface.OnPointerMove({270, 40});  // into the right face
    EXPECT_EQ(surface.Focus(), 13u);
    EXPECT_EQ(host.log, (std::vector<std::string>{"show 266 15", "inv 15", "show 276 264"}));
    surface.OnPointerMove({300, 10});  // region without a button there
    EXPECT_EQ(surface.Focus(), 0u);
    EXPECT_EQ(host.log.back(), "inv 264");
    // x 256 is the left region's right edge, which is not inside it, and the right region starts
    // at 257, so no region claims the point.
    surface.OnPointerMove({256, 50});  // between the regions
    EXPECT_EQ(surface.Focus(), 0u);
}

TEST_F(SurfaceTest, DisabledButtonTakesFocusButShowsNothingAndNeverRuns) {
    host.disabled.insert(1);
    Click({20, 70}, {20, 70});
    // A disabled button gets no focus look, so the last log entry, if any, must not be a show
    // call.
    EXPECT_TRUE(host.log.empty() || host.log.back().rfind("show", 0) != 0);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_TRUE(host.drags.empty());
}

// The button under the pointer at release runs, not necessarily the pressed one; every case must
// end with focus 0 and the pointer capture released.
TEST_F(SurfaceTest, ReleaseRunsTheButtonUnderThePointer) {
    struct Case {
        const char* name;
        Point down, up;
        std::vector<unsigned> want;
    };
    const std::vector<Case> cases = {
        {"click", {20, 70}, {20, 70}, {1}},
        {"slide to another enabled button", {20, 70}, {70, 70}, {2}},
        {"slide off every button", {20, 70}, {20, 30}, {}},
        {"slide across regions", {20, 70}, {290, 40}, {14}},
        {"press on the face", {120, 88}, {120, 88}, {}},
    };
    // The cases share one fixture and run in order, so each relies on the previous click leaving
    // no focus, capture or press behind.
    for (const Case& c : cases) {
        host.commands.clear();
        Click(c.down, c.up);
        EXPECT_EQ(host.commands, c.want) << c.name;
        EXPECT_EQ(surface.Focus(), 0u) << c.name;
        EXPECT_FALSE(host.captured) << c.name;
    }
}

TEST_F(SurfaceTest, PressOnTheFaceDragsTheWindowUnlessTheFaceIsDisabled) {
    surface.OnPointerMove({120, 88});
    surface.OnButtonDown({120, 88});
    EXPECT_EQ(host.drags, std::vector<int>{120});
    // Id 0 stands for the face itself in ButtonEnabled; disabling it keeps the press at 121,88
    // from starting a second drag.
    host.disabled.insert(0);  // e.g. during an FM scan
    surface.OnButtonDown({121, 88});
    EXPECT_EQ(host.drags.size(), 1u);
}

TEST_F(SurfaceTest, PressShowsThePressedLookAndCapturesThePointer) {
    surface.OnPointerMove({270, 40});
    host.log.clear();
    surface.OnButtonDown({270, 40});
    // The right region's seventh image, 275, is the pressed look, shown at button 13's left edge
    // 264.
    EXPECT_EQ(host.log, (std::vector<std::string>{"show 275 264"}));
    EXPECT_TRUE(host.captured);
    surface.OnButtonUp({270, 40});
    EXPECT_EQ(host.log.back(), "inv 264");  // the pressed look goes away
}

TEST_F(SurfaceTest, HeldRepeatableButtonRepeatsEvery200MsAndOnceMoreAtRelease) {
    surface.OnPointerMove({235, 75});
    surface.OnButtonDown({235, 75});
    EXPECT_TRUE(surface.Repeating());
    // Timeline: nothing at 199 ms, the first repeat at 200, then the 400 ms step passes 400 and
    // 600 for the second and third.
    clock.Advance(199);
    EXPECT_TRUE(host.repeats.empty());
    clock.Advance(1);
    clock.Advance(400);
    EXPECT_EQ(host.repeats, (std::vector<unsigned>{12, 12, 12}));
    // Release runs the command once more, separate from the repeats, and stops the timer, so the
    // later 1000 ms adds nothing.
    surface.OnButtonUp({235, 75});
    EXPECT_EQ(host.commands, std::vector<unsigned>{12});
    EXPECT_FALSE(surface.Repeating());
    clock.Advance(1000);
    EXPECT_EQ(host.repeats.size(), 3u);
}

TEST_F(SurfaceTest, RepeatPausesWhileThePointerIsOffTheHeldButton) {
    surface.OnPointerMove({235, 75});
    surface.OnButtonDown({235, 75});
    surface.OnPointerMove({20, 70});  // onto TV Mode, which must not repeat
    clock.Advance(600);
    EXPECT_TRUE(host.repeats.empty());
    surface.OnPointerMove({235, 75});
    // Once the pointer is back on the held button, 200 ms more give exactly one repeat.
    clock.Advance(200);
    EXPECT_EQ(host.repeats, std::vector<unsigned>{12});
}

TEST_F(SurfaceTest, NonRepeatableButtonStartsNoTimer) {
    surface.OnPointerMove({20, 70});
    surface.OnButtonDown({20, 70});
    EXPECT_FALSE(surface.Repeating());
    // ActiveTimerCount asks the clock itself, not just the surface's own flag.
    EXPECT_EQ(clock.ActiveTimerCount(), 0u);
}

TEST_F(SurfaceTest, SliderThumbDragsWithinItsTrackAndRunsNoCommand) {
    struct Case {
        int pointerX;
        int wantLeft;
    };
    // Each pointer x minus the 2-pixel grab offset gives the wanted left edge. 300 gives 298; 100
    // gives 98, held at the track's left 268; 900 and 460 give 898 and 458, both held at 456.
    const Case cases[] = {{300, 298}, {100, 268}, {900, 456}, {460, 456}};
    for (const Case& c : cases) {
        // The thumb is put back at the track's start before each case, so every drag begins with
        // the same grab offset.
        surface.Buttons().Set(47, {268, 64, 279, 85});
        surface.OnPointerMove({270, 70});
        surface.OnButtonDown({270, 70});  // 2 pixels right of the thumb's left edge
        ASSERT_TRUE(surface.DraggingThumb());
        surface.OnPointerMove({c.pointerX, 70});
        const Rect thumb = surface.Buttons()[47];
        EXPECT_EQ(thumb.left, c.wantLeft) << c.pointerX;
        EXPECT_EQ(thumb.right, c.wantLeft + 11);
        EXPECT_EQ(host.log.back(), "inv 268");  // the whole track
        surface.OnButtonUp({c.pointerX, 70});
        EXPECT_FALSE(surface.DraggingThumb());
    }
    // Thumb drags never reach ButtonCommand, even though the thumb has a button id.
    EXPECT_TRUE(host.commands.empty());
}

TEST_F(SurfaceTest, LatchesAreKeptAndInvalidateTheirButton) {
    // Latching invalidates button 14's rectangle (left 289) so that it is redrawn.
    surface.SetLatched(14, true);
    EXPECT_TRUE(surface.IsLatched(14));
    EXPECT_EQ(host.log.back(), "inv 289");
    surface.SetLatched(1, true);
    surface.SetLatched(14, false);
    EXPECT_EQ(surface.Latched(), std::set<unsigned>{1});
    // Each button's region reports its onImage, the eighth region field.
    EXPECT_EQ(surface.RegionOf(14)->onImage, 275u);
    EXPECT_EQ(surface.RegionOf(1)->onImage, 266u);
}

TEST_F(SurfaceTest, InputSuspendedBlocksEveryPointerMessage) {
    surface.OnPointerMove({235, 75});
    surface.OnButtonDown({235, 75});
    // Input is suspended while button 12 is held. The 1000 ms then gives no repeats, and the
    // release, move and press that follow are all dropped, so focus stays 12.
    SetInputSuspended(true);
    clock.Advance(1000);
    surface.OnButtonUp({235, 75});
    surface.OnPointerMove({20, 70});
    surface.OnButtonDown({20, 70});
    EXPECT_TRUE(host.repeats.empty());
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(surface.Focus(), 12u);
    SetInputSuspended(false);
    // After resuming, a release runs the still-held button 12.
    surface.OnButtonUp({235, 75});
    EXPECT_EQ(host.commands, std::vector<unsigned>{12});
}

// Scopes nest: leaving the inner one restores the value the outer one set, not false.
TEST(InputSuspendedScope, RestoresThePreviousValue) {
    EXPECT_FALSE(IsInputSuspended());
    {
        InputSuspendedScope outer;
        EXPECT_TRUE(IsInputSuspended());
        { InputSuspendedScope inner; }
        EXPECT_TRUE(IsInputSuspended());
    }
    EXPECT_FALSE(IsInputSuspended());
}

}  // namespace
}  // namespace tv::ui
