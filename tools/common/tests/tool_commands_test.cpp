// Every command of the suite as a user types it: --help answers without a window,
// and what a tool cannot use (a folder, FIFO or device, an impossible date, an
// unknown key) fails with a message instead of blocking, reporting success or
// changing a file.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    std::string out;  // standard output, then standard error
};

// Runs a command line under a time limit, so a tool that blocks fails the test.
ToolRun Shell(const std::string& command) {
    ToolRun run;
    const std::string line = "timeout 20 " + command + " 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Bin(const std::string& program) {
    return std::string("'") + std::getenv("ZEM_BIN_DIR") + "/" + program + "'";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Commands, EveryCommandAnswersHelpWithoutAWindow) {
    const char* programs[] = {"Zemtuvo", "Audora", "freqtbl", "kivline-dump", "vbi-gen",
                              "velt-remote", "regsvr", "zemtuvo-setup"};
    zem::testing::PrivateSuiteDirs dirs;
    for (const char* program : programs) {
        if (!fs::exists(fs::path(std::getenv("ZEM_BIN_DIR")) / program)) continue;  // vbi-gen is optional
        SCOPED_TRACE(program);
        // No display at all: a program that opened a window would fail here.
        const ToolRun run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Bin(program) + " --help");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.out.find("sage: "), 1u) << run.out;
        EXPECT_NE(run.out.find("--help"), std::string::npos) << run.out;
    }
    EXPECT_TRUE(fs::is_empty(dirs.config())) << "--help wrote settings";
}

TEST(Commands, ToolsRefuseWhatTheyCannotUse) {
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path root = dirs.root();
    const std::string folder = (root / "folder").string();
    const std::string fifo = (root / "fifo").string();
    const std::string guide = (root / "EPGData.EPG").string();
    const std::string field = (root / "field.vbi").string();
    fs::create_directories(folder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(guide) << "the user's guide";
    std::ofstream(field) << std::string(23040, '\x10');
    const bool haveVbiGen = fs::exists(fs::path(std::getenv("ZEM_BIN_DIR")) / "vbi-gen");

    struct Case {
        const char* program;
        std::string args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"kivline-dump", "--mode 3 --epg-out " + guide + " " + folder, 1, "is a folder"},
        {"kivline-dump", "--mode 3 --epg-out " + guide + " " + fifo, 1, "is a FIFO"},
        {"kivline-dump", "--mode 3 --epg-out " + guide + " /dev/zero", 1, "is a device"},
        {"kivline-dump", "--mode 3 --epg-out " + folder + " " + field, 1, "is a folder"},
        {"kivline-dump", "--mode 3 --today 2024-02-30 --epg-out " + guide + " " + field, 2, "--today needs"},
        {"kivline-dump", "--mode 3 --today 2023-02-29 --epg-out " + guide + " " + field, 2, "--today needs"},
        {"freqtbl", fifo, 1, "is a FIFO"},
        {"freqtbl", folder, 1, "is a folder"},
        {"regsvr", fifo, 3, "is a FIFO"},
        {"regsvr", "/dev/zero", 3, "is a device"},
        {"vbi-gen", "--fields 1 -o " + fifo, 1, "is a FIFO"},
        {"vbi-gen", "--fields 1 -o " + folder, 1, "is a folder"},
        {"vbi-gen", "--fields 1 --time '2024-02-31 10:00' -o " + field, 2, "--time must"},
        {"vbi-gen", "--fields 1 --time '2023-02-29 10:00' -o " + field, 2, "--time must"},
        {"vbi-gen", "--fields 1 --time '2024-04-31 10:00' -o " + field, 2, "--time must"},
        // A bad second name presses nothing, not even the first key.
        {"velt-remote", "power no-such-key", 2, "unknown key"},
        {"velt-remote", "power --hold 0 mute", 2, "--hold takes"},
    };
    for (const Case& c : cases) {
        if (std::string(c.program) == "vbi-gen" && !haveVbiGen) continue;
        SCOPED_TRACE(std::string(c.program) + " " + c.args);
        const ToolRun run = Shell(Bin(c.program) + " " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_EQ(ReadAll(guide), "the user's guide");
        EXPECT_EQ(ReadAll(field).size(), 23040u);
        EXPECT_TRUE(fs::is_empty(dirs.runtime())) << "the card's state was opened";
        EXPECT_TRUE(fs::is_directory(folder));
    }
    // The valid date of a leap year and a regular input still work.
    if (haveVbiGen) {
        EXPECT_EQ(Shell(Bin("vbi-gen") + " --fields 1 --time '2024-02-29 10:00' -o " + field).exitCode, 0);
    }
    EXPECT_EQ(Shell(Bin("kivline-dump") + " --mode 3 --today 2024-02-29 --epg-out " + guide + " " + field).exitCode,
              0);
}

}  // namespace
