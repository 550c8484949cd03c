/*
 * Checks the freqtbl listings against tables that the channel fixtures build in memory. It then
 * loads every country of the shipped FREQ.tbl with the tuner's reader. Finally it compares the
 * tuner words of three Taiwan frequencies. Only the shipped-table test depends on a generated
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tools/freqtbl/freqtbl_listing.h"
#include "tv/channels/file_bytes.h"
#include "tv/channels/tests/channel_fixtures.h"

namespace zem::test {
namespace {

TEST(FreqTblListing, ListsCountriesAndTheChannelsOfOne) {
    // Air count 3 and cable count 2 give two air channels and one cable channel in the listing,
    // since record 0 is not listed.
    FreqBlock b = MakeBlock({"Testland", 3, 2});
    b.channels[kSourceAir][2].locked = 1;
    // Locking channel 2 and remapping it to 1 makes its line the only one with the locked and
    // remap columns.
    b.channels[kSourceAir][2].remapTarget = 1;
    const auto file = MakeFreqFile({MakeBlock({"Firstia"}), b});

    std::ostringstream countries;
    EXPECT_TRUE(freqtbl::ListCountries(file, countries));
    EXPECT_NE(countries.str().find("  0  Firstia"), std::string::npos);
    // The expected spacing follows the %3d and %-26s widths of the listing format.
    EXPECT_NE(countries.str().find("  1  Testland                   air   3  cable   2"), std::string::npos);

    std::ostringstream channels, err;
    EXPECT_TRUE(freqtbl::ListChannels(file, "Testland", channels, err));
    EXPECT_EQ(
        channels.str(),
        "Air channels\n"
        "  1  A1                           58.00 MHz  divider  1660  band 0x00a0  in-list \n"
        "  2  A2                           66.00 MHz  divider  1660  band 0x00a0  in-list locked remap->1\n"
        "Cable channels\n"
        "  1  C1                           61.00 MHz  divider  1708  band 0x00a0  in-list \n");
}

TEST(FreqTblListing, ReportsMissingCountriesAndDamage) {
    const auto file = MakeFreqFile({MakeBlock({"Firstia"})});
    std::ostringstream out, err;
    EXPECT_FALSE(freqtbl::ListChannels(file, "Nowhere", out, err));
    EXPECT_EQ(err.str(), "no country \"Nowhere\" in the table\n");
    // Fifty bytes cut the single block short, so both the block walk and the country load must
    // report damage.
    const std::vector<uint8_t> cut(file.begin(), file.begin() + 50);
    EXPECT_FALSE(freqtbl::ListCountries(cut, out));
    err.str("");
    EXPECT_FALSE(freqtbl::ListChannels(cut, "Firstia", out, err));
    EXPECT_EQ(err.str(), "the table is damaged\n");
}

// The FREQ.tbl the build ships: every country loads with the tuner's reader.
TEST(ShippedFreqTable, EveryCountryLoads) {
    const std::string path = ZEM_SHIPPED_FREQ_TABLE;
    // Skipped rather than failed when the build has not generated the table.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no generated table at " << path;
    const auto bytes = channels::ReadWholeFile(path, 64u << 20);
    ASSERT_TRUE(bytes);
    std::vector<std::string> names;
    ASSERT_EQ(ForEachFreqBlock(*bytes,
                               [&](int, const FreqBlock& block, size_t, size_t) {
                                   names.push_back(block.header.CountryName());
                                   return true;
                               }),
              FreqFileStatus::Ok);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        CFreqTable table;
        ASSERT_EQ(table.LoadFromBytes(*bytes, name), CFreqTable::LoadResult::Loaded) << name;
        // Count includes record 0, so more than 1 means at least one air channel is there to
        // check.
        EXPECT_GT(table.Count(kSourceAir), 1) << name;
        for (int source : {kSourceAir, kSourceCable}) {
            for (int n = 1; n < table.Count(source); ++n) {
                const ChannelRecord& r = *table.Channel(source, n);
                if (r.frequency == 0.0f) continue;  // a number the plan leaves empty
                EXPECT_GT(r.frequency, 40.0f) << name << " " << n;
                EXPECT_LT(r.frequency, 1000.0f) << name << " " << n;
                // Every channel that has a frequency must convert to a nonzero divider.
                EXPECT_NE(table.Convert(source, n).divider, 0) << name << " " << n;
            }
        }
    }

    // Channels are found by frequency: how plan numbers map to record numbers is the table's own business.
    CFreqTable taiwan;
    ASSERT_EQ(taiwan.LoadFromBytes(*bytes, "Taiwan(NTSC)"), CFreqTable::LoadResult::Loaded);
    struct Case {
        float mhz;
        TunerWords words;
    } cases[] = {
        {55.25f, {1616, 0x8EA0}},   // low band
        {175.25f, {3536, 0x8E90}},  // middle band
        {471.25f, {8272, 0x8E30}},  // high band
    };
    for (const Case& c : cases) {
        int found = 0;
        // Compares the float exactly and stops at the first matching record; found stays 0 when no
        // air channel has that frequency.
        for (int n = 1; n < taiwan.Count(kSourceAir) && found == 0; ++n) {
            if (taiwan.Channel(kSourceAir, n)->frequency == c.mhz) found = n;
        }
        ASSERT_NE(found, 0) << c.mhz;
        EXPECT_EQ(taiwan.Convert(kSourceAir, found), c.words) << c.mhz;
    }
}

}  // namespace
}  // namespace zem::test
