/*
 * Tests for the skin container format: a two-entry container built by BuildSkinContainer is parsed
 * back by CSkinContainer, and its bytes are checked against the expected little-endian layout.
 * Each of a table of damaged copies must be refused with a message and must leave the container
 * empty. Further cases cover an empty container, the builder's own refusals and the
 * write-then-load file round trip.
 */
#include "common/skin/skin_container.h"

#include "common/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace zem::skin {
namespace {

// Entries are given as id 152 then 151; the index keeps that order, while Ids() is expected back
// in ascending order. The 37 bytes are an 8-byte header, two 12-byte index records and 3 + 2 image
// bytes.
std::vector<uint8_t> TwoEntrySkin() {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildSkinContainer({{152, {1, 2, 3}}, {151, {9, 8}}}, bytes, error)) << error;
    return bytes;
}

// Writes v least significant byte first over b[at..at+3]; for example, 0x20 at 16 sets b[16] to
// 0x20 and b[17..19] to 0. b must already hold at + 4 bytes.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(SkinContainer, RoundTripKeepsEveryImageByItsId) {
    CSkinContainer c;
    std::string error;
    ASSERT_TRUE(c.Parse(TwoEntrySkin(), error)) << error;
    EXPECT_EQ(c.Count(), 2u);
    EXPECT_EQ(c.Ids(), (std::vector<uint32_t>{151, 152}));
    auto a = c.Find(152);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[2], 3);
    auto b = c.Find(151);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0], 9);
    EXPECT_TRUE(c.Find(321).empty());
}

TEST(SkinContainer, LayoutIsLittleEndianHeaderThenIndex) {
    const auto bytes = TwoEntrySkin();
    // Each 12-byte record holds id, offset and length as 32-bit values, and the 5 image bytes
    // follow the index.
    ASSERT_EQ(bytes.size(), 8u + 2 * 12 + 5);
    EXPECT_EQ(std::memcmp(bytes.data(), "ZSKN", 4), 0);
    EXPECT_EQ(bytes[4], 1);  // version
    EXPECT_EQ(bytes[6], 2);  // entry count
    EXPECT_EQ(bytes[8], 152);
    // 8 + 2 × 12 = 32, so the first image begins straight after the index, and the second follows
    // at 35.
    EXPECT_EQ(bytes[12], 32);  // first image right after the index
    EXPECT_EQ(bytes[16], 3);
}

TEST(SkinContainer, MalformedFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"short header", [](std::vector<uint8_t>& b) { b.resize(7); }},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"unknown version", [](std::vector<uint8_t>& b) { b[4] = 2; }},
        {"count beyond the limit",
         [](std::vector<uint8_t>& b) {
             // With the next line, the count becomes 0xFFFF across both count bytes.
             b[6] = 0xFF;
             b[7] = 0xFF;
         }},
        {"index past end of file", [](std::vector<uint8_t>& b) { b[6] = 200; }},
        {"offset inside the index", [](std::vector<uint8_t>& b) { PutU32(b, 12, 8); }},
        {"length past end of file", [](std::vector<uint8_t>& b) { PutU32(b, 16, 100); }},
        {"offset plus length wraps",
         [](std::vector<uint8_t>& b) {
             // The first entry's offset 0xFFFFFFF0 plus length 0x20 wraps to 0x10 in 32 bits, so
             // an end check done in 32 bits would pass.
             PutU32(b, 12, 0xFFFFFFF0u);
             PutU32(b, 16, 0x20);
         }},
        {"zero length", [](std::vector<uint8_t>& b) { PutU32(b, 16, 0); }},
        {"duplicate id", [](std::vector<uint8_t>& b) { PutU32(b, 20, 152); }},
        {"entries share bytes", [](std::vector<uint8_t>& b) { PutU32(b, 24, 34); }},
        {"two entries on the same bytes", [](std::vector<uint8_t>& b) { PutU32(b, 24, 32); }},
        {"truncated image data", [](std::vector<uint8_t>& b) { b.pop_back(); }},
    };
    // In the damaged copies, byte 12 is the first entry's offset, 16 its length, 20 the second id
    // and 24 the second offset. Offset 34 overlaps the first image's bytes 32..34, a count of 200
    // needs 2408 index bytes, and pop_back leaves the second image ending at 37 in a 36-byte file.
    for (const Case& c : cases) {
        auto bytes = TwoEntrySkin();
        c.damage(bytes);
        CSkinContainer container;
        std::string error;
        EXPECT_FALSE(container.Parse(bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A refused parse must leave no entries behind, not a partial index.
        EXPECT_EQ(container.Count(), 0u) << c.name;
        EXPECT_TRUE(container.Find(152).empty()) << c.name;
    }
}

TEST(SkinContainer, EmptySkinIsValidAndHoldsNothing) {
    std::vector<uint8_t> bytes;
    std::string error;
    // An empty entry list still builds a container that parses to zero entries.
    ASSERT_TRUE(BuildSkinContainer({}, bytes, error));
    CSkinContainer c;
    EXPECT_TRUE(c.Parse(bytes, error));
    EXPECT_EQ(c.Count(), 0u);
}

TEST(SkinContainer, BuilderRefusesDuplicateOrEmptyImages) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A repeated id and an empty image are both refused, matching the parser's duplicate and
    // zero-length rules.
    EXPECT_FALSE(BuildSkinContainer({{1, {1}}, {1, {2}}}, bytes, error));
    EXPECT_FALSE(BuildSkinContainer({{1, {}}}, bytes, error));
}

TEST(SkinContainer, FileRoundTripAndMissingFile) {
    zem::testing::TempDir dir;
    const std::string path = (dir / "Blue.skn").string();
    std::string error;
    ASSERT_TRUE(WriteSkinFile(path, {{264, {7, 7, 7}}}, error)) << error;
    CSkinContainer c;
    ASSERT_TRUE(c.LoadFile(path, error)) << error;
    EXPECT_EQ(c.Find(264).size(), 3u);
    // A failed load also drops what the earlier successful load held, as the next line checks.
    EXPECT_FALSE(c.LoadFile((dir / "missing.skn").string(), error));
    EXPECT_EQ(c.Count(), 0u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace zem::skin
