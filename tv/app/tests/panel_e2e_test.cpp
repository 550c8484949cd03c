// The control panel of the real TV program on an X display (Xvfb, no window manager)
// with a private bus: it opens where it must, the user types a channel on its number
// strip and drags it away, and a close request writes the keys of both windows.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/bus_test_environment.h"
#include "platform/bus/testing/child_process.h"
#include "tv/app/tests/installed_suite.h"

namespace zem::tv {
namespace {

using namespace std::chrono_literals;
using zem::testing::BusTestEnvironment;
using zem::testing::WaitFor;

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new BusTestEnvironment);

constexpr auto kWait = 20s;

bool Installed(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// The output of a shell command, trailing newline removed.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// An X server of its own: Xvfb picks a free display number and writes it to a pipe
// (-displayfd), so stale sockets of dead servers never stand in the way.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_server = std::make_unique<zem::testing::ChildProcess>(
            std::vector<std::string>{Run("command -v Xvfb"), "-displayfd", std::to_string(fds[1]), "-screen",
                                     "0", "1024x768x24", "-nolisten", "tcp"});
        close(fds[1]);
        std::string number;
        pollfd in{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&in, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        m_display = ":" + number;
        if (number.empty() ||
            !WaitFor(
                [&] { return Run("DISPLAY=" + m_display + " xdotool getdisplaygeometry 2>/dev/null") != ""; },
                20s))
            m_server.reset();
    }
    bool Running() const { return m_server != nullptr; }
    const std::string& Display() const { return m_display; }
    // xdotool on this display.
    std::string Do(const std::string& args) const { return Run("DISPLAY=" + m_display + " xdotool " + args); }

private:
    std::string m_display;
    std::unique_ptr<zem::testing::ChildProcess> m_server;
};

TEST(PanelEndToEnd, OpensOnScreenTypesAChannelMovesAndSavesItsPlace) {
    if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    XServer x;
    ASSERT_TRUE(x.Running());
    platform::bus::CDBusMessageBus& bus = BusTestEnvironment::bus();
    zem::testing::PrivateSuiteDirs dirs;
    ASSERT_TRUE(testing::InstallSuite());
    WriteString("TVInfo", "TVSystem", "PALBG");
    WriteInt("TVInfo", "ChAir", 4);
    WriteInt("PANEL_INFO", "Position_x", 5000);  // from a wider screen
    WriteInt("PANEL_INFO", "Position_y", 10);
    zem::testing::ScopedEnv display("DISPLAY", x.Display());
    zem::testing::ScopedEnv platform("QT_QPA_PLATFORM", "xcb");

    zem::testing::ChildProcess tv({std::string(std::getenv("ZEM_BIN_DIR")) + "/Zemtuvo", "/VCR"});
    ASSERT_TRUE(tv.Started());
    std::string panel;
    ASSERT_TRUE(WaitFor(
        [&] {
            panel = x.Do("search --onlyvisible --name '^Veltronix TV Control Panel$' 2>/dev/null | head -1");
            return !panel.empty();
        },
        kWait));
    auto geometry = [&] { return x.Do("getwindowgeometry " + panel); };
    // The VCR face slides out first.
    ASSERT_TRUE(WaitFor([&] { return geometry().find("Geometry: 480x93") != std::string::npos; }, kWait))
        << geometry();
    EXPECT_NE(geometry().find("Position: 100,300"), std::string::npos) << geometry();

    // Show Number Buttons, then 2 and 4 on the strip.
    x.Do("mousemove --window " + panel + " 432 73 click 1");
    ASSERT_TRUE(WaitFor([&] { return geometry().find("480x130") != std::string::npos; }, kWait))
        << geometry();
    x.Do("mousemove --window " + panel + " 112 105 click 1");
    x.Do("mousemove --window " + panel + " 182 105 click 1");

    // Dragged by an empty spot of its face.
    x.Do("mousemove --window " + panel + " 120 5 sleep 0.2 mousedown 1 sleep 0.2");
    for (int i = 0; i < 6; ++i) x.Do("mousemove_relative 10 10 sleep 0.05");
    x.Do("mouseup 1 sleep 0.3");
    EXPECT_NE(geometry().find("Position: 160,360"), std::string::npos) << geometry();

    bus.PostMessageA(bus.FindWindowA(nullptr, ids::kTvProgram.title), ids::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !tv.Running(); }, kWait));
    EXPECT_EQ(tv.ExitCode(), 0);
    EXPECT_EQ(ReadInt("TVInfo", "ChAir", 0), 24) << "typed on the strip";
    EXPECT_NE(ReadInt("HW_INFO", "VOLUME_NUMBER", -1), -1);
    EXPECT_EQ(ReadInt("PANEL_INFO", "m_PanelMode", -1), 2);
    EXPECT_EQ(ReadInt("PANEL_INFO", "Position_x", 0), 160);
    EXPECT_EQ(ReadInt("PANEL_INFO", "Position_y", 0), 360);
}

}  // namespace
}  // namespace zem::tv
