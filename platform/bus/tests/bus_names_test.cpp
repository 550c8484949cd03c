/*
 * Checks how a window identity becomes a bus name and an object path. A kind letter (T for title,
 * C for class) goes before the text. In these cases, spaces, punctuation, underscores, bytes with
 * the high bit set and NUL each become an underscore and two uppercase hex digits, while letters
 * and digits stay as they are. Empty text, or text whose escaped form is too long, yields an empty
 * string.
 */
#include "platform/bus/bus_names.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::bus {
namespace {

TEST(BusNames, EncodeIdentitiesIntoValidNames) {
    struct Case {
        IdentityKind kind;
        std::string text;
        std::string name;
    };
    // Each case gives the full bus name; the object path is checked against the same encoded
    // element.
    const Case cases[] = {
        {IdentityKind::Title, "Veltronix TV Tuner", "org.zemtuvo.window.TVeltronix_20TV_20Tuner"},
        {IdentityKind::Title, "Z100 - Idevazaz", "org.zemtuvo.window.TZ100_20_2D_20Idevazaz"},
        {IdentityKind::Class, "AUDORA", "org.zemtuvo.window.CAUDORA"},
        {IdentityKind::Title, "100", "org.zemtuvo.window.T100"},  // element never starts with a digit
        {IdentityKind::Title, "a_b.c", "org.zemtuvo.window.Ta_5Fb_2Ec"},
        {IdentityKind::Title, "\xC3\xA9\xFF", "org.zemtuvo.window.T_C3_A9_FF"},
        {IdentityKind::Title, std::string("a\0b", 3), "org.zemtuvo.window.Ta_00b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdentityBusName(c.kind, c.text), c.name) << c.text;
        const std::string path = IdentityObjectPath(c.kind, c.text);
        // The path uses a slash-separated prefix with the same encoded element as the bus name.
        EXPECT_EQ(path, "/org/zemtuvo/window/" + c.name.substr(std::string("org.zemtuvo.window.").size()));
    }
    // Title and class of the same text are different identities.
    EXPECT_NE(IdentityBusName(IdentityKind::Title, "X"), IdentityBusName(IdentityKind::Class, "X"));
    // Encoding is one-to-one: "_" itself is escaped.
    EXPECT_NE(IdentityBusName(IdentityKind::Title, "_20"), IdentityBusName(IdentityKind::Title, " "));
}

TEST(BusNames, EmptyOrOverlongTextHasNoName) {
    EXPECT_EQ(IdentityBusName(IdentityKind::Title, ""), "");
    EXPECT_EQ(IdentityObjectPath(IdentityKind::Title, ""), "");
    // 19 + 1 + 235 = 255 characters is the longest bus name.
    EXPECT_EQ(IdentityBusName(IdentityKind::Title, std::string(235, 'a')).size(), 255u);
    // One more character pushes the bus name past 255, so no name is produced.
    EXPECT_EQ(IdentityBusName(IdentityKind::Title, std::string(236, 'a')), "");
    // Each space escapes to 3 characters, so 79 spaces take 237 characters, more than the 235
    // allowed, even though the text itself is short; 78 spaces (234) would fit.
    EXPECT_EQ(IdentityBusName(IdentityKind::Title, std::string(79, ' ')), "");
    // The object path is refused at the same text length as the bus name.
    EXPECT_EQ(IdentityObjectPath(IdentityKind::Title, std::string(236, 'a')), "");
}

}  // namespace
}  // namespace platform::bus
