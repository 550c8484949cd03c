/*
 * Tests the readers' fall-backs, their use of a written install directory, cutting values to
 * buffer size, host mapping of joined paths, and the text form of written integers. Each test
 * first creates a PrivateSuiteDirs and reads or writes the settings file under its config()
 * directory.
 */
#include "common/settings/app_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Reader {
    const char* name;
    std::string (*read)();
    std::string fallBack;
};

// Each reader is paired with the value it must return when PATH_NAME is missing; the same table
// checks that all of them take a written value.
const Reader kReaders[] = {
    {"channel groups", zem::AppDirForChannelGroups, "C:\\Zemtuvo"},
    {"frequency table", zem::AppDirForFreqTable, "C:\\Zemtuvo"},
    {"album", zem::AppDirForAlbum, "C:\\Zemtuvo"},
    {"file player", zem::AppDirForFilePlayer, "C:\\Zemtuvo"},
    {"main frame", zem::AppDirForMainFrame, "c:\\Zemtuvo"},
    {"tray launcher", zem::AppDirForTrayLauncher, "c:\\Zemtuvo"},
    {"EPG data", zem::AppDirForEpgData, "C:\\Program Files\\Zemtuvo"},
    {"record files", zem::AppDirForRecordFiles, "C:\\Program Files\\Zemtuvo"},
    {"station codes", zem::AppDirForStationCodes, "C:\\Program Files\\Radiq Tuner"},
    {"uninstaller", zem::AppDirForUninstaller, ""},
};

TEST(AppDir, EachReaderHasItsOwnFallBack) {
    zem::testing::PrivateSuiteDirs dirs;
    for (const Reader& r : kReaders) EXPECT_EQ(r.read(), r.fallBack) << r.name;
    EXPECT_EQ(zem::HelpDir(), "C:\\Program Files\\Zemtuvo");
}

TEST(AppDir, EveryReaderTakesTheInstalledDirectory) {
    zem::testing::PrivateSuiteDirs dirs;
    const std::string installed = "D:\\Apps\\Zemtuvo";
    ASSERT_TRUE(zem::WriteString("APPLICATION_INFO", "PATH_NAME", installed));
    for (const Reader& r : kReaders) EXPECT_EQ(r.read(), installed) << r.name;
}

TEST(AppDir, PathIsCutToTheReadersBuffer) {
    zem::testing::PrivateSuiteDirs dirs;
    const std::string longPath = "C:\\" + std::string(300, 'p');
    ASSERT_TRUE(zem::WriteString("APPLICATION_INFO", "PATH", longPath));
    // 259 is kPathSize 260 less the terminator; the importer's 200-character buffer keeps 199.
    EXPECT_EQ(zem::HelpDir(), longPath.substr(0, 259));
    EXPECT_EQ(zem::AppPathForIepgImporter(), longPath.substr(0, 199));
}

TEST(AppDir, AppFileJoinsAndMapsToTheHost) {
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path c = dirs.root() / "c";
    fs::create_directories(c / "Zemtuvo");
    std::ofstream(c / "Zemtuvo" / "ChGroup.dta") << "x";
    // drives.ini maps drive C to the directory c; the expected result is the file's on-disk
    // spelling "ChGroup.dta" for the requested "CHGROUP.DTA".
    std::ofstream(fs::path(dirs.config()) / "drives.ini") << "[Drives]\nC=" << c.string() << "\n";
    EXPECT_EQ(zem::AppFile(zem::AppDirForChannelGroups(), "CHGROUP.DTA"),
              (c / "Zemtuvo" / "ChGroup.dta").string());
    // Drive X has no mapping, so the join cannot be mapped and comes back empty.
    EXPECT_EQ(zem::AppFile("X:\\nowhere", "f"), "");
}

TEST(Settings, IntegersAreWrittenAsDecimalText) {
    zem::testing::PrivateSuiteDirs dirs;
    ASSERT_TRUE(zem::WriteInt("HW_INFO", "VOLUME_NUMBER", 12));
    ASSERT_TRUE(zem::WriteInt("TVInfo", "ChAir", -1));
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    ASSERT_TRUE(zem::WriteInt("TVInfo", "Min", -2147483647 - 1));
    std::ifstream in(fs::path(dirs.config()) / zem::kSettingsFile);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[HW_INFO]\nVOLUME_NUMBER=12\n\n[TVInfo]\nChAir=-1\nMin=-2147483648\n");
    // Lower-case section and key names still find the values written in mixed case.
    EXPECT_EQ(zem::ReadInt("tvinfo", "chair", 0), -1);
    EXPECT_EQ(zem::ReadInt("TVInfo", "Min", 0), -2147483647 - 1);
    EXPECT_EQ(zem::ReadString("HW_INFO", "VOLUME_NUMBER", "", 2), "1");
    EXPECT_EQ(zem::ReadString("HW_INFO", "Missing", "dflt"), "dflt");
}

}  // namespace
