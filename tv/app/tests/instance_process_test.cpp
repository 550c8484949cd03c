// Start-up rules of the TV program with real processes on a private bus.
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/ids/ids.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/bus_names.h"
#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/bus_test_environment.h"
#include "platform/bus/testing/child_process.h"
#include "tv/app/tests/installed_suite.h"

namespace zem::tv {
namespace {

using platform::bus::CDBusMessageBus;
using platform::bus::Registration;
using platform::bus::WindowDesc;
using zem::testing::BusTestEnvironment;
using zem::testing::ChildProcess;
using zem::testing::WaitFor;

// Registers the bus environment for the whole test binary, so every test and every started program
// use the same private bus.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new BusTestEnvironment);

// One message received by a fake window: the message number and both parameters.
struct Got {
    unsigned msg;
    std::uintptr_t w;
    std::intptr_t l;
};

class TvInstanceTest : public ::testing::Test {
protected:
    zem::testing::PrivateSuiteDirs dirs;
    // The shared connection from the environment; windows registered through it are found by the
    // started programs.
    CDBusMessageBus& bus = BusTestEnvironment::bus();

    // Starts the built program from $ZEM_BIN_DIR, or from the working directory when that is
    // unset, with no arguments, so it starts in TV viewing.
    static std::unique_ptr<ChildProcess> StartTv() {
        const char* dir = std::getenv("ZEM_BIN_DIR");
        auto tv = std::make_unique<ChildProcess>(
            std::vector<std::string>{std::string(dir ? dir : ".") + "/Zemtuvo"});
        EXPECT_TRUE(tv->Started());
        return tv;
    }

    // Ends the process; while it runs, messages sent to this test are answered.
    static bool WaitExit(ChildProcess& p) {
        return WaitFor([&] { return !p.Running(); });
    }

    // Registers a window with an empty class name and the given title; it records every message
    // and answers 1. got is captured by reference, so it must be declared before the registration
    // and outlive it.
    Registration FakeWindow(const char* title, std::vector<Got>& got) {
        return bus.RegisterWindow(WindowDesc{"",
                                             title,
                                             [&got](unsigned m, std::uintptr_t w, std::intptr_t l) {
                                                 got.push_back({m, w, l});
                                                 return std::intptr_t{1};
                                             },
                                             {}});
    }

    // Finds the process that owns the TV program's title identity on the session bus, or 0 when no
    // one holds it. This lets a test tell which of two processes kept the identity.
    static unsigned OwnerPid() {
        const QString name = QString::fromStdString(
            platform::bus::IdentityBusName(platform::bus::IdentityKind::Title, ids::kTvProgram.title));
        const auto reply = QDBusConnection::sessionBus().interface()->servicePid(name);
        return reply.isValid() ? reply.value() : 0;
    }
};

// A fake TV window stands for a running program. The new process sends exactly one bring-to-front
// command with lParam 0 and exits with 0.
TEST_F(TvInstanceTest, SecondInstanceAsksTheFirstToComeForwardAndEnds) {
    std::vector<Got> tvGot;
    Registration runningTv = FakeWindow(ids::kTvProgram.title, tvGot);
    ASSERT_TRUE(runningTv);

    auto second = StartTv();
    ASSERT_TRUE(WaitExit(*second));
    EXPECT_EQ(second->ExitCode(), 0);
    ASSERT_EQ(tvGot.size(), 1u);
    EXPECT_EQ(tvGot[0].msg, ids::kMsgCommand);
    EXPECT_EQ(tvGot[0].w, ids::cmd::kBringToFront);
    EXPECT_EQ(tvGot[0].l, 0);
}

// With both fake windows present, the program exits at once and sends neither of them a message.
TEST_F(TvInstanceTest, RunningCdPlayerEndsTheStartSilently) {
    std::vector<Got> tvGot;
    std::vector<Got> cdGot;
    Registration runningTv = FakeWindow(ids::kTvProgram.title, tvGot);
    Registration cdPlayer = FakeWindow(ids::kCdPlayer.title, cdGot);

    auto tv = StartTv();
    ASSERT_TRUE(WaitExit(*tv));
    EXPECT_EQ(tv->ExitCode(), 0);
    EXPECT_TRUE(tvGot.empty()) << "the CD player test wins";
    EXPECT_TRUE(cdGot.empty());

    runningTv.Reset();  // only the CD player: still no TV window comes up
    auto alone = StartTv();
    ASSERT_TRUE(WaitExit(*alone));
    EXPECT_EQ(bus.FindWindowA(nullptr, ids::kTvProgram.title), platform::bus::kNoWindow);
}

// With two real programs, the second exits and the first keeps the title identity. The first
// answers bring-to-front with 1, refuses command 9999 with 0, and exits with 0 on a posted close,
// after which its window is gone.
TEST_F(TvInstanceTest, TwoRealInstancesKeepTheFirstAndCloseOnRequest) {
    ASSERT_TRUE(testing::InstallSuite());
    auto first = StartTv();
    ASSERT_TRUE(
        WaitFor([&] { return bus.FindWindowA(nullptr, ids::kTvProgram.title) != platform::bus::kNoWindow; }));
    EXPECT_EQ(OwnerPid(), static_cast<unsigned>(first->pid()));

    auto second = StartTv();
    ASSERT_TRUE(WaitExit(*second));
    EXPECT_EQ(second->ExitCode(), 0);
    EXPECT_TRUE(first->Running());
    EXPECT_EQ(OwnerPid(), static_cast<unsigned>(first->pid()));

    const auto tv = bus.FindWindowA(nullptr, ids::kTvProgram.title);
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kBringToFront, 0), 1);
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, 9999, 0), 0) << "out-of-range command refused";
    // Posted, not sent: the close is handled after this call returns, so the test waits for the
    // exit.
    bus.PostMessageA(tv, ids::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitExit(*first));
    EXPECT_EQ(first->ExitCode(), 0);
    EXPECT_TRUE(
        WaitFor([&] { return bus.FindWindowA(nullptr, ids::kTvProgram.title) == platform::bus::kNoWindow; }));
}

}  // namespace
}  // namespace zem::tv
