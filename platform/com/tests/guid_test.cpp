/*
 * Checks the round trip of GUID text, the rejection of malformed text, and the result-code
 * helpers.
 */
#include "platform/com/guid.h"
#include "platform/com/unknown.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(GuidTest, FormatsAndParsesTheBracedForm) {
    const GUID decoder{0xC6E13350, 0x30AC, 0x11D0, {0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89, 0x56}};
    EXPECT_EQ(GuidToString(decoder), "{C6E13350-30AC-11D0-A18C-00A0C9118956}");
    GUID parsed;
    // Lower-case input parses to the same value that formats in upper case.
    ASSERT_TRUE(GuidFromString("{c6e13350-30ac-11d0-a18c-00a0c9118956}", parsed));
    EXPECT_EQ(parsed, decoder);
    EXPECT_EQ(GuidToString(IUnknown::kIid), "{00000000-0000-0000-C000-000000000046}");
}

TEST(GuidTest, RejectsMalformedText) {
    // The rejected forms are: empty, without braces, one digit short, one digit over, a colon in
    // place of a dash, a non-hex digit, and a wrong closing bracket.
    for (const char* text :
         {"", "C6E13350-30AC-11D0-A18C-00A0C9118956", "{C6E13350-30AC-11D0-A18C-00A0C911895}",
          "{C6E13350-30AC-11D0-A18C-00A0C91189567}", "{C6E13350:30AC-11D0-A18C-00A0C9118956}",
          "{C6E1335G-30AC-11D0-A18C-00A0C9118956}", "{C6E13350-30AC-11D0-A18C-00A0C9118956)"}) {
        GUID guid{1};
        EXPECT_FALSE(GuidFromString(text, guid)) << text;
    }
}

TEST(GuidTest, ResultCodes) {
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_TRUE(FAILED(E_NOINTERFACE));
    // Error 2 keeps its low 16 bits under 0x8007, and error 0 maps to S_OK.
    EXPECT_EQ(static_cast<uint32_t>(HRESULT_FROM_WIN32(2)), 0x80070002u);
    EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
}

}  // namespace
}  // namespace platform
