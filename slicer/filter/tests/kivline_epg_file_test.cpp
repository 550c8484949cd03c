// The guide file: loaded when a mode-3 capture begins, completed, sorted and saved
// into each configured directory when it ends.
#include "slicer/filter/tests/kivline_fixture.h"
#include "slicer/filter/tests/station_fields.h"

#include "common/settings/settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace slicer::testing {
namespace {

using namespace platform;
namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const CEpgTable& table, std::size_t bytes = CEpgTable::kFileSize) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(table.Bytes().data()), static_cast<std::streamsize>(bytes));
}

EpgRecord OldRecord(std::uint16_t block) {
    EpgRecord record;
    record.blockNumber = block;
    record.day = 3;
    record.month = 2;
    record.year = 24;
    record.title[0] = 'A';
    return record;
}

class KivlineEpgFile : public KivlineFixture {
protected:
    void SetUp() override {
        KivlineFixture::SetUp();
        Connect(VbiType(16, 1440));
        fs::create_directories(m_ownDir);
        fs::create_directories(m_otherDir);
    }
    void SetDir(const char* settingsFile, const fs::path& dir) {
        ASSERT_TRUE(zem::WriteString("APPLICATION_INFO", "PATH_NAME", dir.string(), settingsFile));
    }
    // One mode-3 capture over a whole cycle of the station's fields.
    void Collect() {
        CallbackRecorder recorder;
        Start(kModeEpg);
        StationFields fields(zem::vcard::EVbiLayout::Samples1440);
        ASSERT_TRUE(fields.ok());
        // A block is complete when the next one starts: two cycles bring all of them.
        for (std::uint64_t n = 0; n < 2 * fields.CycleFields() + 2; ++n) {
            ASSERT_EQ(m_source->Send(fields.Next()), S_OK);
        }
        ASSERT_EQ(m_control->EndCapture(), S_OK);
    }

    fs::path m_ownDir = m_dirs.root() / "app";
    fs::path m_otherDir = m_dirs.root() / "other";
};

TEST_F(KivlineEpgFile, CaptureMergesIntoTheFileAndSavesBothCopies) {
    SetDir("Zemtuvo.ini", m_ownDir);
    SetDir("Velt713x.ini", m_otherDir);
    CEpgTable before;
    before.SetRecord(5, 0, OldRecord(77));
    before.SetRecord(5, 1, OldRecord(12));
    WriteFile(m_ownDir / "EPGData.EPG", before);

    Collect();

    const std::vector<std::uint8_t> own = ReadFile(m_ownDir / "EPGData.EPG");
    ASSERT_EQ(own.size(), CEpgTable::kFileSize);
    EXPECT_EQ(ReadFile(m_otherDir / "EPGData.EPG"), own);
    const CEpgTable& table = Engine().EpgTable();
    ASSERT_TRUE(std::equal(own.begin(), own.end(), table.Bytes().begin()));

    // Loaded records survive, sorted behind the free ones.
    EXPECT_EQ(table.Record(5, 98).blockNumber, 12);
    EXPECT_EQ(table.Record(5, 99).blockNumber, 77);
    EXPECT_EQ(table.Record(5, 0).month, 0);
    // The station's own programmes are network 1; the guide listed too few networks
    // for its codes to be taken, so the built-in codes are written.
    EpgRecord krimi;
    for (std::size_t j = 0; j < CEpgTable::kRecords; ++j) {
        const EpgRecord record = table.Record(1, j);
        if (std::string(reinterpret_cast<const char*>(record.title.data())) == "Krimi") krimi = record;
    }
    EXPECT_EQ(krimi.day, 15);
    EXPECT_EQ(krimi.month, 1);
    EXPECT_EQ(krimi.year, 37);
    EXPECT_EQ(krimi.startHour, 20);  // local time
    EXPECT_EQ(krimi.startMinute, 15);
    EXPECT_EQ(krimi.stopHour, 21);
    EXPECT_EQ(krimi.stopMinute, 45);
    EXPECT_EQ(table.Record(0, 0).networkCode, 0x0D94);
    EXPECT_EQ(table.Record(14, 50).networkCode, 0x0AC1);
}

TEST_F(KivlineEpgFile, WithoutDirectoriesNothingIsWritten) {
    Collect();
    EXPECT_TRUE(fs::is_empty(m_ownDir));
    EXPECT_TRUE(fs::is_empty(m_otherDir));
    EXPECT_FALSE(fs::exists(m_dirs.config() + "/EPGData.EPG"));
}

TEST_F(KivlineEpgFile, ShortFileLoadsItsWholeRecordsAndLoadDefaultsToTheOldFolder) {
    // Without PATH_NAME the file is looked for in "C:\Program Files\Radiq Tuner".
    const fs::path drive = m_dirs.root() / "drive_c";
    std::ofstream(m_dirs.config() + "/drives.ini") << "[Drives]\nC=" << drive.string() << "\n";
    CEpgTable file;
    file.SetRecord(0, 0, OldRecord(5));
    file.SetRecord(0, 1, OldRecord(6));
    WriteFile(drive / "Program Files" / "Radiq Tuner" / "EPGData.EPG", file, 64 + 40);

    CallbackRecorder recorder;
    Start(kModeEpg);
    const CEpgTable& table = Engine().EpgTable();
    EXPECT_EQ(table.Record(0, 0).blockNumber, 5);
    EXPECT_EQ(table.Record(0, 1).blockNumber, 0);  // cut short: stays zero
    EXPECT_EQ(m_control->EndCapture(), S_OK);
}

TEST_F(KivlineEpgFile, OtherModesNeitherLoadNorSave) {
    SetDir("Zemtuvo.ini", m_ownDir);
    CEpgTable file;
    file.SetRecord(2, 0, OldRecord(9));
    WriteFile(m_ownDir / "EPGData.EPG", file);
    CallbackRecorder recorder;
    Start(kModeSlicedLines);
    EXPECT_EQ(Engine().EpgTable().Record(2, 0).blockNumber, 0);
    fs::remove(m_ownDir / "EPGData.EPG");
    EXPECT_EQ(m_control->EndCapture(), S_OK);
    EXPECT_FALSE(fs::exists(m_ownDir / "EPGData.EPG"));
}

}  // namespace
}  // namespace slicer::testing
