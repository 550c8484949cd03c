// Round trip of a sent message to another process over a private session bus.
// The peer program is taken from ZEM_BIN_DIR, else from ../bin next to this program.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/child_process.h"
#include "platform/bus/testing/private_session_bus.h"
#include "platform/bus/tests/bus_peer_protocol.h"

namespace {

// Returns ZEM_BIN_DIR plus the peer's file name when that variable is set; otherwise it builds
// ../bin/zem_bus_peer from the directory of this executable, as read from /proc/self/exe.
std::string PeerPath() {
    if (const char* dir = std::getenv("ZEM_BIN_DIR")) return std::string(dir) + "/zem_bus_peer";
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../bin/zem_bus_peer").string();
}

void BM_SendRoundTrip(benchmark::State& state) {
    // The bus daemon, the argument storage and the application are static, so they are made once
    // per process and outlive every run. QCoreApplication keeps references to argc and argv, so
    // these must live as long as it does.
    static zem::testing::PrivateSessionBus daemon;
    static int argc = 1;
    static char name[] = "zem_bus_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    if (!daemon.ok()) {
        state.SkipWithError("no dbus-daemon");
        return;
    }
    platform::bus::CDBusMessageBus bus(QDBusConnection::sessionBus());
    zem::testing::ChildProcess peer({PeerPath(), "bench peer"});
    platform::bus::WindowHandle window = platform::bus::kNoWindow;
    // Polls every 10 ms, up to 500 tries (about 5 s), until the child has a window under the title
    // given on its command line.
    for (int i = 0; i < 500 && window == platform::bus::kNoWindow; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        window = bus.FindWindowA(nullptr, "bench peer");
    }
    if (window == platform::bus::kNoWindow) {
        state.SkipWithError("peer did not come up");
        return;
    }
    std::intptr_t sum = 0;
    for (auto _ : state) {
        sum += bus.SendMessageA(window, platform::bus::peer::kEcho, 1, 2);
    }
    benchmark::DoNotOptimize(sum);
    // Each echo call is expected to return 3, so the total must equal the iteration count times 3.
    // Any other sum marks the run as failed.
    if (sum != static_cast<std::intptr_t>(state.iterations()) * 3) state.SkipWithError("wrong answers");
}
BENCHMARK(BM_SendRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
