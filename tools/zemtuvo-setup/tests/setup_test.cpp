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

// exitCode stays -1 when the pipe cannot be opened or the tool does not exit normally. output
// holds stdout and stderr together.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// No locale region unless a test names one.
ToolRun RunSetup(const std::string& args, const std::string& env = "LC_ALL= LC_MESSAGES= LANG=",
                 const std::string& prefix = "") {
    ToolRun run;
    // The shell runs the whole line. env's assignments blank the locale variables unless a test
    // passes its own, prefix can wrap the command (as with the sh ulimit case), and 2>&1 merges
    // stderr into the captured output. Arguments are not quoted here, so callers single-quote
    // paths.
    const std::string command = prefix + "env " + env + " '" + ZEM_SETUP_EXE + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[512];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
    // pclose returns a wait status; WEXITSTATUS is only meaningful after WIFEXITED, otherwise -1
    // is reported.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Each test gets fresh private suite directories. The constructor leaves a placeholder FREQ.tbl in
// m_appDir, so runs given --appdir m_appDir find an existing table.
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

    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before the paths below because their initialisers call m_dirs.root(), and members
    // are initialised in declaration order.
    zem::testing::PrivateSuiteDirs m_dirs;
    fs::path m_appDir = m_dirs.root() / "share" / "zemtuvo";
    // The installed defaults, share/zemtuvo two levels above the executable, normalised so they
    // compare equal to the PATH_NAME written in the fallback test.
    const fs::path m_shipped =
        fs::weakly_canonical(fs::path(ZEM_SETUP_EXE).parent_path().parent_path() / "share" / "zemtuvo");
    const fs::path m_data = m_dirs.root() / "data";  // ZEMTUVO_DATA_DIR
};

// The pre-written settings hold a user comment, a key the installer does not own, a stale
// TDA9840Found=1 and a country with no standard. The run must keep the first two and the country,
// and reset the flag to 0.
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
    // A default of -7 tells a missing key apart from a written 0.
    const Key keys[] = {
        {"PRODUCTINFO", "TunerStyle", 1}, {"PRODUCTINFO", "Remote", 1},
        {"PRODUCTINFO", "SoundType", 1},  {"HW_INFO", "TDA9873Found", 1},
        {"HW_INFO", "TDA9840Found", 0},   {"HW_INFO", "MSP3410DFound", 0},
        {"HW_INFO", "MSP3415DFound", 0},  {"EPG", "ETS", 2},
        {"HW_INFO", "VOLUME_NUMBER", 20},
    };
    for (const Key& k : keys) EXPECT_EQ(zem::ReadInt(k.section, k.key, -7), k.value) << k.key;
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "Germany");  // the user's choice stays
    // rfind at position 0 is a starts-with test: the user's comment and first section must still
    // open the file.
    EXPECT_EQ(Settings().rfind("; mine\n[HW_INFO]\nVOLUME_NUMBER=20\n", 0), 0u);

    // Running it again changes nothing.
    const std::string before = Settings();
    ASSERT_EQ(RunSetup("--appdir '" + m_appDir.string() + "'").exitCode, 0);
    EXPECT_EQ(Settings(), before);
}

// The empty folder must be seeded from the shipped table, and the lowercase decoder name must
// still select MSP3410D.
TEST_F(SetupTool, OptionsChooseModelDecoderAndCountry) {
    const fs::path empty = m_dirs.root() / "empty";
    fs::create_directories(empty);
    const ToolRun run = RunSetup("--country 'Japan(NTSC)' --model basic --decoder msp3410d --appdir '" +
                                 empty.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    EXPECT_EQ(Bytes(empty / "FREQ.tbl"), Bytes(m_shipped / "FREQ.tbl")) << "the chosen folder is seeded";
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "Japan(NTSC)");
    EXPECT_EQ(zem::ReadInt("PRODUCTINFO", "TunerStyle", -7), 0);
    EXPECT_EQ(zem::ReadInt("HW_INFO", "MSP3410DFound", -7), 1);
    EXPECT_EQ(zem::ReadInt("HW_INFO", "TDA9873Found", -7), 0);

    // --decoder none clears SoundType and every Found flag. The country stays Japan(NTSC) because
    // it is stored and no --country is given.
    ASSERT_EQ(RunSetup("--decoder none --appdir '" + empty.string() + "'").exitCode, 0);
    EXPECT_EQ(zem::ReadInt("PRODUCTINFO", "SoundType", -7), 0);
    EXPECT_EQ(zem::ReadInt("HW_INFO", "MSP3410DFound", -7), 0);
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "Japan(NTSC)");
}

TEST_F(SetupTool, SeedsTheUsersDataFolderOnceAndKeepsItsFiles) {
    // Without --appdir the data folder m_data is used. No country is stored and the locale
    // variables are blank, so the default country is written.
    ASSERT_EQ(RunSetup("--model basic").exitCode, 0);
    EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "PATH_NAME", ""), fs::weakly_canonical(m_data).string());
    EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "PATH", ""), fs::weakly_canonical(m_data).string());
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "West Europe(PALBG)");
    // The table is the user's own copy; shipped skins are read from the installed tree.
    EXPECT_FALSE(fs::is_symlink(m_data / "FREQ.tbl"));
    EXPECT_EQ(Bytes(m_data / "FREQ.tbl"), Bytes(m_shipped / "FREQ.tbl"));
    ASSERT_TRUE(fs::is_symlink(m_data / "Skins" / "Graphite.skn"));
    EXPECT_EQ(fs::canonical(m_data / "Skins" / "Graphite.skn"), m_shipped / "Skins" / "Graphite.skn");

    // The user's changes and own skins survive running it again (as every "make run"
    // does); what went missing comes back; the other keys stay as they were.
    std::ofstream(m_data / "FREQ.tbl", std::ios::binary | std::ios::trunc) << "scanned, named, locked";
    std::ofstream(m_data / "Skins" / "Mine.skn") << "mine";
    fs::remove(m_data / "Skins" / "Graphite.skn");
    // --data-only must not rewrite the other keys: TunerStyle stays 0 from the first run even
    // though the default model would write 1.
    const ToolRun again = RunSetup("--data-only");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("warning"), std::string::npos) << again.output;
    EXPECT_EQ(Bytes(m_data / "FREQ.tbl"), "scanned, named, locked");
    EXPECT_EQ(Bytes(m_data / "Skins" / "Mine.skn"), "mine");
    EXPECT_TRUE(fs::is_symlink(m_data / "Skins" / "Graphite.skn"));
    EXPECT_EQ(zem::ReadInt("PRODUCTINFO", "TunerStyle", -7), 0);
    // Any entry other than links, the table, Skins and the two uninstall scripts counts as a
    // leftover temporary file.
    for (const auto& entry : fs::directory_iterator(m_data))
        EXPECT_TRUE(entry.is_symlink() || entry.path().filename() == "FREQ.tbl" ||
                    entry.path().filename() == "Skins" || entry.path().filename() == "uninstall-card" ||
                    entry.path().filename() == "uninstall-suite")
            << "temporary file left: " << entry.path();
}

TEST_F(SetupTool, AnUnusableDataFolderLeavesTheShippedDefaultsInUse) {
    const fs::path aFile = m_dirs.root() / "a-file";
    std::ofstream(aFile) << "x";
    struct Case {
        const char* what;
        std::string env;
        std::string prefix;
    };
    // The first case points ZEMTUVO_DATA_DIR below a regular file, so the folder cannot be
    // created. In the second, ulimit -f caps file size and trap "" XFSZ ignores the signal, so
    // oversized writes fail with an error instead of killing the tool. exec "$0" "$@" then runs
    // env with the remaining words.
    const Case cases[] = {
        {"cannot be created", "ZEMTUVO_DATA_DIR='" + (aFile / "data").string() + "'", ""},
        // A file size limit makes the copy fail as on a full disk (the settings still fit).
        {"full", "", "sh -c 'trap \"\" XFSZ; ulimit -f 8; exec \"$0\" \"$@\"' "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without settings, so PATH_NAME can only come from this run.
        fs::remove(fs::path(m_dirs.config()) / "Zemtuvo.ini");
        const ToolRun run = RunSetup("", "LANG= " + c.env, c.prefix);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("use the shipped defaults"), std::string::npos) << run.output;
        // On failure PATH_NAME must point at the shipped defaults and not at a half-filled folder.
        EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "PATH_NAME", ""), m_shipped.string());
        EXPECT_FALSE(fs::exists(m_data / "FREQ.tbl")) << "no partial copy";
        if (fs::exists(m_data)) {
            for (const auto& entry : fs::directory_iterator(m_data))
                EXPECT_TRUE(entry.is_symlink() || entry.path().filename() == "Skins")
                    << "temporary file left: " << entry.path();
        }
        // Once the folder can be written, the next run moves to it.
        const ToolRun later = RunSetup("--data-only");
        ASSERT_EQ(later.exitCode, 0) << later.output;
        EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "PATH_NAME", ""), fs::weakly_canonical(m_data).string());
        // Removed so the next case begins without a data folder.
        fs::remove_all(m_data);
    }
}

TEST_F(SetupTool, TheCountryComesFromTheLocaleUnlessChosen) {
    struct Case {
        const char* env;
        const char* country;
    };
    const Case cases[] = {
        {"LANG=de_DE.UTF-8", "West Europe(PALBG)"},
        {"LANG=de_AT.UTF-8", "West Europe(PALBG)"},
        {"LANG=nl_NL.UTF-8", "West Europe(PALBG)"},
        {"LANG=it_IT", "West Europe(PALBG)"},
        {"LANG=es_ES.UTF-8@euro", "West Europe(PALBG)"},
        {"LANG=en_GB.UTF-8", "UK/Ireland(PALI)"},
        {"LANG=ga_IE.UTF-8", "UK/Ireland(PALI)"},
        {"LANG=en_US.UTF-8", "USA(NTSC)"},
        {"LANG=ja_JP.UTF-8", "Japan(NTSCJ)"},
        {"LANG=zh_TW.UTF-8", "Taiwan(NTSC)"},
        {"LANG=zh_CN.UTF-8", "China(PALDK)"},
        {"LANG=en_AU.UTF-8", "Australia(PALBG)"},
        {"LANG=ru_RU.UTF-8", "Russia(SECAMDK)"},
        {"LANG=pl_PL.UTF-8", "Russia(SECAMDK)"},
        {"LANG=fr_FR.UTF-8", "France(SECAM)"},
        {"LANG=pt_BR.UTF-8", "Brazil(PALM)"},
        {"LANG=es_AR.UTF-8", "Argentina(PALN)"},
        // No region, or one no table covers: West Europe.
        {"LANG=C.UTF-8", "West Europe(PALBG)"},
        {"LANG=POSIX", "West Europe(PALBG)"},
        {"LANG=en_ZA.UTF-8", "West Europe(PALBG)"},
        {"LANG=en_USA", "West Europe(PALBG)"},
        // LC_ALL before LC_MESSAGES before LANG; one without a region gives way.
        {"LC_ALL=fr_FR.UTF-8 LANG=en_GB.UTF-8", "France(SECAM)"},
        {"LC_MESSAGES=ja_JP.UTF-8 LANG=en_GB.UTF-8", "Japan(NTSCJ)"},
        {"LC_ALL=C LANG=en_GB.UTF-8", "UK/Ireland(PALI)"},
    };
    const fs::path ini = fs::path(m_dirs.config()) / "Zemtuvo.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        fs::remove(ini);
        // The blanks come first and the case's assignments after them; env applies them in order,
        // so the case's values win.
        const ToolRun run = RunSetup("--appdir '" + m_appDir.string() + "'", std::string("LC_ALL= LC_MESSAGES= LANG= ") + c.env);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), c.country);
    }
    // A country given or stored before wins over the locale.
    ASSERT_EQ(RunSetup("--country 'Japan(NTSCJ)'", "LANG=en_GB.UTF-8").exitCode, 0);
    ASSERT_EQ(RunSetup("", "LANG=en_GB.UTF-8").exitCode, 0);
    EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), "Japan(NTSCJ)");
}

TEST_F(SetupTool, WritesTheStandardOfTheCountryUnlessTheUserChoseOne) {
    struct Case {
        const char* stored;  // [TVInfo] lines already in the settings file
        const char* args;
        const char* country;
        const char* standard;  // "" for no TVSystem key
        bool warns;
    };
    // Rows with warns true pass a --country whose name carries no known standard. "(PALBG) Land"
    // fails the final ')' test and "Land(palbg)" fails the case-sensitive match; a stored name
    // without a standard, as in the last row, draws no warning.
    const Case cases[] = {
        {"", "", "West Europe(PALBG)", "PALBG", false},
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
        // Pre-existing lines are written under a [TVInfo] header only for rows that have some.
        if (*c.stored != '\0') std::ofstream(ini) << "[TVInfo]\n" << c.stored;
        const ToolRun run = RunSetup(std::string(c.args) + " --appdir '" + m_appDir.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("warning") != std::string::npos, c.warns) << run.output;
        EXPECT_EQ(zem::ReadString("TVInfo", "CountryName", ""), c.country);
        EXPECT_EQ(zem::ReadString("TVInfo", "TVSystem", ""), c.standard);
    }
}

TEST_F(SetupTool, BadArgumentsWriteNothing) {
    // The shell's $(printf ...) puts real CR or LF characters into the argument. 255 'A's exceed
    // kMaxCountry (254), and "/" plus 259 'a's makes 260 characters, over kMaxPath (259).
    const std::string bad[] = {"--model deluxe", "--decoder XYZ", "--country", "--frobnicate", "--appdir ''",
                               // Values the settings file cannot keep whole: a line break, too long.
                               "--country \"$(printf 'West Europe(PALBG)\\nX')\"",
                               "--country \"$(printf 'A\\rB')\"", "--appdir \"$(printf '/tmp/a\\nb')\"", "--country " + std::string(255, 'A'),
                               "--appdir /" + std::string(259, 'a')};
    for (const std::string& args : bad) {
        const ToolRun run = RunSetup(args);
        // Every rejected command line must exit with 2 and print the usage text.
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("Usage:"), std::string::npos) << args;
    }
    // Checked after all the bad runs: none of them may have created the settings file.
    EXPECT_FALSE(fs::exists(fs::path(m_dirs.config()) / "Zemtuvo.ini"));
    const ToolRun help = RunSetup("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--country"), std::string::npos);
}

}  // namespace
