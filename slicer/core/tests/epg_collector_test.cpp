/*
 * Exercises CEpgCollector in two ways: guide blocks built by the fixture go through ProcessBlock,
 * and groups of sliced packets go through CollectEpg. The tests then check table records, network
 * code tables, the service name and the progress count. Each test starts from a fresh collector
 * held in a unique_ptr, and several replace it midway to start again from an empty state.
 * Programme hours and minutes are BCD bytes in UTC, and records are expected to hold binary values
 * in local time.
 */
#include "slicer/core/epg_collector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slicer/core/tests/epg_fixture.h"

namespace slicer {
namespace {

using namespace slicer::testing;

// These MJDs are 15 January and 1 July 2024 under DateFromMjd.
constexpr CivilDate kToday{2024, 1, 15};
constexpr unsigned kMjdJan15 = 60324;
constexpr unsigned kMjdJul1 = 60492;

class EpgCollectorTest : public ::testing::Test {
protected:
    // Progress callback: the tests expect no data pointer and collect each reported value in
    // order.
    static void Record(void* context, const std::uint8_t* data, std::int32_t value) {
        EXPECT_EQ(data, nullptr);
        static_cast<std::vector<int>*>(context)->push_back(value);
    }
    void Process(const std::vector<std::uint8_t>& block, CivilDate today = kToday) {
        collector->ProcessBlock(block.data(), block.size(), today);
    }
    // Packets are split into groups of 18 per SlicedLines; slots of a last, shorter group stay all
    // zero.
    void Feed(const std::vector<Slot>& packets) {
        for (std::size_t at = 0; at < packets.size(); at += 18) {
            SlicedLines lines{};
            for (std::size_t n = 0; n < 18 && at + n < packets.size(); ++n)
                PutSlot(lines, n, packets[at + n]);
            collector->CollectEpg(lines, kToday, &Record, &progress);
        }
    }
    EpgRecord At(std::size_t network, std::size_t record) const {
        return collector->Table().Record(network, record);
    }
    // The title up to its first zero byte, or all 53 bytes when none is zero.
    static std::string Title(const EpgRecord& r) {
        return std::string(r.title.begin(), std::find(r.title.begin(), r.title.end(), 0));
    }

    std::unique_ptr<CEpgCollector> collector = std::make_unique<CEpgCollector>();
    std::vector<int> progress;
};

TEST_F(EpgCollectorTest, ProgrammeIsStoredInLocalTime) {
    Programme p;
    p.block = 0x1234;
    p.network = 5;
    // The stop time 01:05 UTC is expected one hour later as well, 02:05.
    p.startHour = 0x23;  // 23:30 UTC on 15 January: 00:30 local on the 16th
    p.startMinute = 0x30;
    p.stopHour = 0x01;
    p.stopMinute = 0x05;
    // The bracket and tilde characters are expected as the Latin-1 umlauts and sharp s shown in
    // the check below.
    p.title = "M{rchen [\\]|}~";
    Process(PiBlock(p));
    const EpgRecord r = At(5, 0);
    EXPECT_EQ(r.blockNumber, 0x1234);
    EXPECT_EQ(r.day, 16);
    EXPECT_EQ(r.month, 1);
    EXPECT_EQ(r.year, 24);
    EXPECT_EQ(r.startHour, 0);
    EXPECT_EQ(r.startMinute, 30);
    EXPECT_EQ(r.stopHour, 2);
    EXPECT_EQ(r.stopMinute, 5);
    EXPECT_EQ(Title(r), "M\xE4rchen \xC4\xD6\xDC\xF6\xFC\xDF");
    EXPECT_EQ(collector->ReceivedNetworks()[0], 5);
}

TEST_F(EpgCollectorTest, LocalHourRules) {
    struct Case {
        unsigned mjd, utcHour, localHour;
    };
    // Expects one hour added on 15 January, 31 March and 1 November, and two hours on 1 July and 1
    // October; 0x23 UTC in summer wraps to hour 1.
    const Case cases[] = {
        {kMjdJan15, 0x09, 10},
        {kMjdJan15, 0x23, 0},
        {kMjdJul1, 0x22, 0},
        {kMjdJul1, 0x23, 1},
        {kMjdJul1, 0x08, 10},
        {kMjdJul1 - 92, 0x19, 20} /* March 31 */,
        {kMjdJul1 + 92, 0x19, 21} /* Oct 1 */,
        {kMjdJul1 + 123, 0x19, 20} /* Nov 1 */,
    };
    unsigned block = 1;
    for (const Case& c : cases) {
        Programme p;
        // Every case gets a new block number on the default network 1, so its record is found by
        // scanning all 100 records of that network.
        p.block = block++;
        p.mjd = c.mjd;
        p.startHour = c.utcHour;
        Process(PiBlock(p), CivilDate{2000, 1, 1});
        bool found = false;
        for (std::size_t j = 0; j < 100; ++j) {
            const EpgRecord r = At(1, j);
            if (r.blockNumber == p.block) {
                found = true;
                EXPECT_EQ(r.startHour, c.localHour) << "mjd " << c.mjd << " hour " << std::hex << c.utcHour;
            }
        }
        EXPECT_TRUE(found) << p.block;
    }
}

TEST_F(EpgCollectorTest, LocalStartAfterMidnightMovesTheDate) {
    struct Case {
        unsigned mjd, utcHour;
        int year;
        unsigned month, day;
    };
    // Each case is stored on its own network, so record 0 always holds it; year is kept as year -
    // 2000.
    const Case cases[] = {
        {kMjdJan15 - 15, 0x23, 24, 1, 1},   // 31 December 2023, 23:30 UTC: New Year 00:30
        {kMjdJan15 + 44, 0x23, 24, 2, 29},  // 28 February of a leap year
        {kMjdJul1, 0x22, 24, 7, 2},         // summer time: 22:30 UTC is 00:30
        {kMjdJan15, 0x22, 24, 1, 15},       // 23:30 local stays on its day
    };
    unsigned block = 1;
    for (const Case& c : cases) {
        Programme p;
        p.block = block;
        p.network = block++;
        p.mjd = c.mjd;
        p.startHour = c.utcHour;
        Process(PiBlock(p), CivilDate{2000, 1, 1});
        const EpgRecord r = At(p.network, 0);
        EXPECT_EQ(r.year, c.year) << "mjd " << c.mjd;
        EXPECT_EQ(r.month, c.month) << "mjd " << c.mjd;
        EXPECT_EQ(r.day, c.day) << "mjd " << c.mjd;
    }
}

TEST_F(EpgCollectorTest, RejectsImpossibleProgrammes) {
    struct Case {
        const char* what;
        Programme p;
    };
    const auto with = [](auto change) {
        Programme p;
        change(p);
        return p;
    };
    // Each case breaks one field: network 27 is past the last network, 0x5A is not a BCD minute,
    // 0x60 and 0x24 are out of range, and MJD 0 dates to 1858.
    const Case cases[] = {
        {"network 27", with([](Programme& p) { p.network = 27; })},
        {"minute 0x5A", with([](Programme& p) { p.startMinute = 0x5A; })},
        {"minute 60", with([](Programme& p) { p.stopMinute = 0x60; })},
        {"hour 24", with([](Programme& p) { p.startHour = 0x24; })},
        {"hour 0x1F", with([](Programme& p) { p.stopHour = 0x1F; })},
        {"year 1858", with([](Programme& p) { p.mjd = 0; })},
    };
    for (const Case& c : cases) {
        Process(PiBlock(c.p));
        for (std::size_t n = 0; n < 27; ++n) EXPECT_EQ(At(n, 0).month, 0) << c.what;
    }
    // Rejected programmes add no network to the progress count.
    EXPECT_EQ(collector->Progress(), 0);
}

TEST_F(EpgCollectorTest, RecordChoice) {
    Programme p;
    p.network = 2;
    // Fill all 100 records with current programmes.
    for (unsigned b = 1; b <= 100; ++b) {
        p.block = b;
        Process(PiBlock(p));
    }
    // With 100 records filled in block order, block 100 sits in the last record.
    EXPECT_EQ(At(2, 99).blockNumber, 100);
    // A new programme with every record current overwrites record 0.
    p.block = 500;
    Process(PiBlock(p));
    EXPECT_EQ(At(2, 0).blockNumber, 500);

    // A programme received again replaces its record even when a free record comes first.
    collector = std::make_unique<CEpgCollector>();
    p.block = 7;
    p.title = "Old";
    Process(PiBlock(p));
    p.block = 8;
    Process(PiBlock(p));
    EpgRecord freeFirst{};
    collector->Table().SetRecord(2, 0, freeFirst);  // record 0 free, block 8 in record 1
    p.title = "New";
    Process(PiBlock(p));
    // Record 0 stays free because the update went to block 8's own record.
    EXPECT_EQ(At(2, 0).month, 0);
    EXPECT_EQ(Title(At(2, 1)), "New");

    // A record dated before today is reused.
    p.block = 9;
    p.mjd = kMjdJan15 - 1;
    // Record 0 and record 1 now both hold block 8, so record 2 is the first free one.
    collector->Table().SetRecord(2, 0, At(2, 1));
    Process(PiBlock(p));  // yesterday: stored in record 2 (first free)
    p.block = 10;
    p.mjd = kMjdJan15;
    const EpgRecord before = At(2, 2);
    EXPECT_EQ(before.blockNumber, 9);
    for (std::size_t j = 3; j < 100; ++j)
        collector->Table().SetRecord(2, j, At(2, 0));  // no free records left
    Process(PiBlock(p));
    // No record is free and block 9 is dated yesterday, so block 10 takes record 2.
    EXPECT_EQ(At(2, 2).blockNumber, 10);
}

TEST_F(EpgCollectorTest, TitleFillsTheFieldWithoutTerminator) {
    Programme p;
    p.title = std::string(60, 'x');
    Process(PiBlock(p));
    const EpgRecord r = At(1, 0);
    // 60 characters fill all 53 title bytes, with nothing left for a terminator.
    EXPECT_EQ(std::string(r.title.begin(), r.title.end()), std::string(53, 'x'));

    // A title start byte of 0xA8 is skipped.
    p.block = 2;
    p.title = "Shifted";
    std::vector<std::uint8_t> block = PiBlock(p);
    // Inserting 0xA8 at byte 46 must leave both block number and title as if it were absent.
    block.insert(block.begin() + 46, 0xA8);
    Process(block);
    EXPECT_EQ(At(1, 1).blockNumber, 2);
    EXPECT_EQ(Title(At(1, 1)), "Shifted");
}

TEST_F(EpgCollectorTest, ApplicationInformation) {
    std::vector<unsigned> codes;
    for (unsigned i = 0; i < 27; ++i) codes.push_back(0x100 + i);
    // 27 codes, one per network, set the flag and write each code into all 100 records of its
    // network.
    Process(AiBlock(codes, "Guide Service"));
    EXPECT_TRUE(collector->IsAiReceived());
    EXPECT_EQ(At(0, 0).networkCode, 0x100);
    EXPECT_EQ(At(26, 99).networkCode, 0x11A);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(collector->ServiceName().data())), "Guide Service");

    // 26 networks: the table is kept, the flag not set.
    collector = std::make_unique<CEpgCollector>();
    codes.pop_back();
    Process(AiBlock(codes, "X"));
    EXPECT_FALSE(collector->IsAiReceived());
    EXPECT_EQ(At(0, 0).networkCode, 0);
    // The received codes are still kept in CniTable although the records are not written.
    EXPECT_EQ(collector->CniTable()[25], 0x119);

    // A network entry failing Hamming decoding drops the block.
    collector = std::make_unique<CEpgCollector>();
    codes.push_back(0x11A);
    std::vector<std::uint8_t> bad = AiBlock(codes, "X");
    // Flipping 0x40 changes D1, a single error that DecodeHamming84 rejects rather than corrects,
    // so no code at all is kept.
    bad[44 + 25 * 3 + 10] ^= 0x40;
    Process(bad);
    EXPECT_EQ(collector->CniTable()[0], 0);

    // A network count far past the block stays inside it.
    std::vector<std::uint8_t> huge = AiBlock({1, 2}, "X");
    // Both nibbles set to 15 give a count far above the two entries the block holds.
    huge[38] = Ham(0xF);
    huge[39] = Ham(0xF);
    Process(huge);
    EXPECT_EQ(collector->CniTable()[0], 0);
}

TEST_F(EpgCollectorTest, CollectsFromGuidePageOnly) {
    Programme a;
    a.block = 11;
    a.network = 3;
    Programme b;
    b.block = 12;
    b.network = 4;
    // Page DF of magazine 6 carries the blocks; a header of another page stops collection.
    std::vector<Slot> packets = GuidePackets(6, {PiBlock(a), PiBlock(b)});
    Feed(packets);
    EXPECT_TRUE(collector->IsEpgPageSeen());
    EXPECT_EQ(At(3, 0).blockNumber, 11);
    EXPECT_EQ(At(4, 0).blockNumber, 12);
    // One progress call per packet except the header; two networks out of 27 give 200 / 27 = 7.
    ASSERT_EQ(progress.size(), packets.size() - 1);
    EXPECT_EQ(progress.back(), 2 * 100 / 27);

    Programme c;
    c.block = 13;
    c.network = 5;
    std::vector<Slot> other = GuidePackets(6, {PiBlock(c)});
    // Header 0xDE instead of 0xDF: the block is not stored and no progress call is made.
    other[0] = HeaderPacket(6, 0xDE);
    Feed(other);
    EXPECT_EQ(At(5, 0).month, 0);
    EXPECT_EQ(progress.size(), packets.size() - 1);

    // BeginSession is expected to clear the page-seen flag and the progress count.
    collector->BeginSession();
    EXPECT_FALSE(collector->IsEpgPageSeen());
    EXPECT_EQ(collector->Progress(), 0);
}

TEST_F(EpgCollectorTest, NetworkZeroNeverCountsTowardsProgress) {
    // Network 0 is never counted and repeated networks count once, so only 7 and 8 add up to 7.
    for (unsigned net : {0u, 0u, 7u, 7u, 8u}) {
        Programme p;
        p.block = net + 1;
        p.network = net;
        Process(PiBlock(p));
    }
    EXPECT_EQ(collector->Progress(), 2 * 100 / 27);
}

TEST_F(EpgCollectorTest, OverlongBlockIsDroppedWithoutOverrun) {
    // Continuation packets without a block start for far more than the buffer holds.
    std::vector<Slot> packets{HeaderPacket(1, 0xDF)};
    Slot start = Packet(1, 1);
    start[5] = Ham(0);
    start[6] = Ham(0xC);
    packets.push_back(start);
    for (int n = 0; n < 80; ++n) {
        Slot more = Packet(1, 2);
        more[5] = Ham(15);
        packets.push_back(more);
    }
    Programme p;
    std::vector<Slot> next = GuidePackets(1, {PiBlock(p)});
    // The second header is dropped so the new block follows on the same guide page.
    packets.insert(packets.end(), next.begin() + 1, next.end());
    Feed(packets);
    EXPECT_EQ(At(1, 0).blockNumber, 1);  // the next block still decodes
}

TEST_F(EpgCollectorTest, PrepareSaveUsesBuiltInCodesWithoutApplicationInformation) {
    Programme p;
    p.block = 3;
    Process(PiBlock(p));
    p.block = 2;
    Process(PiBlock(p));
    collector->PrepareSave();
    // Without application information, PrepareSave writes the built-in codes and sorts each
    // network: free records first, then blocks 2 and 3 at the end.
    EXPECT_EQ(At(0, 0).networkCode, 0x0D94);
    EXPECT_EQ(At(14, 0).networkCode, 0x0AC1);
    EXPECT_EQ(At(1, 97).blockNumber, 0);
    EXPECT_EQ(At(1, 98).blockNumber, 2);
    EXPECT_EQ(At(1, 99).blockNumber, 3);
}

}  // namespace
}  // namespace slicer
