// The real TV program end to end: installed keys in a private settings folder, the
// virtual card in a private runtime folder, a private bus. The window appears on the
// bus, the card is tuned to a station whose picture the preview shows, and a close
// request ends the program with its keys written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/bus_test_environment.h"
#include "platform/bus/testing/child_process.h"
#include "tv/app/tests/installed_suite.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/state/card_state.h"

namespace zem::tv {
namespace {

using namespace std::chrono_literals;
using zem::testing::BusTestEnvironment;
using zem::testing::WaitFor;

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new BusTestEnvironment);

// Start-up and shutdown of the whole program may take a while under the sanitizers.
constexpr auto kWait = 15s;

TEST(TvProgramEndToEnd, ShowsTheTunedStationAndSavesItsKeysOnClose) {
    platform::bus::CDBusMessageBus& bus = BusTestEnvironment::bus();
    zem::testing::PrivateSuiteDirs dirs;
    ASSERT_TRUE(testing::InstallSuite());
    WriteInt("MAINFRM_INFO", "VideoBuffer", 2);
    WriteInt("TVInfo", "ChAir", 4);  // E5, where the country's first station sends
    WriteString("TVInfo", "TVSystem", "PALBG");
    const std::string grab = (dirs.root() / "grab.ppm").string();
    zem::testing::ScopedEnv grabEnv("ZEMTUVO_TEST_GRAB", grab);

    zem::testing::ChildProcess tv({std::string(std::getenv("ZEM_BIN_DIR")) + "/Zemtuvo"});
    ASSERT_TRUE(tv.Started());
    ASSERT_TRUE(WaitFor(
        [&] { return bus.FindWindowA(nullptr, ids::kTvProgram.title) != platform::bus::kNoWindow; }, kWait));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(grab); }, kWait)) << "no picture was shown";

    // The card is tuned to a station of the country, not to snow.
    auto card = vcard::CCardState::Open();
    ASSERT_NE(card, nullptr);
    const vcard::CCardSnapshot snapshot = card->Read();
    const vcard::CBroadcastModel model = vcard::CBroadcastModel::Load();
    const vcard::CCountry* country = model.FindCountry("West Europe(PALBG)");
    ASSERT_NE(country, nullptr);
    const auto reception =
        vcard::CBroadcastModel::ReceiveTV(*country, snapshot.m_divider, snapshot.m_bandWord);
    ASSERT_NE(reception.m_station, nullptr) << "tuned to " << snapshot.m_tunedKHz << " kHz";
    EXPECT_EQ(reception.m_station->m_name, "Erstes Land");
    EXPECT_EQ(snapshot.m_soundSource, 3) << "the tuner's sound";

    // The picture the preview showed: PAL buffer size, and not one flat colour.
    std::ifstream in(grab, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(width, 352);
    EXPECT_EQ(height, 288);
    std::vector<char> pixels(static_cast<size_t>(width) * height * 3);
    in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    ASSERT_TRUE(in);
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels[0]), static_cast<long>(pixels.size()));

    bus.PostMessageA(bus.FindWindowA(nullptr, ids::kTvProgram.title), ids::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !tv.Running(); }, kWait));
    EXPECT_EQ(tv.ExitCode(), 0);
    EXPECT_EQ(ReadString("OVERLAY", "FlipHorizontal", ""), "1");
    EXPECT_EQ(ReadString("APPLICATION_INFO", "SleepTime", ""), "0");
    EXPECT_EQ(ReadString("MAINFRM_INFO", "DisplayStyle", ""), "1");
    EXPECT_EQ(ReadInt("MAINFRM_INFO", "BUFFER_WIDTH", 0), 352);
    EXPECT_EQ(ReadInt("MAINFRM_INFO", "BUFFER_HEIGHT", 0), 288);
    EXPECT_EQ(ReadInt("MAINFRM_INFO", "MainFrmPos_right", 0), 397);
    EXPECT_EQ(ReadInt("MAINFRM_INFO", "MainFrmPos_bottom", 0), 350);
    EXPECT_EQ(ReadInt("EPG", "EnableEPG", -1), 1);
    EXPECT_EQ(ReadInt("TVInfo", "ChAir", 0), 4) << "the tuner object saved its keys";
}

TEST(TvProgramEndToEnd, ATerminationSignalEndsItAsACloseDoes) {
    platform::bus::CDBusMessageBus& bus = BusTestEnvironment::bus();
    const struct {
        const char* name;
        bool firstRun;  // the first-run scan offer waits for an answer
    } cases[] = {{"running", false}, {"first-run scan offer up", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zem::testing::PrivateSuiteDirs dirs;
        ASSERT_TRUE(testing::InstallSuite());
        WriteInt("MAINFRM_INFO", "VideoBuffer", 2);
        WriteInt("TVInfo", "ChAir", 4);
        WriteString("TVInfo", "TVSystem", "PALBG");
        WriteString("TVInfo", "IsAutoScan", c.firstRun ? "1" : "0");
        ASSERT_EQ(ReadInt("MAINFRM_INFO", "MainFrmPos_right", -1), -1) << "written only at the end";

        zem::testing::ChildProcess tv({std::string(std::getenv("ZEM_BIN_DIR")) + "/Zemtuvo"});
        ASSERT_TRUE(tv.Started());
        ASSERT_TRUE(WaitFor(
            [&] { return bus.FindWindowA(nullptr, ids::kTvProgram.title) != platform::bus::kNoWindow; }, kWait));
        if (c.firstRun) std::this_thread::sleep_for(1s);  // the offer is up
        ::kill(tv.pid(), SIGTERM);
        ASSERT_TRUE(WaitFor([&] { return !tv.Running(); }, kWait));
        EXPECT_EQ(tv.ExitCode(), 0);
        EXPECT_EQ(ReadInt("MAINFRM_INFO", "MainFrmPos_right", 0), 397);
        EXPECT_EQ(ReadInt("MAINFRM_INFO", "BUFFER_WIDTH", 0), 352);
        EXPECT_EQ(ReadInt("TVInfo", "ChAir", 0), 4) << "the tuner object saved its keys";
    }
}

}  // namespace
}  // namespace zem::tv
