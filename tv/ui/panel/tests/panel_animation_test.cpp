/*
 * Tests the panel's stepped animations, which run on the fixture's fake clock: the right face
 * sliding between modes, the number strip opening and closing, and destruction during a slide.
 * Advancing the clock fires the pending steps, and the window's recorded resizes are then split
 * into widths or heights and compared with arithmetic sequences built by Range and Join.
 */
#include "tv/ui/panel/tests/panel_fixture.h"

namespace tv::ui::testing {
namespace {

std::vector<int> Widths(const std::vector<PanelSize>& sizes) {
    std::vector<int> w;
    for (const PanelSize& s : sizes) w.push_back(s.width);
    return w;
}
std::vector<int> Heights(const std::vector<PanelSize>& sizes) {
    std::vector<int> h;
    for (const PanelSize& s : sizes) h.push_back(s.height);
    return h;
}
std::vector<int> Range(int from, int to, int step) {
    std::vector<int> v;
    // The step's sign picks the direction, and to is included when a step lands on it; Range(480,
    // 272, -16) gives 480, 464, and so on down to 272.
    for (int x = from; step > 0 ? x <= to : x >= to; x += step) v.push_back(x);
    return v;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PanelTest, TheRightFaceSlidesOutStepByStepWithoutBlocking) {
    Make();
    window.sizes.clear();
    panel->EnterVcrMode();
    EXPECT_EQ(panel->Mode(), kModeVcrTuner) << "the state changes at once";
    // Only the first step runs inside the call, so it returns before the animation ends.
    EXPECT_EQ(window.sizes.size(), 1u) << "the first step, then the event loop runs";
    ASSERT_NE(panel->Animation().Current(), nullptr);
    clock.Advance(1000);
    // The window shrinks from 480 to 272 in 16-pixel steps, grows again from 257 to 465, and ends
    // at 480.
    EXPECT_EQ(Widths(window.sizes), Join(Join(Range(480, 272, -16), Range(257, 465, 16)), {480}));
    EXPECT_EQ(Heights(window.sizes), std::vector<int>(window.sizes.size(), 93));
    EXPECT_EQ(panel->Animation().Current(), nullptr);

    // Into time shift: the 92-pixel face, ending 349 wide; back out from 349.
    window.sizes.clear();
    panel->ChangeMode(kModeTimeShift);
    clock.Advance(1000);
    // The time shift face stops growing at 337 and then ends at 349.
    EXPECT_EQ(Widths(window.sizes), Join(Join(Range(480, 272, -16), Range(257, 337, 16)), {349}));
    window.sizes.clear();
    panel->ChangeMode(kModeTvTuner);
    clock.Advance(1000);
    EXPECT_EQ(Widths(window.sizes), Join(Join(Range(349, 269, -16), Range(257, 465, 16)), {480}));
}

TEST_F(PanelTest, TheNumberStripOpensAndClosesInThreeSteps) {
    Make();
    window.sizes.clear();
    panel->ShowNumberStrip(true);
    EXPECT_TRUE(panel->StripOpen());
    const AnimationFrame* first = panel->Animation().Current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stripSourceY, 36);
    EXPECT_EQ(first->stripRows, 1);
    clock.Advance(100);
    // The strip opens from 94 to 126 in steps of 16 and ends at the full 130.
    EXPECT_EQ(Heights(window.sizes), (std::vector<int>{94, 110, 126, 130}));
    window.sizes.clear();
    panel->ShowNumberStrip(false);
    clock.Advance(100);
    EXPECT_EQ(Heights(window.sizes), (std::vector<int>{129, 113, 97, 93}));
    EXPECT_FALSE(Placed(kBtnTvDigitFirst));
}

TEST_F(PanelTest, DestructionDuringAnAnimationLeavesNoTimer) {
    Make();
    panel->EnterVcrMode();
    panel.reset();
    // Destroying the panel must stop its timer, so the clock advance below can fire nothing.
    EXPECT_EQ(clock.ActiveTimerCount(), 0u);
    clock.Advance(1000);
}

}  // namespace
}  // namespace tv::ui::testing
