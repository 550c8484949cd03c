// Guide collection: every programme of the generator's schedule reaches the EPG table
// with its network, block number, date, local start and stop and Latin-1 title, and
// the EPG data file written from the table reads back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "slicer/core/epg_collector.h"
#include "slicer/roundtrip/tests/roundtrip_fixture.h"

namespace roundtrip {
namespace {

using slicer::CEpgCollector;
using slicer::CEpgTable;
using slicer::EpgRecord;

struct ExpectedProgramme {
    size_t network;
    uint16_t block;
    int year, month, day;  // the local date of the start
    int startHour, startMinute, stopHour, stopMinute;
    const char* title;  // Latin-1
};

// Collects over two cycles of the service (the last block of a cycle is complete only
// when the next block starts).
void Collect(const VbiStation& station, const VbiDateTime& start, const SignalCase& c,
             const slicer::CivilDate& today, CEpgCollector& collector) {
    CChain chain(station, start, OptionsOf(c));
    ASSERT_TRUE(chain.Ready());
    collector.Table().Clear();
    collector.BeginSession();
    const uint64_t fields = 2 * chain.Generator().CycleFields() + 2;
    for (uint64_t n = 0; n < fields; ++n) {
        chain.Step();
        collector.CollectEpg(chain.Slicer().Lines(), today, nullptr, nullptr);
    }
    EXPECT_TRUE(collector.IsEpgPageSeen());
}

std::string Title(const EpgRecord& r) {
    std::string s(reinterpret_cast<const char*>(r.title.data()), r.title.size());
    return s.substr(0, s.find('\0'));
}

size_t UsedRecords(const CEpgTable& table) {
    size_t n = 0;
    for (size_t net = 0; net < CEpgTable::kNetworks; ++net)
        for (size_t j = 0; j < CEpgTable::kRecords; ++j) n += table.Record(net, j).month != 0;
    return n;
}

void ExpectProgrammes(const CEpgTable& table, const std::vector<ExpectedProgramme>& expected) {
    for (const ExpectedProgramme& e : expected) {
        SCOPED_TRACE(e.title);
        const EpgRecord* found = nullptr;
        EpgRecord r;
        for (size_t j = 0; j < CEpgTable::kRecords && !found; ++j) {
            r = table.Record(e.network, j);
            if (r.month != 0 && r.blockNumber == e.block) found = &r;
        }
        ASSERT_NE(found, nullptr) << "network " << e.network << " block " << e.block;
        EXPECT_EQ(r.year + 2000, e.year);
        EXPECT_EQ(r.month, e.month);
        EXPECT_EQ(r.day, e.day);
        EXPECT_EQ(r.startHour, e.startHour);
        EXPECT_EQ(r.startMinute, e.startMinute);
        EXPECT_EQ(r.stopHour, e.stopHour);
        EXPECT_EQ(r.stopMinute, e.stopMinute);
        EXPECT_EQ(Title(r), e.title);
    }
    EXPECT_EQ(UsedRecords(table), expected.size());
}

// The test station's schedule as the table holds it. Local times: Central European
// time in January, summer time in July.
const std::vector<ExpectedProgramme> kTestSchedule = {
    {1, 1, 2024, 1, 15, 0, 30, 6, 0, "Nachtprogramm"},
    {1, 2, 2024, 1, 15, 6, 0, 20, 15,
     "Fr\xFChst\xFC"
     "ck"},
    {1, 3, 2024, 1, 15, 20, 15, 21, 45,
     "Tatort: \xDC"
     "ber Grenzen"},
    {1, 4, 2024, 1, 15, 22, 0, 0, 40, "Sp\xE4tnachrichten"},
    {0, 1, 2024, 1, 15, 20, 0, 20, 15, "Nachrichten"},
    {2, 1, 2024, 7, 1, 12, 0, 13, 0, "Sommer"},
};

class GuideRoundTrip : public ::testing::TestWithParam<SignalCase> {};

TEST_P(GuideRoundTrip, EveryProgrammeIsCollected) {
    auto collector = std::make_unique<CEpgCollector>();
    Collect(TestStation(), TestStart(), GetParam(), {2024, 1, 15}, *collector);
    ExpectProgrammes(collector->Table(), kTestSchedule);

    // The application information names three networks: read, but not all 27, so
    // the built-in codes go into the file.
    EXPECT_EQ(collector->CniTable()[0], 0x0DC1);
    EXPECT_EQ(collector->CniTable()[1], 0x0DC2);
    EXPECT_EQ(collector->CniTable()[2], 0x0D8F);
    EXPECT_EQ(collector->CniTable()[3], 0);
    EXPECT_EQ(TextAt(collector->ServiceName().data(), 13), std::string("Zweites Pr}f\0", 13));
    EXPECT_FALSE(collector->IsAiReceived());
    // Networks 1 and 2 count; network 0 never does.
    EXPECT_EQ(collector->ReceivedNetworks()[0], 1);
    EXPECT_EQ(collector->ReceivedNetworks()[1], 2);
    EXPECT_EQ(collector->ReceivedNetworks()[2], 0);
    EXPECT_EQ(collector->Progress(), 2 * 100 / 27);
}

TEST_P(GuideRoundTrip, SavedFileReadsBackTheSameProgrammes) {
    auto collector = std::make_unique<CEpgCollector>();
    Collect(TestStation(), TestStart(), GetParam(), {2024, 1, 15}, *collector);
    collector->PrepareSave();

    zem::testing::TempDir dir;
    const auto path = dir / "EPGData.EPG";
    ASSERT_TRUE(collector->Table().Save(path));
    EXPECT_EQ(std::filesystem::file_size(path), CEpgTable::kFileSize);
    auto reread = std::make_unique<CEpgTable>();
    ASSERT_TRUE(reread->Load(path, {2024, 1, 15}));
    EXPECT_TRUE(reread->Bytes() == collector->Table().Bytes());
    ExpectProgrammes(*reread, kTestSchedule);
    // Sorted: free records first, then block numbers ascending; built-in network codes.
    const EpgRecord last = reread->Record(1, CEpgTable::kRecords - 1);
    EXPECT_EQ(last.blockNumber, 4);
    EXPECT_EQ(reread->Record(1, CEpgTable::kRecords - 4).blockNumber, 1);
    EXPECT_EQ(last.networkCode, CEpgTable::kDefaultCniTable[1]);
    EXPECT_EQ(reread->Record(26, 0).networkCode, CEpgTable::kDefaultCniTable[26]);
}

INSTANTIATE_TEST_SUITE_P(Signals, GuideRoundTrip, ::testing::ValuesIn(kSignalCases), CaseName);

// A guide listing 27 networks, each with one evening programme.
VbiStation TwentySevenNetworks() {
    VbiStation st = TestStation();
    st.m_networks.clear();
    st.m_programmes.clear();
    for (int i = 0; i < 27; ++i) {
        st.m_networks.push_back({"Netz " + std::to_string(i), static_cast<uint16_t>(0x0D01 + i)});
        st.m_programmes.push_back(
            {At(2024, 1, 15, 19, i), At(2024, 1, 15, 20, i), "Sendung " + std::to_string(i), 0, i});
    }
    st.m_thisNetwork = 3;
    return st;
}

TEST(GuideRoundTripAllNetworks, ApplicationInformationSuppliesTheNetworkCodes) {
    for (const SignalCase& c : {kSignalCases[2], kSignalCases[3]}) {
        SCOPED_TRACE(c.name);
        auto collector = std::make_unique<CEpgCollector>();
        Collect(TwentySevenNetworks(), At(2024, 1, 15, 18, 0), c, {2024, 1, 15}, *collector);
        EXPECT_TRUE(collector->IsAiReceived());
        std::vector<ExpectedProgramme> expected;
        std::vector<std::string> titles;
        for (int i = 0; i < 27; ++i) titles.push_back("Sendung " + std::to_string(i));
        for (size_t i = 0; i < 27; ++i) {
            const int minute = static_cast<int>(i);
            expected.push_back({i, 1, 2024, 1, 15, 19, minute, 20, minute, titles[i].c_str()});
        }
        ExpectProgrammes(collector->Table(), expected);
        collector->PrepareSave();
        for (size_t i = 0; i < 27; ++i) {
            EXPECT_EQ(collector->Table().Record(i, 0).networkCode, 0x0D01 + i) << "network " << i;
            EXPECT_EQ(collector->Table().Record(i, 99).networkCode, 0x0D01 + i) << "network " << i;
        }
        EXPECT_EQ(collector->Progress(), 26 * 100 / 27);  // network 0 never counts
    }
}

}  // namespace
}  // namespace roundtrip
