/*
 * Runs the built regsvr program through the shell and checks its exit code and merged output. For
 * the test component library, it also checks that the class id key appears in the registry after
 * registering and is gone after unregistering. Each test sets up PrivateSuiteDirs before any run.
 */
#include "platform/com/guid.h"
#include "platform/registry/registry.h"

#include "common/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

namespace platform {
namespace {

struct ToolRun {
    int exitCode;
    std::string output;
};

ToolRun Regsvr(const std::string& args) {
    std::string command = std::string(ZEM_REGSVR) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, {}};
    if (pipe == nullptr) return run;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool CounterRegistered() {
    // The class id of the test component library's Counter.
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{5A0E1C11-2B3D-4F60-8192-A3B4C5D6E7F8}\\InprocServer32", 0,
                      KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

TEST(RegsvrTest, RegistersAndUnregistersALibrary) {
    zem::testing::PrivateSuiteDirs dirs;
    ToolRun run = Regsvr(ZEM_TEST_COMPONENT);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("DllRegisterServer"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("succeeded"), std::string::npos) << run.output;
    EXPECT_TRUE(CounterRegistered());

    run = Regsvr(std::string("/u /s ") + ZEM_TEST_COMPONENT);
    EXPECT_EQ(run.exitCode, 0);
    // /s silences the success message as well, so nothing at all is printed.
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(CounterRegistered());
}

TEST(RegsvrTest, FailuresGiveANonZeroExitCode) {
    zem::testing::PrivateSuiteDirs dirs;
    const struct {
        std::string args;
        bool silent;
    } cases[] = {
        {"", false},
        {"/x " + std::string(ZEM_TEST_COMPONENT), false},
        {"/nonexistent/libnothing.so", false},
        {"/s /nonexistent/libnothing.so", true},
        {"libnothing.so", false},
        {"/lib/x86_64-linux-gnu/libc.so.6", false},  // loads, but exports no registration
    };
    // Output must be empty exactly when /s is given. No arguments and the unknown /x both print
    // usage, the bare name is tried as ./libnothing.so, and libc loads but has no
    // DllRegisterServer, which gives exit 4.
    for (const auto& c : cases) {
        ToolRun run = Regsvr(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_EQ(run.output.empty(), c.silent) << c.args << ": " << run.output;
    }
}

}  // namespace
}  // namespace platform
