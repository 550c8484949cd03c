// The uninstall entries the installer records, and its two scripts run on a private
// prefix: only listed files under the prefix go, then the folders left empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/testing/temp_dir.h"
#include "tools/zemtuvo-setup/uninstall_records.h"
#include "uninstall/records.h"
#include "uninstall/removal.h"

namespace zem::setup {
namespace {

namespace fs = std::filesystem;

// The prefix name holds a blank and an apostrophe to exercise the scripts' quoting. The list names
// installed files, a folder, a path climbing out through "lib/../../outside", the list itself, and
// an absolute path outside the prefix; bin/mine is installed but never listed.
class UninstallRecords : public ::testing::Test {
protected:
    UninstallRecords() : m_prefix(m_dirs.root() / "it's prefix"), m_app(m_dirs.root() / "app") {
        fs::create_directories(m_app);
        for (const char* file : {"bin/Zemtuvo", "bin/velt-remote", "lib/zemtuvo/libzemvelt.so",
                                 "lib/zemtuvo/Kivline.so", "share/zemtuvo/shipped/FREQ.tbl"})
            Write(m_prefix / file);
        Write(m_prefix / "bin/mine");     // not installed: stays
        Write(m_dirs.root() / "outside");  // listed, but not under the prefix: stays
        fs::create_directories(m_prefix / "share/zemtuvo/folder");
        // The list holds absolute paths, one per line, written under the prefix.
        std::ofstream list(m_prefix / "share/zemtuvo/installed-files");
        for (const char* file : {"bin/Zemtuvo", "bin/velt-remote", "lib/zemtuvo/libzemvelt.so",
                                 "lib/zemtuvo/Kivline.so", "share/zemtuvo/shipped/FREQ.tbl", "share/zemtuvo/folder",
                                 "lib/../../outside", "share/zemtuvo/installed-files"})
            list << (m_prefix / file).string() << "\n";
        list << (m_dirs.root() / "outside").string() << "\n";
    }
    static void Write(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    // printf turns the "\\n" in an answer into a newline that the script reads as its prompt
    // reply. The script's output is discarded, and the result is its exit status.
    int RunScript(const char* script, const std::string& args, const std::string& input = "") {
        const std::string command = "printf '" + input + "' | '" + (m_app / script).string() + "' " + args +
                                    " > /dev/null 2>&1";
        return WEXITSTATUS(std::system(command.c_str()));
    }

    testing::PrivateSuiteDirs m_dirs;
    fs::path m_prefix;
    fs::path m_app;
};

TEST_F(UninstallRecords, RecordsTheApplicationDirectoryAndBothCommands) {
    // WriteUninstallRecords returns an empty string on success.
    ASSERT_EQ(WriteUninstallRecords(m_app.string(), m_prefix.string()), "");
    using namespace zem::uninstall;
    const std::string root = std::string(kUninstallRoot) + "\\";
    EXPECT_EQ(ReadMachineString(kMakerKey, kApplicationPathValue, 4096), m_app.string());
    // Both uninstall commands are stored as script paths in double quotes.
    EXPECT_EQ(ReadMachineString((root + kProductUninstallKey).c_str(), kUninstallValue, 4096),
              "\"" + (m_app / kCardUninstallScript).string() + "\"");
    EXPECT_EQ(ReadMachineString((root + kSuiteUninstallKey).c_str(), kUninstallValue, 4096),
              "\"" + (m_app / kSuiteUninstallScript).string() + "\"");
}

TEST_F(UninstallRecords, CardScriptRemovesOnlyTheCardsInstalledFiles) {
    ASSERT_EQ(WriteUninstallRecords(m_app.string(), m_prefix.string()), "");
    EXPECT_EQ(RunScript(kCardUninstallScript, ""), 0);
    EXPECT_FALSE(fs::exists(m_prefix / "lib/zemtuvo/libzemvelt.so"));
    EXPECT_FALSE(fs::exists(m_prefix / "bin/velt-remote"));
    EXPECT_TRUE(fs::exists(m_prefix / "bin/Zemtuvo"));
    // The card script also deletes itself from the application folder.
    EXPECT_FALSE(fs::exists(m_app / kCardUninstallScript));
}

TEST_F(UninstallRecords, SuiteScriptAsksOnceThenRemovesTheListedFilesAndEmptyFolders) {
    ASSERT_EQ(WriteUninstallRecords(m_app.string(), m_prefix.string()), "");
    // A refusal, no input at all, and any answer other than y must each exit with 1 and remove
    // nothing.
    for (const char* answer : {"n\\n", "", "whatever\\n"}) {
        EXPECT_EQ(RunScript(kSuiteUninstallScript, "", answer), 1) << answer;
        EXPECT_TRUE(fs::exists(m_prefix / "bin/Zemtuvo")) << answer;
    }
    EXPECT_EQ(RunScript(kSuiteUninstallScript, "", "y\\n"), 0);
    EXPECT_FALSE(fs::exists(m_prefix / "bin/Zemtuvo"));
    EXPECT_FALSE(fs::exists(m_prefix / "lib")) << "folders left empty go";
    EXPECT_FALSE(fs::exists(m_prefix / "share/zemtuvo/shipped"));
    EXPECT_TRUE(fs::exists(m_prefix / "share/zemtuvo/folder")) << "a listed folder is no file";
    EXPECT_TRUE(fs::exists(m_prefix / "bin/mine"));
    // Neither the climbing "../" entry nor the absolute entry may remove the file outside the
    // prefix.
    EXPECT_TRUE(fs::exists(m_dirs.root() / "outside"));
    EXPECT_FALSE(fs::exists(m_app / kSuiteUninstallScript));

    // "-y" asks nothing; without a list nothing is removed.
    ASSERT_EQ(WriteUninstallRecords(m_app.string(), m_prefix.string()), "");
    EXPECT_EQ(RunScript(kSuiteUninstallScript, "-y"), 1);
    EXPECT_TRUE(fs::exists(m_prefix / "bin/mine"));
}

}  // namespace
}  // namespace zem::setup
