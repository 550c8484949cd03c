/*
 * Checks CEpgTable's file handling and ordering. Records built by Sample are placed with
 * SetRecord(group, index), written by Save as a fixed-size little-endian image, and read back by
 * Load against a reference date. The results are compared through Bytes, RecordBytes and Record.
 * Load clears the table first, takes only whole 64-byte records, and frees records whose date or
 * time no programme can have while keeping every other byte. Save must leave an existing target
 * untouched when it fails, and SortByBlockNumber moves whole records within one group.
 */
#include "slicer/core/epg_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

#include "common/testing/temp_dir.h"

namespace slicer {
namespace {

// Reference date for Load: a record dated exactly one year later (2025-06-15) is kept, one day
// more is freed, and past years have no lower limit.
constexpr CivilDate kToday{2024, 6, 15};

// Every field is in range and 31 December 2024 lies within a year of kToday, so Load keeps this
// record; each case changes one field to break it.
EpgRecord Sample(std::uint16_t block) {
    EpgRecord r;
    r.networkCode = 0x0DC1;
    r.blockNumber = block;
    r.day = 31;
    r.month = 12;
    r.year = 24;
    r.startMinute = 59;
    r.startHour = 23;
    r.stopMinute = 1;
    r.stopHour = 2;
    r.title.fill('T');  // full 53 bytes, no terminator
    return r;
}

TEST(EpgTable, FileRoundTripIsLittleEndianImage) {
    zem::testing::TempDir dir;
    auto table = std::make_unique<CEpgTable>();
    table->SetRecord(1, 2, Sample(0x0102));
    // What a writer killed an hour ago left beside the file.
    std::ofstream(dir / "EPGData.EPG.Ab12Cd") << "partial";
    // The leftover temporary is aged an hour so that it is stale when Save runs; the directory
    // check at the end expects it to be gone.
    std::filesystem::last_write_time(dir / "EPGData.EPG.Ab12Cd",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(table->Save(dir / "EPGData.EPG"));
    // With 64-byte records and 6400-byte groups, this image holds 27 groups of 100 records,
    // whether or not they are set.
    EXPECT_EQ(std::filesystem::file_size(dir / "EPGData.EPG"), 172800u);

    std::ifstream in(dir / "EPGData.EPG", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Group 1 starts at 6400 and record 2 lies 128 bytes into it. Network code 0x0DC1 is stored
    // low byte first, then block 0x0102, and the 53-byte title ends on the record's last byte, 63.
    const std::size_t at = 6400 + 2 * 64;
    EXPECT_EQ(static_cast<unsigned char>(bytes[at]), 0xC1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[at + 1]), 0x0D);
    EXPECT_EQ(static_cast<unsigned char>(bytes[at + 2]), 0x02);
    EXPECT_EQ(static_cast<unsigned char>(bytes[at + 3]), 0x01);
    EXPECT_EQ(bytes[at + 63], 'T');

    auto loaded = std::make_unique<CEpgTable>();
    ASSERT_TRUE(loaded->Load(dir / "EPGData.EPG", kToday));
    EXPECT_EQ(loaded->Bytes(), table->Bytes());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "EPGData.EPG");  // no temporary left behind
    }
}

TEST(EpgTable, ShortOrMissingFileLoadsCompleteRecordsOnly) {
    zem::testing::TempDir dir;
    {
        std::ofstream out(dir / "short.EPG", std::ios::binary);
        // 74 bytes make one whole record of 0x07 bytes, which is a valid date and time in the
        // past, plus 10 bytes that do not make a second record.
        out << std::string(64 + 10, '\x07');
    }
    auto table = std::make_unique<CEpgTable>();
    table->SetRecord(5, 5, Sample(9));
    ASSERT_TRUE(table->Load(dir / "short.EPG", kToday));
    EXPECT_EQ(table->Record(0, 0).month, 7);
    EXPECT_EQ(table->Record(0, 1).month, 0);
    EXPECT_EQ(table->Record(5, 5).month, 0);  // cleared before loading

    table->SetRecord(5, 5, Sample(9));
    // Load on a missing file fails, yet it has still cleared the table.
    EXPECT_FALSE(table->Load(dir / "missing.EPG", kToday));
    EXPECT_EQ(table->Record(5, 5).month, 0);
}

TEST(EpgTable, LoadFreesRecordsNoProgrammeCanHaveAndKeepsTheRestExactly) {
    const struct {
        const char* name;
        void (*change)(EpgRecord&);
        bool kept;
    } cases[] = {
        {"valid", [](EpgRecord&) {}, true},
        {"month 0", [](EpgRecord& r) { r.month = 0; }, false},
        {"month 13", [](EpgRecord& r) { r.month = 13; }, false},
        {"day 0", [](EpgRecord& r) { r.day = 0; }, false},
        {"day 32", [](EpgRecord& r) { r.day = 32; }, false},
        {"start hour 24", [](EpgRecord& r) { r.startHour = 24; }, false},
        {"stop hour 24", [](EpgRecord& r) { r.stopHour = 24; }, false},
        {"start minute 60", [](EpgRecord& r) { r.startMinute = 60; }, false},
        {"stop minute 60", [](EpgRecord& r) { r.stopMinute = 60; }, false},
        {"a year ahead", [](EpgRecord& r) { r.year = 25, r.month = 6, r.day = 15; }, true},
        {"a year and a day ahead", [](EpgRecord& r) { r.year = 25, r.month = 6, r.day = 16; }, false},
        {"next year, later month", [](EpgRecord& r) { r.year = 25, r.month = 7, r.day = 1; }, false},
        {"far ahead", [](EpgRecord& r) { r.year = 255; }, false},
        {"long past", [](EpgRecord& r) { r.year = 0; }, true},
    };
    zem::testing::TempDir dir;
    auto file = std::make_unique<CEpgTable>();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Block i + 1 makes each case's record distinct, so a record landing in the wrong slot
        // would not compare equal.
        EpgRecord r = Sample(static_cast<std::uint16_t>(i + 1));
        cases[i].change(r);
        file->SetRecord(3, i, r);
    }
    ASSERT_TRUE(file->Save(dir / "EPGData.EPG"));
    auto table = std::make_unique<CEpgTable>();
    ASSERT_TRUE(table->Load(dir / "EPGData.EPG", kToday));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::uint8_t* loaded = table->RecordBytes(3, i);
        if (cases[i].kept) {
            EXPECT_TRUE(std::equal(loaded, loaded + CEpgTable::kRecordSize, file->RecordBytes(3, i)));
        } else {
            EXPECT_EQ(table->Record(3, i).networkCode, 0x0DC1) << "the network code stays";
            // A freed record keeps its first two bytes, the network code, and zeroes the remaining
            // 62.
            EXPECT_TRUE(std::all_of(loaded + 2, loaded + CEpgTable::kRecordSize, [](auto b) { return b == 0; }));
        }
    }
}

TEST(EpgTable, FailedSaveKeepsTheOldFile) {
    zem::testing::TempDir dir;
    auto table = std::make_unique<CEpgTable>();
    // Save fails both when the parent directory does not exist and when a directory occupies the
    // target name; that directory must survive the attempt.
    EXPECT_FALSE(table->Save(dir / "no-such-dir" / "EPGData.EPG"));
    std::filesystem::create_directory(dir / "EPGData.EPG");  // a directory in the way
    EXPECT_FALSE(table->Save(dir / "EPGData.EPG"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "EPGData.EPG"));
}

TEST(EpgTable, SortPutsFreeRecordsFirstThenAscendingBlocks) {
    auto table = std::make_unique<CEpgTable>();
    const std::uint16_t blocks[] = {0xFFFF, 5, 0x8000, 2};
    // The records sit at indices 0, 30, 60 and 90 of group 3; the other 96 records are empty with
    // block 0.
    for (std::size_t j = 0; j < 4; ++j) table->SetRecord(3, j * 30, Sample(blocks[j]));
    table->SortByBlockNumber();
    for (std::size_t j = 0; j < 96; ++j) EXPECT_EQ(table->Record(3, j).blockNumber, 0) << j;
    EXPECT_EQ(table->Record(3, 96).blockNumber, 2);
    EXPECT_EQ(table->Record(3, 97).blockNumber, 5);
    // 0x8000 sorts after 5, so block numbers compare as unsigned values.
    EXPECT_EQ(table->Record(3, 98).blockNumber, 0x8000);
    EXPECT_EQ(table->Record(3, 99).blockNumber, 0xFFFF);
    EXPECT_EQ(table->Record(3, 99).title[52], 'T');  // whole records move
}

}  // namespace
}  // namespace slicer
