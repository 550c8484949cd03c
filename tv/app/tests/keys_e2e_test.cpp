// The real TV program driven by remote commands on a private bus: channel and volume
// commands tune the virtual card and step the volume, commands the program refuses
// change nothing, and the volume reached is the one written at the close.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/bus_test_environment.h"
#include "platform/bus/testing/child_process.h"
#include "tv/app/tests/installed_suite.h"
#include "tv/channels/freq_table.h"
#include "vcard/state/card_state.h"

namespace zem::tv {
namespace {

using namespace std::chrono_literals;
using zem::testing::BusTestEnvironment;
using zem::testing::WaitFor;

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new BusTestEnvironment);

constexpr auto kWait = 15s;

// A private application folder whose channel table lists air channels 4, 6 and 9.
bool ListChannels(const std::filesystem::path& app) {
    std::filesystem::create_directories(app);
    const std::string table = (app / "FREQ.tbl").string();
    std::filesystem::copy_file(std::string(std::getenv("ZEM_BIN_DIR")) + "/../share/zemtuvo/FREQ.tbl", table);
    CFreqTable freq;
    if (freq.Load(table, "West Europe(PALBG)") != CFreqTable::LoadResult::Loaded) return false;
    for (const int n : {4, 6, 9}) freq.Channel(kSourceAir, n)->flags |= kChannelInList;
    return freq.Save(table) && WriteString("APPLICATION_INFO", "PATH_NAME", app.string());
}

TEST(TvProgramKeysEndToEnd, BusCommandsStepChannelsAndVolume) {
    platform::bus::CDBusMessageBus& bus = BusTestEnvironment::bus();
    zem::testing::PrivateSuiteDirs dirs;
    ASSERT_TRUE(testing::InstallSuite());
    WriteInt("TVInfo", "ChAir", 4);
    WriteString("TVInfo", "TVSystem", "PALBG");
    WriteInt("HW_INFO", "VOLUME_NUMBER", 10);
    ASSERT_TRUE(ListChannels(dirs.root() / "app"));
    zem::testing::ScopedEnv mixer("ZEMTUVO_MIXER", "virtual");

    zem::testing::ChildProcess program({std::string(std::getenv("ZEM_BIN_DIR")) + "/Zemtuvo"});
    ASSERT_TRUE(program.Started());
    platform::bus::WindowHandle tv = platform::bus::kNoWindow;
    ASSERT_TRUE(WaitFor(
        [&] { return (tv = bus.FindWindowA(nullptr, ids::kTvProgram.title)) != platform::bus::kNoWindow; },
        kWait));
    auto card = vcard::CCardState::Open();
    ASSERT_NE(card, nullptr);
    // Air channels 4, 6 and 9: the carrier the card's divider gives, within its 62.5 kHz step.
    constexpr int kE5 = 175250, kE7 = 189250, kE10 = 210250;
    const auto tunedTo = [&](int kHz) {
        return std::abs(static_cast<int>(card->Read().m_tunedKHz) - kHz) < 63;
    };
    ASSERT_TRUE(WaitFor([&] { return tunedTo(kE5); }, kWait));

    // A sent command is carried out before the send returns.
    ASSERT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kChannel, 2), 1);
    EXPECT_TRUE(tunedTo(kE7));
    ASSERT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kChannel, 0), 1);  // key Up
    EXPECT_TRUE(tunedTo(kE10));
    ASSERT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kChannel, 3), 1);
    EXPECT_TRUE(tunedTo(kE7));
    ASSERT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kChannel, 1), 1);  // key Down
    EXPECT_TRUE(tunedTo(kE5));

    // Parameters outside the program's ranges are refused and tune nothing.
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, 3121, 2), 0);
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kChannel, 9), 1);
    EXPECT_TRUE(tunedTo(kE5));

    for (const int lParam : {0, 0, 0, 1}) bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kVolume, lParam);

    bus.PostMessageA(tv, ids::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !program.Running(); }, kWait));
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(ReadInt("HW_INFO", "VOLUME_NUMBER", -1), 12);
}

}  // namespace
}  // namespace zem::tv
