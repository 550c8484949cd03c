/*
 * Tests CPButton's hit testing, unknown-id handling and clearing, and CToolTips' lookup order. The
 * hit-test table shows the rectangle rule used across the toolkit: left and top edges are inside,
 * right and bottom edges are outside, and empty rectangles are never hit. On overlap, the lowest
 * id in the scanned range wins.
 */
#include "tv/ui/toolkit/pbutton.h"
#include "tv/ui/toolkit/tool_tips.h"

#include <gtest/gtest.h>

namespace tv::ui {
namespace {

TEST(PButton, HitTestTable) {
    // Ids 3 and 14 are never set and keep empty rectangles.
    CPButton b({1, 2, 3, 13, 14});
    b.Set(1, {15, 66, 54, 82});
    b.Set(2, {50, 66, 100, 82});  // overlaps 1 from x 50
    b.Set(13, {264, 38, 286, 59});
    struct Case {
        Point p;
        unsigned first, last, want;
    };
    const Case cases[] = {
        {{15, 66}, 1, 12, 1},                         // top-left corner is inside
        {{53, 81}, 1, 12, 1},                         // last pixel inside
        {{54, 70}, 1, 12, 2},                         // right edge is exclusive: falls to 2
        {{30, 82}, 1, 12, 0},                         // bottom edge is exclusive
        {{52, 70}, 1, 12, 1},                         // overlap: the lowest id wins
        {{52, 70}, 2, 12, 2},                         // outside the scanned range
        {{270, 40}, 1, 12, 0},                        // button of another region
        {{270, 40}, 13, 58, 13}, {{0, 0}, 1, 12, 0},  // empty rectangles (3, 14) are never hit
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.HitTest(c.p, c.first, c.last), c.want) << c.p.x << "," << c.p.y << " in " << c.first;
}

TEST(PButton, UnknownIdReportsAndYieldsTheFirstRectangle) {
    std::string reported;
    CPButton b({1, 5}, [&](const char* m) { reported = m; });
    b.Set(1, {1, 2, 3, 4});
    // A known id with an empty rectangle is not an error, so nothing is reported.
    EXPECT_EQ(b[5], Rect{});
    EXPECT_TRUE(reported.empty());
    // Id 10 is unknown, so the rectangle of the lowest id, 1, comes back.
    EXPECT_EQ(b[10], (Rect{1, 2, 3, 4}));
    EXPECT_EQ(reported, "In PButton::operator[] occurs error!");
    EXPECT_FALSE(b.Set(10, {0, 0, 1, 1}));
    EXPECT_FALSE(b.Has(10));
}

TEST(PButton, ClearEmptiesSoNoStaleButtonIsHit) {
    CPButton b({20, 21});
    b.Set(20, {0, 0, 10, 10});
    b.Set(21, {10, 0, 20, 10});
    b.Clear(20);
    EXPECT_EQ(b.HitTest({5, 5}, 0, 100), 0u);
    b.ClearAll();
    EXPECT_EQ(b.HitTest({15, 5}, 0, 100), 0u);
}

TEST(ToolTips, LastAddedToolWinsAndHiddenButtonsHaveNone) {
    CToolTips tips;
    tips.Add(1, {13, 12, 191, 57}, "Display Information");
    tips.Add(2, {100, 43, 184, 56}, "Volume");
    tips.Add(3, {}, "Hidden");
    // Both the first and the second tool contain 120,50; the later one wins.
    EXPECT_EQ(*tips.TextAt({120, 50}), "Volume");
    EXPECT_EQ(*tips.TextAt({20, 20}), "Display Information");
    EXPECT_EQ(tips.TextAt({0, 0}), nullptr);
    // The tool added with an empty rectangle is expected not to be kept.
    EXPECT_EQ(tips.Tools().size(), 2u);
    // Adding an existing id replaces that tool, so the count stays at two.
    tips.Add(2, {0, 0, 5, 5}, "Moved");
    EXPECT_EQ(tips.Tools().size(), 2u);
    EXPECT_EQ(*tips.TextAt({1, 1}), "Moved");
}

}  // namespace
}  // namespace tv::ui
