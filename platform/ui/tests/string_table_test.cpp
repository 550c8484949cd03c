/*
 * Checks the shipped string table through LoadString and LoadStringA, and checks the parser on a
 * hand-made source that covers every error it reports.
 */
#include "platform/ui/string_table.h"

#include "data/strings/string_source.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(StringTableTest, TextsAreExactlyAsQuoted) {
    // Texts are compared byte for byte, so escapes such as \n and \" in the source must decode to
    // exactly these characters.
    const struct {
        unsigned id;
        const char* text;
    } cases[] = {
        {57366, "Mute"},
        {57416, "- Volume +"},
        {57440, "EXT."},
        {61926, "Invalid frequency number!"},
        {61948,
         "Your display color is lower than 16 bit.\nPlease set 16 bit or higher. If not, the program "
         "cannot work properly!"},
        {61953, "Please re-Install aplication!"},
        {62010,
         "If you want to change VGA Display Mode,\nyou must close the Veltronix Orvana application "
         "first.\nClose it now?"},
        {62014, "\nVideo Bit Rate :"},
        {62016, "KBits/s\nMPEG-II format\n\nIn this, it need about"},
        {62023,
         "To recieve EPG information, press the \"Scan\" button. This may take 5~10 minutes.\nTo exit "
         "this dialog, press the \"Exit\" button."},
        {62024, "EPG data isn't valid!\n"},
        {62026, " Initialize fail : cannot found EPG information."},
        {62028, "Retrieving... %d %% complete."},
        {62038, "SUB"},
        {62039, "Your harddisk %s has not enough free disk space for capture file!"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadString(c.id), c.text) << c.id;
}

TEST(StringTableTest, UnknownIdsGiveEmptyText) {
    EXPECT_EQ(LoadString(0), "");
    // 57344 lies in the table's id range yet has no entry, and 4'000'000'000 has more digits than
    // any id the parser accepts.
    EXPECT_EQ(LoadString(57344), "");
    EXPECT_EQ(LoadString(4'000'000'000u), "");
    // The buffer starts non-empty to show that an unknown id still writes the terminator.
    char buffer[4] = "xyz";
    EXPECT_EQ(LoadStringA(99999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(StringTableTest, LoadStringACutsToTheBuffer) {
    char buffer[5];
    EXPECT_EQ(LoadStringA(61946, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "Out ");
    // A zero size and a null buffer both return 0 before the table is read, leaving the buffer
    // untouched.
    EXPECT_EQ(LoadStringA(61946, buffer, 0), 0);
    EXPECT_EQ(LoadStringA(61946, nullptr, 10), 0);
}

TEST(StringTableTest, ShippedTableIsWellFormedWithoutRepeatedIds) {
    std::vector<std::string> errors;
    auto table = ParseStringTable(data::ZemtuvoStringSource(), errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    // The check is a floor rather than an exact count, so adding texts does not break the test.
    EXPECT_GE(table.size(), 67u);
    for (const auto& [id, text] : table) {
        EXPECT_GE(id, 57344u);
        EXPECT_FALSE(text.empty()) << id;
    }
}

TEST(StringTableTest, ParserReportsBadLinesAndKeepsTheFirstOfARepeatedId) {
    // The comment and the blank line are skipped, and the first and last entries parse. Every line
    // in between gives one error: a repeated id, an unclosed text, an unknown escape, trailing
    // text, no id, no blank, no quotes, and a ten-digit id.
    const char* source =
        "# comment\n"
        "\n"
        "  10 \"ten\"  \r\n"
        "10 \"again\"\n"
        "11 \"open\n"
        "12 \"bad \\q escape\"\n"
        "13 \"ok\" trailing\n"
        "x14 \"no id\"\n"
        "15\"no blank\"\n"
        "16 no quotes\n"
        "1234567890 \"too long\"\n"
        "17 \"tab\\there \\\\ \\\"q\\\"\"";
    std::vector<std::string> errors;
    auto table = ParseStringTable(source, errors);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[10], "ten");
    EXPECT_EQ(table[17], "tab\there \\ \"q\"");
    ASSERT_EQ(errors.size(), 8u);
    EXPECT_EQ(errors[0], "line 4: id 10 given twice");
    EXPECT_EQ(errors[1].rfind("line 5:", 0), 0u);
}

}  // namespace
}  // namespace platform
