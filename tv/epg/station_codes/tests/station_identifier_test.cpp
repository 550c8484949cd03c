/*
 * Tests of CStationIdentifier over a loaded tuner and a ScriptedVps: IdentifyStation polls VPS
 * reads for the current channel, stores the agreed code under the source's group in StationCodes
 * and names the channel, while Begin and End load, connect, disconnect and save. The Wait callback
 * records each requested delay instead of sleeping, so the number of polls shows in the waits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tv/channels/tests/channel_fixtures.h"
#include "tv/epg/station_codes/station_identifier.h"
#include "tv/epg/station_codes/tests/scripted_vps.h"

namespace zem::test {
namespace {

using ::testing::ElementsAre;

// A fresh fixture for each test: a tuner loaded from the fixtures with channel 4 current, an empty
// code table, a script with no reads, and an identifier whose table file lies in the tuner's
// directory.
struct IdentifyFixture {
    TunerFixture tuner;
    std::unique_ptr<CTunerCtrl> ctrl = tuner.Loaded();
    StationCodes codes;
    ScriptedVps vps;
    CStationIdentifier identifier{codes, vps, (tuner.dir / "CNImark.dat").string()};
    std::vector<int> waits;
    CStationIdentifier::Wait wait = [this](int ms) { waits.push_back(ms); };

    IdentifyFixture() { ctrl->SetCurrentChannel(4); }
};

constexpr StationCode kZdf{0x1D, 0xC2};
constexpr StationCode kOrfWien{0x0A, 0xD3};

// Without a signal there is one 100 ms wait and no read, the name is blanked and the stored code
// is overwritten with kUnidentifiedStation.
TEST(IdentifyStation, WithoutSignalClearsTheNameAndMarksTheChannelUnknown) {
    IdentifyFixture f;
    f.codes.Set(0, 4, kZdf);
    ASSERT_EQ(f.ctrl->Name(4), "A4");
    f.identifier.IdentifyStation(*f.ctrl, false, f.wait);
    EXPECT_EQ(f.ctrl->Name(4), "");
    EXPECT_EQ(f.codes.Get(0, 4), kUnidentifiedStation);
    EXPECT_EQ(f.vps.Count("read"), 0);
    EXPECT_THAT(f.waits, ElementsAre(100));
}

TEST(IdentifyStation, PollsUntilTwoReadsAgreeAndNamesTheChannel) {
    using R = std::optional<StationCode>;
    struct Case {
        const char* what;
        std::vector<R> reads;
        StationCode stored;
        const char* name;
        int reads_made;
    } cases[] = {
        {"steady code", {kZdf, kZdf}, kZdf, "ZDF", 2},
        {"code changes once", {kZdf, kOrfWien, kOrfWien}, kOrfWien, "ORF-FS2 WIEN", 3},
        {"no code at first", {std::nullopt, kZdf, kZdf}, kZdf, "ZDF", 3},
        {"half-decoded reads are ignored",
         {kZdf, StationCode{0x1D, 0xFF}, StationCode{0xFF, 0xC2}, kZdf},
         kZdf,
         "ZDF",
         4},
        {"changing every time: the last readable code wins",
         {StationCode{0xD, 0xC1}, kZdf, StationCode{0xD, 0xC7}, kOrfWien, StationCode{0xD, 0x94},
          StationCode{0xA, 0xC1}},
         StationCode{0xA, 0xC1},
         "ORF-FS1",
         6},
        {"code unknown to the table",
         {StationCode{0x0D, 0x86}, StationCode{0x0D, 0x86}},
         StationCode{0x0D, 0x86},
         "",
         2},
        {"lost at the end: no name, last candidate kept",
         {kZdf, kOrfWien, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         kOrfWien,
         "",
         6},
        {"never any code", {}, kUnidentifiedStation, "", 6},
    };
    // Each case builds its own fixture so the reads, waits and calls start empty; an exhausted
    // script answers no code.
    for (const Case& c : cases) {
        IdentifyFixture f;
        f.vps.reads.assign(c.reads.begin(), c.reads.end());
        f.identifier.IdentifyStation(*f.ctrl, true, f.wait);
        EXPECT_EQ(f.codes.Get(0, 4), c.stored) << c.what;
        EXPECT_EQ(f.ctrl->Name(4), c.name) << c.what;
        EXPECT_EQ(f.vps.Count("read"), c.reads_made) << c.what;
        EXPECT_EQ(f.waits.size(), static_cast<size_t>(c.reads_made)) << c.what << ": 100 ms before each poll";
        EXPECT_EQ(f.vps.calls.front(), "clear") << c.what << ": the previous channel's code is dropped first";
    }
}

// With cable selected the code goes to group 1, leaving group 0's entry for channel 9 untouched.
TEST(IdentifyStation, StoresUnderTheCurrentSourceAndChannel) {
    IdentifyFixture f;
    f.ctrl->SetSource(kSourceCable);
    f.ctrl->SetCurrentChannel(9);
    f.vps.reads = {kZdf, kZdf};
    f.identifier.IdentifyStation(*f.ctrl, true, f.wait);
    EXPECT_EQ(f.codes.Get(1, 9), kZdf);
    EXPECT_EQ(f.codes.Get(0, 9), kUnidentifiedStation);
    EXPECT_EQ(f.ctrl->Name(9), "ZDF");
}

// Begin loads the table (creating the file) and connects; End disconnects and saves, so a fresh
// table reads the code back.
TEST(StationIdentifier, LoadsAndConnectsThenDisconnectsAndSaves) {
    IdentifyFixture f;
    const auto path = f.tuner.dir / "CNImark.dat";
    ASSERT_TRUE(f.identifier.Begin());
    EXPECT_TRUE(std::filesystem::exists(path)) << "loading a missing table creates it";
    f.vps.reads = {kZdf, kZdf};
    f.identifier.IdentifyStation(*f.ctrl, true, f.wait);
    f.identifier.End();
    EXPECT_EQ(f.vps.calls.front(), "connect");
    EXPECT_EQ(f.vps.calls.back(), "disconnect");
    StationCodes saved;
    ASSERT_TRUE(saved.Load(path.string()));
    EXPECT_EQ(saved.Get(0, 4), kZdf);
}

// When Connect fails, Begin returns false and the identifier stays inactive; End then neither
// disconnects nor saves, so the file the load created stays empty.
TEST(StationIdentifier, WithoutSlicerTheScanCarriesOnAndNothingIsSaved) {
    IdentifyFixture f;
    f.vps.connectResult = false;
    EXPECT_FALSE(f.identifier.Begin());
    EXPECT_FALSE(f.identifier.IsActive());
    f.identifier.End();
    EXPECT_EQ(f.vps.Count("disconnect"), 0);
    EXPECT_EQ(std::filesystem::file_size(f.tuner.dir / "CNImark.dat"), 0u);
}

}  // namespace
}  // namespace zem::test
