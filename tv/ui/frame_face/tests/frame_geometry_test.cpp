#include "tv/ui/frame_face/frame_geometry.h"

#include <gtest/gtest.h>

namespace tv::ui {
namespace {

TEST(FrameGeometry, VideoAreaFramedAndFrameless) {
    EXPECT_EQ(VideoArea({365, 302}, true), (Rect{22, 30, 342, 270}));
    EXPECT_EQ(VideoArea({365, 302}, false), (Rect{0, 0, 365, 302}));
    EXPECT_EQ(ClientSizeForVideo({320, 240}, true), (Size{365, 302}));
    EXPECT_EQ(ClientSizeForVideo({320, 240}, false), (Size{320, 240}));
}

struct PositionCase {
    Point in;
    bool framed;
    int panelMode;
    Point out;
};

TEST(FrameGeometry, PositionKeepsTheVideoOnTheGridInReviewAndTimeShift) {
    const PositionCase cases[] = {
        // Framed in time shift: the window to 2 modulo 4, so the video at +22/+30 is on the grid.
        {{100, 200}, true, 6, {102, 202}},  // remainder 0 adds 2
        {{101, 201}, true, 6, {102, 202}},  // 1 adds 1
        {{102, 202}, true, 6, {102, 202}},
        {{103, 203}, true, 6, {102, 202}},  // 3 subtracts 1
        {{-1, -3}, true, 4, {-2, -2}},      // left of the screen: same grid
        {{-4, -5}, true, 4, {-2, -6}},
        // Frameless: multiples of 4.
        {{101, 102}, false, 6, {100, 104}},  // 1 subtracts 1, 2 adds 2
        {{103, 100}, false, 4, {104, 100}},  // 3 adds 1
        {{-1, -2}, false, 6, {0, 0}},
        {{-3, -7}, false, 6, {-4, -8}},
        // Other modes leave the position alone.
        {{101, 203}, true, 0, {101, 203}},
        {{101, 203}, false, 2, {101, 203}},
    };
    for (const PositionCase& c : cases) {
        const Point got = AlignWindowPosition(c.in, c.framed, c.panelMode);
        EXPECT_EQ(got.x, c.out.x) << c.in.x << "," << c.in.y << " framed " << c.framed;
        EXPECT_EQ(got.y, c.out.y) << c.in.x << "," << c.in.y << " framed " << c.framed;
        const Point video = c.framed ? Point{got.x + 22, got.y + 30} : got;
        if (c.panelMode == 4 || c.panelMode == 6) {
            EXPECT_EQ(((video.x % 4) + 4) % 4, 0);
            EXPECT_EQ(((video.y % 4) + 4) % 4, 0);
        }
    }
}

struct SizeCase {
    Size in;
    bool framed;
    Size out;
};

TEST(FrameGeometry, SizeMakesTheVideoAMultipleOfFour) {
    const SizeCase cases[] = {
        {{401, 300}, true, {401, 302}},  // width already 1 modulo 4; height 0 adds 2
        {{400, 301}, true, {401, 302}},  // width 0 adds 1; height 1 adds 1
        {{402, 303}, true, {401, 302}},  // width 2 subtracts 1; height 3 subtracts 1
        {{403, 302}, true, {405, 302}},  // width 3 adds 2
        {{365, 302}, true, {365, 302}},  {{321, 241}, false, {320, 240}},
        {{322, 243}, false, {324, 244}}, {{160, 120}, false, {160, 120}},
    };
    for (const SizeCase& c : cases) {
        const std::optional<Size> got = AlignClientSize(c.in, c.framed);
        ASSERT_TRUE(got.has_value()) << c.in.width << "x" << c.in.height;
        EXPECT_EQ(*got, c.out) << c.in.width << "x" << c.in.height;
        const Rect video = VideoArea(*got, c.framed);
        EXPECT_EQ(video.Width() % 4, 0);
        EXPECT_EQ(video.Height() % 4, 0);
    }
}

TEST(FrameGeometry, SizesBelowTheMinimumAreIgnored) {
    EXPECT_FALSE(AlignClientSize({157, 200}, false));  // 156 after alignment
    EXPECT_FALSE(AlignClientSize({200, 117}, false));
    EXPECT_FALSE(AlignClientSize({0, 0}, true));
    EXPECT_FALSE(AlignClientSize({-50, 300}, true));
    EXPECT_TRUE(AlignClientSize({159, 119}, false));  // 160 x 120 after alignment
}

}  // namespace
}  // namespace tv::ui
