/*
 * Checks IniDocument on its own: that an unedited text parses and serializes back to identical
 * bytes, that Set, RemoveKey and RemoveSection change only their own lines, that added lines take
 * the file's line ending, and that Set refuses names that would not read back and cuts values at a
 * line break.
 */
#include "platform/profile/ini_document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::IniDocument;

// Whatever a file holds, reading it and writing it back unchanged gives the same bytes.
TEST(IniDocument, SerializeGivesBackTheTextAsRead) {
    // The texts cover empty input, a missing final newline, CRLF and mixed endings, NUL and high
    // bytes, and lines the parser ignores; the string built with an explicit length of 17 keeps
    // its NUL bytes.
    const std::string texts[] = {
        "",
        "\n",
        "[A]\nk=v\n",
        "[A]\nk=v",
        "[A]\r\nk=v\r\n\r\n; note\r\n",
        "mixed\r\nendings\nhere\r\n",
        std::string("bin\0ary\xff\x01=\x80\n[\0]\n", 17),
        "no section=1\n[unclosed\n  [ Spaced ]  trailing\n =empty name\n",
    };
    for (const std::string& t : texts) EXPECT_EQ(IniDocument::Parse(t).Serialize(), t) << t;
}

TEST(IniDocument, EditsKeepEveryOtherLine) {
    IniDocument doc = IniDocument::Parse(
        "; settings\n"
        "[First]\n"
        "Alpha = 1\n"
        "junk line\n"
        "Beta=2\n"
        "\n"
        "; about Second\n"
        "[Second]\n"
        "Gamma=3");
    ASSERT_TRUE(doc.Set("first", "ALPHA", "10"));  // in place, stored spelling kept
    ASSERT_TRUE(doc.Set("FIRST", "Delta", "4"));   // after the section's last key
    ASSERT_TRUE(doc.Set("Third", "Eps", "5"));     // new section at the end
    ASSERT_TRUE(doc.Set("Second", "Gamma", "30"));
    // Delta goes right after Beta, the section's last key, not after the blank line; Gamma's
    // missing final newline is supplied, and a blank line is added before the new [Third].
    EXPECT_EQ(doc.Serialize(),
              "; settings\n"
              "[First]\n"
              "Alpha=10\n"
              "junk line\n"
              "Beta=2\n"
              "Delta=4\n"
              "\n"
              "; about Second\n"
              "[Second]\n"
              "Gamma=30\n"
              "\n"
              "[Third]\n"
              "Eps=5\n");
}

TEST(IniDocument, NewLinesFollowTheFilesLineEnding) {
    IniDocument doc = IniDocument::Parse("[A]\r\nk=v\r\n");
    ASSERT_TRUE(doc.Set("A", "k", "w"));
    ASSERT_TRUE(doc.Set("A", "n", "1"));
    ASSERT_TRUE(doc.Set("B", "m", "2"));
    // Every added line, the blank one before [B] included, ends in "\r\n" because the first line
    // does.
    EXPECT_EQ(doc.Serialize(), "[A]\r\nk=w\r\nn=1\r\n\r\n[B]\r\nm=2\r\n");
}

TEST(IniDocument, RemoveKeyAndSection) {
    IniDocument doc = IniDocument::Parse("[A]\nk=1\nj=2\n[B]\nx=1\n[C]\ny=2\n");
    doc.RemoveKey("a", "K");
    doc.RemoveSection("b");
    doc.RemoveSection("missing");
    // Section B goes together with its key line, and removing an absent section leaves the text
    // unchanged.
    EXPECT_EQ(doc.Serialize(), "[A]\nj=2\n[C]\ny=2\n");
}

// Names or values that would not read back as written, or would add lines.
TEST(IniDocument, SetRefusesWhatCannotBeStoredOnOneLine) {
    IniDocument doc;
    EXPECT_FALSE(doc.Set("Sec]tion", "k", "v"));
    EXPECT_FALSE(doc.Set("S", "k=x", "v"));
    EXPECT_FALSE(doc.Set("S", "k\nx", "v"));
    EXPECT_FALSE(doc.Set("S", "[k", "v"));
    EXPECT_FALSE(doc.Set("S", ";k", "v"));
    EXPECT_FALSE(doc.Set("", "k", "v"));
    EXPECT_FALSE(doc.Set("S", " k", "v"));
    EXPECT_EQ(doc.Serialize(), "");
    // The value is cut at its first line break, so the rest never becomes a section or key of its
    // own.
    ASSERT_TRUE(doc.Set("S", "k", "first\n[Evil]\nx=1"));
    EXPECT_EQ(doc.Serialize(), "[S]\nk=first\n");
    EXPECT_FALSE(doc.Find("Evil", "x"));
}

}  // namespace
