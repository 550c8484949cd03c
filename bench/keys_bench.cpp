// A remote command from another process to the TV program's tuner: the time from
// sending 1026 "channel up" over a private session bus until the send returns, by
// which time the program has written the new tuning to the card. A real TV program
// runs on the virtual card with private settings; reported as the median per command.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/child_process.h"
#include "platform/bus/testing/private_session_bus.h"
#include "tv/channels/freq_table.h"
#include "vcard/state/card_state.h"

namespace {

namespace fs = std::filesystem;

// Returns ZEM_BIN_DIR when it is set; otherwise returns ../bin next to the directory of this
// executable, as read from /proc/self/exe.
fs::path BinDir() {
    if (const char* dir = std::getenv("ZEM_BIN_DIR")) return dir;
    return fs::read_symlink("/proc/self/exe").parent_path() / "../bin";
}

// The installer's keys and a channel table that lists every air channel.
bool Install(const fs::path& app) {
    const std::string setup =
        (BinDir() / "zemtuvo-setup").string() + " --country 'West Europe(PALBG)' >/dev/null";
    // A non-zero exit status from the setup command stops the install before the app folder or the
    // table is touched.
    if (std::system(setup.c_str()) != 0) return false;
    fs::create_directories(app);
    const std::string table = (app / "FREQ.tbl").string();
    // The shipped table overwrites any copy already there, so every run starts from the same
    // channel flags.
    fs::copy_file(BinDir() / "../share/zemtuvo/FREQ.tbl", table, fs::copy_options::overwrite_existing);
    zem::CFreqTable freq;
    if (freq.Load(table, "West Europe(PALBG)") != zem::CFreqTable::LoadResult::Loaded) return false;
    // Channel numbers missing from the table give a null record and are skipped, so only existing
    // air channels from 1 to 61 get the in-list flag.
    for (int n = 1; n <= 61; ++n)
        if (auto* record = freq.Channel(zem::kSourceAir, n)) record->flags |= zem::kChannelInList;
    // The && chain stops at the first save or write that fails and returns false.
    return freq.Save(table) && zem::WriteString("APPLICATION_INFO", "PATH_NAME", app.string()) &&
           zem::WriteString("TVInfo", "IsAutoScan", "0") && zem::WriteInt("TVInfo", "ChAir", 4);
}

void BM_RemoteChannelUpToTunerWrite(benchmark::State& state) {
    static zem::testing::PrivateSessionBus daemon;
    static int argc = 1;
    static char name[] = "zem_keys_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    if (!daemon.ok()) {
        state.SkipWithError("no dbus-daemon");
        return;
    }
    zem::testing::PrivateSuiteDirs dirs;
    if (!Install(dirs.root() / "app")) {
        state.SkipWithError("install failed");
        return;
    }
    platform::bus::CDBusMessageBus bus(QDBusConnection::sessionBus());
    zem::testing::ChildProcess tv({(BinDir() / "Zemtuvo").string()});
    platform::bus::WindowHandle window = platform::bus::kNoWindow;
    auto card = zem::vcard::CCardState::Open();
    // Waits up to 1000 tries of 10 ms (about 10 s) until three things hold: the program's window
    // exists, the card state opens, and the tuned frequency is nonzero.
    for (int i = 0; i < 1000 && (window == platform::bus::kNoWindow || !card || card->Read().m_tunedKHz == 0);
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        window = bus.FindWindowA(nullptr, zem::ids::kTvProgram.title);
        // Opening the card state is retried on each pass because the TV program may not have
        // created it yet.
        if (!card) card = zem::vcard::CCardState::Open();
    }
    if (window == platform::bus::kNoWindow || !card) {
        state.SkipWithError("the TV program did not come up");
        return;
    }
    std::vector<double> ms;
    // The first reading is the baseline. Each command must move the tuned frequency away from the
    // reading taken before it.
    uint32_t last = card->Read().m_tunedKHz;
    int unchanged = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Only the send sits between the two clock reads. The card is read after the clock stops,
        // so the read is not in the timings.
        bus.SendMessageA(window, zem::ids::kMsgCommand, zem::ids::cmd::kChannel, 2);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const uint32_t now = card->Read().m_tunedKHz;
        // A reading equal to the one before means the send returned before the tuner was written.
        // Any such case fails the whole run.
        unchanged += now == last;
        last = now;
    }
    if (unchanged) state.SkipWithError("a command returned before the tuner was written");
    std::sort(ms.begin(), ms.end());
    // The percentiles are taken from the sorted samples: with 200 iterations the median is element
    // 100 and the 95th percentile is element 190.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    // After the close is posted, the loop waits up to 500 × 10 ms (about 5 s) for the TV program
    // to stop running.
    bus.PostMessageA(window, zem::ids::WM_CLOSE, 0, 0);
    for (int i = 0; i < 500 && tv.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
BENCHMARK(BM_RemoteChannelUpToTunerWrite)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
