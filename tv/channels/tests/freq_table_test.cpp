/*
 * Tests CFreqTable on images built by MakeBlock and MakeFreqFile. The tests cover conversion of a
 * channel to its divider and band words, lookup by country with fallback, rejection of damaged
 * files, name fields filled to their end, the record fields round trip with its byte layout, and
 * saving in place. Conversion cases are parameterized: each one edits a fresh block and then loads
 * it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tv/channels/freq_table.h"
#include "tv/channels/tests/channel_fixtures.h"

namespace zem::test {
namespace {

// The middle/high offset of 38.9 differs from the low offset of 45.75, so each band's offset shows
// in the divider.
CountryInfo Testland() {
    CountryInfo s{"Testland"};
    s.ifMidHigh = 38.9f;
    return s;
}

struct ConvertCase {
    const char* what;
    std::function<void(FreqBlock&)> edit;
    int source;
    int channel;
    TunerWords expected;
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTest, GivesDividerAndBandWord) {
    const ConvertCase& c = GetParam();
    FreqBlock block = MakeBlock(Testland());
    if (c.edit) c.edit(block);
    CFreqTable table;
    ASSERT_EQ(table.LoadFromBytes(MakeFreqFile({block}), "Testland"), CFreqTable::LoadResult::Loaded);
    EXPECT_EQ(table.Convert(c.source, c.channel), c.expected) << c.what;
}

// f is captured by copy, so the returned edit can outlive the call.
auto SetAir(int n, std::function<void(ChannelRecord&)> f) {
    return [=](FreqBlock& b) { f(b.channels[kSourceAir][n]); };
}

// Traced with the default records. Cable 1: (61 + 45.75) * 16 = 1708. At 159.75 MHz: (159.75 +
// 45.75) * 16 = 3288, low band. At 450 MHz: (450 + 38.9) * 16 = 7822.4, truncated to 7822, high
// band, so both edges count as inclusive. Channel 3 at 74 MHz: (74 + 45.75) * 16 = 1916. Number 10
// is past the 10 records (0 to 9). A fine tune of 0x7FFFFFFF gives the 16-bit truncation of 1660 +
// 0xFFFF, which is 1659.
INSTANTIATE_TEST_SUITE_P(
    Channels, ConvertTest,
    ::testing::Values(
        // Air 1 at 58 MHz: (58 + 45.75) * 16 = 1660, low band.
        ConvertCase{"low band", nullptr, kSourceAir, 1, {1660, 0xA0}},
        // Cable 1 at 61 MHz.
        ConvertCase{"cable source", nullptr, kSourceCable, 1, {1708, 0xA0}},
        ConvertCase{"just below the middle edge",
                    SetAir(2, [](ChannelRecord& r) { r.frequency = 159.75f; }),
                    kSourceAir,
                    2,
                    {3288, 0xA0}},
        // (160 + 38.9) * 16 = 3182.4, truncated.
        ConvertCase{"exactly at the middle edge",
                    SetAir(2, [](ChannelRecord& r) { r.frequency = 160.0f; }),
                    kSourceAir,
                    2,
                    {3182, 0x90}},
        ConvertCase{"exactly at the high edge",
                    SetAir(2, [](ChannelRecord& r) { r.frequency = 450.0f; }),
                    kSourceAir,
                    2,
                    {7822, 0x30}},
        ConvertCase{"one offset for all bands",
                    [](FreqBlock& b) {
                        // With this flag the low offset applies above the middle edge too: (160 +
                        // 45.75) * 16 = 3292, still in the middle band.
                        b.header.flags |= kCountryOneOffset;
                        b.channels[0][2].frequency = 160.0f;
                    },
                    kSourceAir,
                    2,
                    {3292, 0x90}},
        ConvertCase{"fine tune added after truncation",
                    SetAir(1, [](ChannelRecord& r) { r.fineTune = -7; }),
                    kSourceAir,
                    1,
                    {1653, 0xA0}},
        // Channel 3 takes channel 5's 90 MHz but keeps its own fine tune of +2.
        ConvertCase{"remap keeps own fine tune",
                    [](FreqBlock& b) {
                        // Channel 5 is at 50 + 8 * 5 = 90 MHz: (90 + 45.75) * 16 = 2172. Adding
                        // channel 3's own +2 gives 2174; channel 5's +50 is not used.
                        b.channels[0][3].remapTarget = 5;
                        b.channels[0][3].fineTune = 2;
                        b.channels[0][5].fineTune = 50;
                    },
                    kSourceAir,
                    3,
                    {2174, 0xA0}},
        ConvertCase{"remap target beyond the table keeps own frequency",
                    SetAir(3, [](ChannelRecord& r) { r.remapTarget = 200; }),
                    kSourceAir,
                    3,
                    {1916, 0xA0}},
        ConvertCase{"remap target past the count keeps own frequency",
                    SetAir(3, [](ChannelRecord& r) { r.remapTarget = 12; }),
                    kSourceAir,
                    3,
                    {1916, 0xA0}},
        ConvertCase{"number past the count gives divider 0", nullptr, kSourceAir, 10, {0, 0xA0}},
        ConvertCase{"number past every table gives nothing", nullptr, kSourceAir, 200, {0, 0}},
        ConvertCase{"huge fine tune wraps to 16 bits",
                    SetAir(1, [](ChannelRecord& r) { r.fineTune = 0x7FFFFFFF; }),
                    kSourceAir,
                    1,
                    {static_cast<uint16_t>(1660 + 0xFFFF), 0xA0}},
        ConvertCase{"garbage frequency",
                    SetAir(1, [](ChannelRecord& r) { r.frequency = 1e30f; }),
                    kSourceAir,
                    1,
                    {0, 0x30}}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// Secondia has 70 air and 126 cable channels. Matching is on the exact name. An unknown country
// still loads the last block (index 2, 5 air channels) but reports CountryNotFound.
TEST(FreqTableLoad, FindsEachCountryAndFallsBackToTheLastBlock) {
    CountryInfo second{"Secondia", 70, 126};
    second.midEdge = 170.0f;
    const auto file = MakeFreqFile({MakeBlock(Testland()), MakeBlock(second), MakeBlock({"Thirdia", 5, 5})});
    struct Case {
        const char* country;
        CFreqTable::LoadResult result;
        int block;
        int airCount;
    } cases[] = {
        {"Testland", CFreqTable::LoadResult::Loaded, 0, 10},
        {"Secondia", CFreqTable::LoadResult::Loaded, 1, 70},
        {"Thirdia", CFreqTable::LoadResult::Loaded, 2, 5},
        {"Nowhere", CFreqTable::LoadResult::CountryNotFound, 2, 5},
        {"Testlan", CFreqTable::LoadResult::CountryNotFound, 2, 5},  // exact match only
    };
    for (const Case& c : cases) {
        CFreqTable table;
        EXPECT_EQ(table.LoadFromBytes(file, c.country), c.result) << c.country;
        EXPECT_TRUE(table.IsLoaded());
        EXPECT_EQ(table.LoadedBlockIndex(), c.block) << c.country;
        EXPECT_EQ(table.Count(kSourceAir), c.airCount) << c.country;
    }
}

// withCount overwrites the int32 at byte 44 of the first block's header, which follows the 4-byte
// leading index. withLast overwrites that leading index. Every case must leave the table unloaded
// with a count of 0.
TEST(FreqTableLoad, DamagedFilesLeaveTheTableUnloaded) {
    const auto good = MakeFreqFile({MakeBlock(Testland()), MakeBlock({"Secondia"})});
    auto withCount = [&](int32_t air) {
        FreqBlock b = MakeBlock(Testland());
        auto f = MakeFreqFile({b});
        std::memcpy(f.data() + 4 + 44, &air, 4);
        return f;
    };
    auto withLast = [&](int32_t last) {
        auto f = good;
        std::memcpy(f.data(), &last, 4);
        return f;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"count field cut short", {1, 0}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"records cut short", std::vector<uint8_t>(good.begin(), good.begin() + 4 + 80 + 56 * 3)},
        {"channel count above 150", withCount(151)},
        {"negative channel count", withCount(-1)},
        {"negative block index", withLast(-1)},
        {"more blocks announced than present", withLast(7)},
    };
    for (const Case& c : cases) {
        CFreqTable table;
        EXPECT_EQ(table.LoadFromBytes(c.file, "Nowhere"), CFreqTable::LoadResult::Damaged) << c.what;
        EXPECT_FALSE(table.IsLoaded()) << c.what;
        EXPECT_EQ(table.Count(kSourceAir), 0) << c.what;
    }
    // A damaged block after the wanted country is never reached.
    CFreqTable table;
    // withLast(7) announces blocks that are not there, but Testland is the first block and is
    // found before they matter.
    EXPECT_EQ(table.LoadFromBytes(withLast(7), "Testland"), CFreqTable::LoadResult::Loaded);
}

// Each field is filled to its end with no terminator. The names read back stop at the field end:
// 31 characters for the channel name and 26 for the country name.
TEST(FreqTableLoad, NamesWithoutTerminatorStayInsideTheirFields) {
    FreqBlock b = MakeBlock(Testland());
    std::memset(b.channels[0][1].name.data(), 'x', ChannelRecord::kNameSize);
    b.header.countryName.fill('Q');
    CFreqTable table;
    ASSERT_EQ(table.LoadFromBytes(MakeFreqFile({b}), std::string(26, 'Q')), CFreqTable::LoadResult::Loaded);
    EXPECT_EQ(table.Channel(kSourceAir, 1)->Name(), std::string(31, 'x'));
    EXPECT_EQ(table.Header().CountryName(), std::string(26, 'Q'));
}

TEST(FreqTableFile, RecordFieldsRoundTripIncludingLongLockLengths) {
    zem::testing::TempDir dir;
    const auto path = (dir / "FREQ.tbl").string();
    FreqBlock b = MakeBlock(Testland());
    ChannelRecord& r = b.channels[kSourceCable][4];
    r.flags = 0xFF;
    r.lockType = kLockWeekly;
    r.lockDay = 7;
    r.lockHour = 23;
    r.lockMinute = 59;
    r.lockLength = 1439;
    r.password = {'a', 'B', '3', '#'};
    r.fineTune = -100;
    r.remapTarget = 9;
    r.locked = 1;
    WriteFile(path, MakeFreqFile({b}));

    CFreqTable table;
    ASSERT_EQ(table.Load(path, "Testland"), CFreqTable::LoadResult::Loaded);
    ASSERT_TRUE(table.Save(path));
    CFreqTable again;
    ASSERT_EQ(again.Load(path, "Testland"), CFreqTable::LoadResult::Loaded);
    const ChannelRecord& back = *again.Channel(kSourceCable, 4);
    EXPECT_EQ(back.flags, 0xFF);
    EXPECT_EQ(back.lockType, kLockWeekly);
    EXPECT_EQ(back.lockDay, 7);
    EXPECT_EQ(back.lockHour, 23);
    EXPECT_EQ(back.lockMinute, 59);
    EXPECT_EQ(back.lockLength, 1439);
    EXPECT_EQ(back.password, r.password);
    EXPECT_EQ(back.Name(), "C4");
    EXPECT_EQ(back.fineTune, -100);
    EXPECT_EQ(back.remapTarget, 9);
    EXPECT_EQ(back.locked, 1);

    // File layout: password, then a copy of the name's first four bytes, then the name.
    const auto bytes = ReadFile(path);
    // 4-byte index + 80-byte header + 56 bytes for each record. The cable records follow the 10
    // air records, so cable 4 starts at 4 + 80 + 56 * 14 = 868.
    const size_t at = 4 + 80 + 56 * (10 + 4);
    EXPECT_EQ(bytes[at + 6], kLockWeekly | 0x50);  // 1439 = 0x59F: bits 8-11 in the high nibble
    EXPECT_EQ(bytes[at + 10], 0x9F);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[at + 11]), 6), std::string("aB3#C4"));
    EXPECT_EQ(bytes[at + 19], 'C');
}

// Firstia uses the full 150 channels per source. Save rewrites only the loaded block in place, so
// the size is unchanged and all three countries still load. Exactly one byte differs, since 42
// differs from the old 0 only in the low byte.
TEST(FreqTableFile, SaveUpdatesTheLoadedBlockAndKeepsEveryOtherCountry) {
    zem::testing::TempDir dir;
    const auto path = (dir / "FREQ.tbl").string();
    const std::vector<FreqBlock> blocks = {MakeBlock({"Firstia", 150, 150}), MakeBlock(Testland()),
                                           MakeBlock({"Lastia", 3, 4})};
    const auto original = MakeFreqFile(blocks);
    WriteFile(path, original);

    CFreqTable table;
    ASSERT_EQ(table.Load(path, "Testland"), CFreqTable::LoadResult::Loaded);
    table.Channel(kSourceAir, 2)->fineTune = 42;
    ASSERT_TRUE(table.Save(path));

    const auto saved = ReadFile(path);
    ASSERT_EQ(saved.size(), original.size());
    for (const char* country : {"Firstia", "Testland", "Lastia"}) {
        CFreqTable t;
        EXPECT_EQ(t.LoadFromBytes(saved, country), CFreqTable::LoadResult::Loaded) << country;
    }
    CFreqTable again;
    again.LoadFromBytes(saved, "Testland");
    EXPECT_EQ(again.LoadedBlockIndex(), 1);
    EXPECT_EQ(again.Channel(kSourceAir, 2)->fineTune, 42);
    // Only that one field differs from the original file.
    size_t differing = 0;
    for (size_t i = 0; i < saved.size(); ++i) differing += saved[i] != original[i];
    EXPECT_EQ(differing, 1u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// With the file gone, Save writes the loaded block alone, so it loads back at index 0. A table
// that was never loaded refuses to save and creates no file.
TEST(FreqTableFile, SaveWhenTheFileNoLongerHoldsTheBlockWritesThatBlockAlone) {
    zem::testing::TempDir dir;
    const auto path = (dir / "FREQ.tbl").string();
    WriteFile(path, MakeFreqFile({MakeBlock({"Firstia"}), MakeBlock(Testland())}));
    CFreqTable table;
    ASSERT_EQ(table.Load(path, "Testland"), CFreqTable::LoadResult::Loaded);
    std::filesystem::remove(path);
    ASSERT_TRUE(table.Save(path));
    CFreqTable again;
    EXPECT_EQ(again.Load(path, "Testland"), CFreqTable::LoadResult::Loaded);
    EXPECT_EQ(again.LoadedBlockIndex(), 0);

    CFreqTable unloaded;
    EXPECT_FALSE(unloaded.Save((dir / "other.tbl").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "other.tbl"));
}

}  // namespace
}  // namespace zem::test
