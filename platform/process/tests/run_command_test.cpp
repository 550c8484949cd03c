/*
 * Tests command-line parsing against a fixed set of file names, then runs real shell scripts in
 * private suite folders. The script tests check that RunCommand returns at once and leaves no
 * child to reap, that it resolves Windows-style and bare names, and that it maps each failure to
 * its code. Scripts report their arguments by writing a marker file, which the test polls.
 */
#include "platform/process/run_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "common/testing/temp_dir.h"

namespace platform::process {
namespace {

using namespace std::chrono_literals;

TEST(ParseCommandLine, FindsTheProgramAndSplitsArguments) {
    const std::set<std::string> files = {"/opt/tv apps/Zemtuvo", "/usr/bin/foo", "/usr/bin/foo bar",
                                         "/opt/x/Audora"};
    // Only the listed paths count as existing files, so resolution is checked without touching the
    // disk.
    const auto exists = [&](const std::string& p) { return files.count(p) > 0; };
    struct Case {
        std::string line;
        std::string program;
        std::vector<std::string> args;
    };
    // Only program and args are compared, so a line with no program found, such as "/nowhere/prog
    // /R", still yields its arguments.
    const Case cases[] = {
        {"/opt/tv apps/Zemtuvo /R", "/opt/tv apps/Zemtuvo", {"/R"}},
        {"\"/opt/tv apps/Zemtuvo\" /FM /R", "/opt/tv apps/Zemtuvo", {"/FM", "/R"}},
        {"  \"/opt/tv apps/Zemtuvo\"", "/opt/tv apps/Zemtuvo", {}},
        {"/usr/bin/foo bar baz", "/usr/bin/foo", {"bar", "baz"}},  // the shortest existing prefix wins
        {"\"/usr/bin/foo bar\" baz", "/usr/bin/foo bar", {"baz"}},
        {"/opt/x/Audora.exe /r 60 /q 1", "/opt/x/Audora", {"/r", "60", "/q", "1"}},
        {"/opt/x/Audora \"two words\" x\"y z\"", "/opt/x/Audora", {"two words", "xy z"}},
        {"/opt/x/Audora\t/p  ", "/opt/x/Audora", {"/p"}},
        {"/nowhere/prog /R", "", {"/R"}},
        {"\"/opt/tv apps/Zemtuvo", "/opt/tv apps/Zemtuvo", {}},  // unterminated quote
        {"", "", {}},
        {"   ", "", {}},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.line, exists);
        EXPECT_EQ(parsed.program, c.program) << c.line;
        EXPECT_EQ(parsed.args, c.args) << c.line;
    }
}

class RunCommandTest : public ::testing::Test {
protected:
    zem::testing::PrivateSuiteDirs dirs;

    std::string MakeScript(const std::string& name, const std::string& body, mode_t mode = 0755) {
        const std::string path = (dirs.root() / name).string();
        std::ofstream(path) << body;
        // The mode is set after writing; 0644 gives a script without execute permission.
        chmod(path.c_str(), mode);
        return path;
    }

    static std::string WaitForFile(const std::string& path) {
        // Polls up to 500 times, 10 ms apart, until a full line is present, since the script
        // writes after RunCommand has returned; it gives an empty string after about five seconds.
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            if (text.str().find('\n') != std::string::npos) return text.str();
            std::this_thread::sleep_for(10ms);
        }
        return {};
    }
};

TEST_F(RunCommandTest, StartsAPathWithBlanksDetachedAndReturnsAtOnce) {
    const std::string marker = (dirs.root() / "marker").string();
    std::filesystem::create_directories(dirs.root() / "tv apps");
    // The script closes its output, writes its argument count and first two arguments, then sleeps
    // 3 s, so returning within 1 s shows that RunCommand did not wait.
    MakeScript("tv apps/prog", "#!/bin/sh\nexec 1>&- 2>&-\necho \"$# $1|$2\" > '" + marker + "'\nsleep 3\n");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunCommand((dirs.root() / "tv apps/prog").string() + " /FM \"/R x\""), kRunStarted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "the caller does not wait for the program";
    // Two arguments arrive: /FM, and the quoted "/R x" kept whole.
    EXPECT_EQ(WaitForFile(marker), "2 /FM|/R x\n");

    // The program is not our child: nothing is left for us to reap.
    errno = 0;
    // With no children at all, waitpid fails with ECHILD instead of returning 0.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(RunCommandTest, FindsBareNamesAlongPathAndWindowsPathsThroughTheDriveTable) {
    const std::string marker = (dirs.root() / "marker").string();
    std::filesystem::create_directories(dirs.root() / "drive c/Apps");
    MakeScript("drive c/Apps/Prog", "#!/bin/sh\necho \"$1\" >> '" + marker + "'\n");
    // Drive C maps to the "drive c" folder, which is how "C:\Apps\Prog.exe" is expected to reach
    // the script named Prog.
    std::ofstream(std::filesystem::path(dirs.config()) / "drives.ini")
        << "[Drives]\nC=" << (dirs.root() / "drive c").string() << "\n";

    EXPECT_EQ(RunCommand("C:\\Apps\\Prog.exe one"), kRunStarted);
    EXPECT_EQ(WaitForFile(marker), "one\n");

    // PATH holds only the script's folder for the rest of the test, so the bare name Prog is found
    // there.
    zem::testing::ScopedEnv path("PATH", (dirs.root() / "drive c/Apps").string());
    // The script appends, so the old marker is removed first.
    std::filesystem::remove(marker);
    EXPECT_EQ(RunCommand("Prog two"), kRunStarted);
    EXPECT_EQ(WaitForFile(marker), "two\n");
}

TEST_F(RunCommandTest, FailuresReturnCodesBelow32) {
    MakeScript("not-executable", "#!/bin/sh\n", 0644);
    MakeScript("no-interpreter", "just text\n");
    struct Case {
        std::string line;
        unsigned code;
    };
    const Case cases[] = {
        {(dirs.root() / "missing").string() + " /R", kRunFileNotFound},
        {"\"" + (dirs.root() / "no folder/prog").string() + "\" /R", kRunPathNotFound},
        {(dirs.root() / "nofolder/prog").string(), kRunPathNotFound},
        {"zem-surely-not-a-program-anywhere", kRunFileNotFound},
        {"", kRunFileNotFound},
        {(dirs.root() / "not-executable").string(), kRunAccessDenied},
        {(dirs.root() / "no-interpreter").string(), kRunBadFormat},
        {dirs.root().string(), kRunFileNotFound},  // a folder is not a program
    };
    for (const Case& c : cases) {
        const unsigned result = RunCommand(c.line);
        EXPECT_EQ(result, c.code) << c.line;
        // Every failure code, whatever the case, must be below 32.
        EXPECT_LT(result, 32u);
    }
}

}  // namespace
}  // namespace platform::process
