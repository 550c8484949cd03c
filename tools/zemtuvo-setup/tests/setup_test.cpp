// Runs the built zemtuvo-setup against a private settings directory and reads
// back what it wrote.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun RunSetup(const std::string& args) {
    ToolRun run;
    const std::string command = std::string("'") + ZEM_SETUP_EXE + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[512];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SetupTool : public ::testing::Test {
protected:
    SetupTool() {
        fs::create_directories(m_appDir);
        std::ofstream(m_appDir / "FREQ.tbl") << "table";
    }
    std::string Settings() const {
        std::ifstream in(fs::path(m_dirs.config()) / "Zemtuvo.ini");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    zem::testing::PrivateSuiteDirs m_dirs;
    fs::path m_appDir = m_dirs.root() / "share" / "zemtuvo";
};

TEST_F(SetupTool, WritesTheInstallerKeysAndKeepsTheUsersOwn) {
    std::ofstream(fs::path(m_dirs.config()) / "Zemtuvo.ini")
        << "; mine\n[HW_INFO]\nVOLUME_NUMBER=20\nTDA9840Found=1\n[TVInfo]\nCountryName=Germany\n";
    const ToolRun run = RunSetup("--appdir '" + m_appDir.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;

    const std::string bin = fs::path(ZEM_SETUP_EXE).parent_path().string();
    EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "PATH_NAME", ""), m_appDir.string());
    EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "PATH", ""), m_appDir.string());
    EXPECT_EQ(zem::ReadString("TVTuner", "TV_Tuner", ""), bin + "/Zemtuvo");
    EXPECT_EQ(zem::ReadString("TVTuner", "CDPlayer", ""), bin + "/Discara");
    EXPECT_EQ(zem::ReadString("TVTuner", "UNINST", ""), bin + "/Purgel");
    EXPECT_FALSE(zem::ReadString("TVTuner", "Scheduler", "").empty());
    struct Key {
        const char* section;
        const char* key;
        int value;
    };
    const Key keys[] = {
        {"PRODUCTINFO", "TunerStyle", 1}, {"PRODUCTINFO", "Remote", 1},
        {"PRODUCTINFO", "SoundType", 1},  {"HW_INFO", "TDA9873Found", 1},
        {"HW_INFO", "TDA9840Found", 0},   {"HW_INFO", "MSP3410DFound", 0},
        {"HW_INFO", "MSP3415DFound", 0},  {"EPG", "ETS", 2},
        {"HW_INFO", "VOLUME_NUMBER", 20},
    };
    for (const Key& k : keys) EXPECT_EQ(zem::ReadInt(k.section, k.key, -7), k.value) << k.key;
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "Germany");  // the user's choice stays
    EXPECT_EQ(Settings().rfind("; mine\n[HW_INFO]\nVOLUME_NUMBER=20\n", 0), 0u);

    // Running it again changes nothing.
    const std::string before = Settings();
    ASSERT_EQ(RunSetup("--appdir '" + m_appDir.string() + "'").exitCode, 0);
    EXPECT_EQ(Settings(), before);
}

TEST_F(SetupTool, OptionsChooseModelDecoderAndCountry) {
    const fs::path empty = m_dirs.root() / "empty";
    fs::create_directories(empty);
    const ToolRun run = RunSetup("--country 'Japan(NTSC)' --model basic --decoder msp3410d --appdir '" +
                                 empty.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("holds no FREQ.tbl"), std::string::npos) << run.output;
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "Japan(NTSC)");
    EXPECT_EQ(zem::ReadInt("PRODUCTINFO", "TunerStyle", -7), 0);
    EXPECT_EQ(zem::ReadInt("HW_INFO", "MSP3410DFound", -7), 1);
    EXPECT_EQ(zem::ReadInt("HW_INFO", "TDA9873Found", -7), 0);

    ASSERT_EQ(RunSetup("--decoder none --appdir '" + empty.string() + "'").exitCode, 0);
    EXPECT_EQ(zem::ReadInt("PRODUCTINFO", "SoundType", -7), 0);
    EXPECT_EQ(zem::ReadInt("HW_INFO", "MSP3410DFound", -7), 0);
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "Japan(NTSC)");
}

TEST_F(SetupTool, DefaultsFindTheShareFolderBesideThePrograms) {
    const ToolRun run = RunSetup("");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const fs::path expected =
        fs::weakly_canonical(fs::path(ZEM_SETUP_EXE).parent_path().parent_path() / "share" / "zemtuvo");
    EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "PATH_NAME", ""), expected.string());
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "Taiwan(NTSC)");
}

TEST_F(SetupTool, WritesTheStandardOfTheCountryUnlessTheUserChoseOne) {
    struct Case {
        const char* stored;  // [TVInfo] lines already in the settings file
        const char* args;
        const char* country;
        const char* standard;  // "" for no TVSystem key
        bool warns;
    };
    const Case cases[] = {
        {"", "", "Taiwan(NTSC)", "NTSC", false},
        {"", "--country 'West Europe(PALBG)'", "West Europe(PALBG)", "PALBG", false},
        {"", "--country 'Russia(SECAMDK)'", "Russia(SECAMDK)", "SECAMDK", false},
        {"", "--country 'France(SECAM)'", "France(SECAM)", "SECAM", false},
        {"", "--country 'Japan(NTSCJ)'", "Japan(NTSCJ)", "NTSCJ", false},
        {"", "--country 'Argentina(PALN)'", "Argentina(PALN)", "PALN", false},
        // A re-run keeps the user's own standard, e.g. one the SECAM/PAL switch wrote.
        {"CountryName=China(PALDK)\nTVSystem=SECAMDK\n", "", "China(PALDK)", "SECAMDK", false},
        {"CountryName=China(PALDK)\nTVSystem=SECAMDK\n", "--country 'Brazil(PALM)'", "Brazil(PALM)", "PALM",
         false},
        {"CountryName=Russia(SECAMDK)\n", "", "Russia(SECAMDK)", "SECAMDK", false},
        // Names that carry no standard leave the key alone.
        {"TVSystem=PALI\n", "--country Germany", "Germany", "PALI", true},
        {"", "--country 'Mars(PALX)'", "Mars(PALX)", "", true},
        {"", "--country '(PALBG) Land'", "(PALBG) Land", "", true},
        {"", "--country 'Land(palbg)'", "Land(palbg)", "", true},
        {"CountryName=Germany\n", "", "Germany", "", false},
    };
    const fs::path ini = fs::path(m_dirs.config()) / "Zemtuvo.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " | " + c.args);
        fs::remove(ini);
        if (*c.stored != '\0') std::ofstream(ini) << "[TVInfo]\n" << c.stored;
        const ToolRun run = RunSetup(std::string(c.args) + " --appdir '" + m_appDir.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("warning") != std::string::npos, c.warns) << run.output;
        EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), c.country);
        EXPECT_EQ(zem::ReadString("TVInfo", "TVSystem", ""), c.standard);
    }
}

TEST_F(SetupTool, BadArgumentsWriteNothing) {
    const char* bad[] = {"--model deluxe", "--decoder XYZ", "--country", "--frobnicate", "--appdir ''"};
    for (const char* args : bad) {
        const ToolRun run = RunSetup(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("Usage:"), std::string::npos) << args;
    }
    EXPECT_FALSE(fs::exists(fs::path(m_dirs.config()) / "Zemtuvo.ini"));
    const ToolRun help = RunSetup("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--country"), std::string::npos);
}

}  // namespace
