// The real uninstaller on a private bus and a private home: the suite's keys written
// by the installer step, the slicer registered, the TV program running, a window
// standing in for the tray launcher, and the two uninstall commands as scripts that
// log when and how they were started.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/testing/bus_test_environment.h"
#include "platform/bus/testing/child_process.h"
#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "slicer/filter/kivline_control.h"
#include "uninstall/purgel.h"
#include "uninstall/records.h"
#include "uninstall/removal.h"

namespace zem::uninstall {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zem::testing::BusTestEnvironment;
using zem::testing::ScopedEnv;
using zem::testing::WaitFor;

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new BusTestEnvironment);

constexpr auto kWait = 20s;

std::string Bin() { return std::getenv("ZEM_BIN_DIR"); }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A script that appends its arguments and the time in milliseconds to a log.
void WriteLoggingScript(const fs::path& script, const fs::path& log) {
    std::ofstream(script) << "#!/bin/sh\necho \"$(date +%s%3N) $*\" >> '" << log.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
}

void SetUninstallCommand(const char* entry, const std::string& command) {
    platform::HKEY key = 0;
    const std::string path = std::string(kUninstallRoot) + "\\" + entry;
    ASSERT_EQ(platform::RegCreateKeyExA(platform::HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                        platform::KEY_WRITE, nullptr, &key, nullptr),
              platform::ERROR_SUCCESS);
    platform::RegSetValueExA(key, kUninstallValue, 0, platform::REG_SZ,
                             reinterpret_cast<const platform::BYTE*>(command.c_str()),
                             static_cast<platform::DWORD>(command.size() + 1));
    platform::RegCloseKey(key);
}

TEST(PurgelEndToEnd, ClosesTheRunningSuiteAndRemovesWhatTheInstallerRecorded) {
    platform::bus::CDBusMessageBus& bus = BusTestEnvironment::bus();
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path home = dirs.root() / "home";
    const fs::path app = home / ".local/share/zemtuvo";
    fs::create_directories(app);
    ScopedEnv homeEnv("HOME", home.string());
    ScopedEnv configEnv("XDG_CONFIG_HOME", (home / ".config").string());
    ScopedEnv dataEnv("XDG_DATA_HOME", (home / ".local/share").string());
    // The registration tool unloads the slicer and Qt with it; a sanitizer build counts
    // what Qt's dependencies keep as leaks.
    ScopedEnv asanEnv("ASAN_OPTIONS", "detect_leaks=0");

    fs::copy_file(Bin() + "/../share/zemtuvo/FREQ.tbl", app / "FREQ.tbl");
    const std::string setup = Bin() + "/zemtuvo-setup --country 'West Europe(PALBG)' --appdir '" + app.string() +
                              "' > /dev/null";
    ASSERT_EQ(std::system(setup.c_str()), 0);
    ASSERT_TRUE(WriteString("TVInfo", "IsAutoScan", "0"));
    for (const char* name : {"schdata.dat", "EPGData.EPG", "CNImark.dat", "ChGroup.dta"})
        std::ofstream(app / name) << name;
    std::ofstream(home / "news.mpg") << "the user's recording";
    ASSERT_EQ(std::system(("'" + Bin() + "/regsvr' /s '" + Bin() + "/Kivline.so'").c_str()), 0);
    const std::string classKey =
        "SOFTWARE\\Classes\\CLSID\\" + platform::GuidToString(slicer::CLSID_Kivline) + "\\InprocServer32";
    ASSERT_FALSE(ReadMachineString(classKey.c_str(), nullptr, 4096).empty());
    const fs::path log = dirs.root() / "commands.log";
    WriteLoggingScript(dirs.root() / "remove card", log);
    WriteLoggingScript(dirs.root() / "remove-suite", log);
    SetUninstallCommand(kProductUninstallKey, "\"" + (dirs.root() / "remove card").string() + "\"");
    SetUninstallCommand(kSuiteUninstallKey, (dirs.root() / "remove-suite").string());

    // The tray launcher stands in as a window that notes when it was asked to close.
    std::optional<std::chrono::steady_clock::time_point> trayClosed;
    platform::bus::Registration tray;
    tray = bus.RegisterWindow({"", ids::kTrayLauncher.title,
                               [&](unsigned msg, std::uintptr_t, std::intptr_t) {
                                   if (msg != ids::WM_CLOSE) return std::intptr_t{0};
                                   trayClosed = std::chrono::steady_clock::now();
                                   return std::intptr_t{1};
                               },
                               {}});
    zem::testing::ChildProcess tv({Bin() + "/Zemtuvo"});
    ASSERT_TRUE(tv.Started());
    ASSERT_TRUE(WaitFor([&] { return bus.FindWindowA(nullptr, ids::kTvProgram.title) != 0; }, kWait));

    const auto yesAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    zem::testing::ChildProcess purgel({Bin() + "/Purgel", "--yes"});
    ASSERT_TRUE(purgel.Started());
    ASSERT_TRUE(WaitFor([&] {
        if (trayClosed) tray.Reset();  // the window goes once it handled the close
        return !purgel.Running();
    }, kWait));
    EXPECT_EQ(purgel.ExitCode(), 0);
    ASSERT_TRUE(trayClosed.has_value());
    ASSERT_TRUE(tv.WaitExit(kWait)) << "the TV program was closed";
    EXPECT_EQ(tv.ExitCode(), 0);

    EXPECT_FALSE(fs::exists(dirs.config() + "/Zemtuvo.ini")) << "nothing wrote the settings file again";
    for (const char* name : {"schdata.dat", "FREQ.tbl", "EPGData.EPG", "CNImark.dat", "ChGroup.dta"})
        EXPECT_FALSE(fs::exists(app / name)) << name;
    EXPECT_TRUE(fs::exists(home / "news.mpg"));
    EXPECT_TRUE(ReadMachineString(classKey.c_str(), nullptr, 4096).empty()) << "the slicer is unregistered";

    // Both commands ran: the product's first, the suite's at least 3 s later with -y.
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::string text = ReadAll(log);
            return std::count(text.begin(), text.end(), '\n') >= 2;
        },
        kWait));
    std::istringstream lines(ReadAll(log));
    long long firstMs = 0, secondMs = 0;
    std::string firstArgs, secondArgs;
    lines >> firstMs;
    std::getline(lines, firstArgs);
    lines >> secondMs;
    std::getline(lines, secondArgs);
    EXPECT_EQ(firstArgs, " ");
    EXPECT_EQ(secondArgs, " -y");
    // The logged times are the scripts' own; the first one's start-up may take a little.
    EXPECT_GE(secondMs - firstMs, 3000 - 300);
    // From the answer to the second command, the fixed pause left out: mostly the
    // programs' shutdown.
    const long long busyMs = secondMs - yesAt - kSecondCommandDelayMs;
    RecordProperty("answer_to_second_command_ms", static_cast<int>(busyMs));
    std::printf("answer to second command, 3 s pause excluded: %lld ms\n", busyMs);
    EXPECT_LT(busyMs, 5000) << "a bound with room for loaded machines; the aim is 1.5 s";
}

// A termination signal while the question is up answers it No: nothing is removed.
TEST(PurgelEndToEnd, TerminationWhileAskingRemovesNothing) {
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path home = dirs.root() / "home";
    fs::create_directories(home / "data");
    ScopedEnv homeEnv("HOME", home.string());
    ScopedEnv configEnv("XDG_CONFIG_HOME", (home / ".config").string());
    ASSERT_TRUE(WriteString("TVTuner", "UNINST", "Purgel"));
    ASSERT_TRUE(WriteString("APPLICATION_INFO", "PATH_NAME", (home / "data").string()));
    std::ofstream(home / "data/FREQ.tbl") << "table";
    const std::string settings = ReadAll(dirs.config() + "/Zemtuvo.ini");

    zem::testing::ChildProcess purgel({Bin() + "/Purgel"});
    ASSERT_TRUE(purgel.Started());
    EXPECT_FALSE(purgel.WaitExit(1500ms)) << "it waits for the answer";
    ::kill(purgel.pid(), SIGTERM);
    ASSERT_TRUE(purgel.WaitExit(kWait));
    EXPECT_EQ(purgel.ExitCode(), 0);
    EXPECT_EQ(ReadAll(dirs.config() + "/Zemtuvo.ini"), settings);
    EXPECT_TRUE(fs::exists(home / "data/FREQ.tbl"));
}

}  // namespace
}  // namespace zem::uninstall
