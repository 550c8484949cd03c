// Installing again keeps the user's channels: the suite is installed into a private
// prefix, the user's scan, a channel name and a lock land in the data folder, the
// suite is installed again as "make run" does it, and the installed TV program
// starts normally with all of it still there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/bus_test_environment.h"
#include "platform/bus/testing/child_process.h"
#include "tv/channels/freq_table.h"
#include "tv/channels/lock_window.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zem::testing::BusTestEnvironment;
using zem::testing::WaitFor;

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new BusTestEnvironment);

constexpr const char* kCountry = "West Europe(PALBG)";
constexpr int kNamed = 5;  // the channel the user names and locks

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Reinstall, KeepsTheUsersChannelsNamesAndLocks) {
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path prefix = dirs.root() / "prefix";
    const fs::path data = dirs.root() / "data";
    const std::string build = fs::path(std::getenv("ZEM_BIN_DIR")).parent_path().string();
    const std::string install = "cmake --install '" + build + "' --prefix '" + prefix.string() + "' >/dev/null";
    const std::string setup = "'" + (prefix / "bin" / "zemtuvo-setup").string() + "'";

    ASSERT_EQ(std::system(install.c_str()), 0);
    ASSERT_EQ(std::system((setup + " --country '" + kCountry + "' >/dev/null").c_str()), 0);
    ASSERT_EQ(zem::ReadString("APPLICATION_INFO", "PATH_NAME", ""), fs::canonical(data).string());
    zem::WriteInt("TVInfo", "IsAutoScan", 0);
    zem::WriteInt("TVInfo", "ChAir", 4);

    // The user's scan, name and lock, stored as the channel dialogs store them.
    const std::string table = (data / "FREQ.tbl").string();
    zem::CFreqTable freq;
    ASSERT_EQ(freq.Load(table, kCountry), zem::CFreqTable::LoadResult::Loaded);
    for (int n : {4, kNamed}) freq.Channel(zem::kSourceAir, n)->flags |= zem::kChannelInList;
    zem::ChannelRecord& named = *freq.Channel(zem::kSourceAir, kNamed);
    const float frequency = named.frequency;
    ASSERT_GT(frequency, 0.0f);
    std::strcpy(named.name.data(), "My station");
    named.locked = 1;
    named.lockType = zem::kLockAlways;
    named.password = {'1', '2', '3', '4'};
    ASSERT_TRUE(freq.Save(table));
    zem::WriteInt("TVInfo", "LockCountAir", 1);
    const std::string changed = Bytes(table);

    // Installed again, as every "make run" does: the user's table is not touched.
    ASSERT_EQ(std::system(install.c_str()), 0);
    ASSERT_EQ(std::system((setup + " --data-only >/dev/null").c_str()), 0);
    EXPECT_EQ(Bytes(table), changed);
    EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "PATH_NAME", ""), fs::canonical(data).string());

    // The installed program starts on the user's table (a lost lock would stop it with
    // "Application has been destroyed") and closes normally.
    platform::bus::CDBusMessageBus& bus = BusTestEnvironment::bus();
    zem::testing::ChildProcess tv({(prefix / "bin" / "Zemtuvo").string()});
    ASSERT_TRUE(tv.Started());
    ASSERT_TRUE(WaitFor(
        [&] { return bus.FindWindowA(nullptr, zem::ids::kTvProgram.title) != platform::bus::kNoWindow; }, 15s));
    bus.PostMessageA(bus.FindWindowA(nullptr, zem::ids::kTvProgram.title), zem::ids::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !tv.Running(); }, 15s));
    EXPECT_EQ(tv.ExitCode(), 0);

    zem::CFreqTable after;
    ASSERT_EQ(after.Load(table, kCountry), zem::CFreqTable::LoadResult::Loaded);
    const zem::ChannelRecord& kept = *after.Channel(zem::kSourceAir, kNamed);
    EXPECT_EQ(kept.Name(), "My station");
    EXPECT_EQ(kept.locked, 1);
    EXPECT_EQ(kept.frequency, frequency);
    EXPECT_TRUE(kept.flags & zem::kChannelInList);
    EXPECT_EQ(zem::ReadInt("TVInfo", "LockCountAir", -1), 1);
}

}  // namespace
