// The recorder's costs: writing one-second buffers to a WAV file (with the header's
// sizes brought up to date as it goes), and a real-time recording at CD quality (CPU
// share, and sound lost while another thread keeps a core busy). Set AUDORA_BENCH_SECONDS for a longer real-time run (default 10).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <thread>
#include <vector>

#include "common/testing/temp_dir.h"
#include "platform/audio/fake_wave_in.h"
#include "soundrec/wave/wave_record.h"

namespace {

using platform::audio::MakePcmFormat;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_WaveFileWriteSecond(benchmark::State& state) {
    zem::testing::TempDir dir;
    const auto format = MakePcmFormat(44100, 16, 2);
    const std::vector<uint8_t> second(format.avgBytesPerSec, 0x33);
    audora::CWaveFile file;
    const std::string path = (dir / "bench.wav").string();
    file.Open(path.c_str(), &format, audora::CWaveFile::kModeWrite);
    int seconds = 0;
    for (auto _ : state) {
        uint32_t written = 0;
        file.Write(format.avgBytesPerSec, second.data(), &written);
        // Keep the file short: start afresh every ten minutes of sound.
        if (++seconds == 600) {
            state.PauseTiming();
            file.Close();
            std::filesystem::remove(path);  // a recording never replaces a file
            file.Open(path.c_str(), &format, audora::CWaveFile::kModeWrite);
            seconds = 0;
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * format.avgBytesPerSec);
}
BENCHMARK(BM_WaveFileWriteSecond);

// Records in real time from a device fed every 100 ms, as a sound card delivers;
// arg 1 keeps another thread spinning for the whole run.
void BM_RealTimeRecording(benchmark::State& state) {
    const char* env = std::getenv("AUDORA_BENCH_SECONDS");
    const int seconds = env ? std::max(1, std::atoi(env)) : 10;
    const bool busy = state.range(0) != 0;
    const auto format = MakePcmFormat(44100, 16, 2);
    const size_t chunk = format.avgBytesPerSec / 10;
    const std::vector<uint8_t> sound(chunk, 0x21);
    for (auto _ : state) {
        zem::testing::TempDir dir;
        platform::audio::CFakeWaveIn waveIn;
        audora::CWaveRecord record(waveIn, nullptr);
        record.Open(format);
        record.Record((dir / "rt.wav").string());
        std::atomic<bool> stop = false;
        std::thread spinner;
        if (busy)
            spinner = std::thread([&] {
                volatile uint64_t x = 0;
                while (!stop) x = x + 1;
            });
        uint64_t offered = 0, lost = 0;
        const double cpu0 = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        for (int tick = 0; tick < seconds * 10; ++tick) {
            next += std::chrono::milliseconds(100);
            std::this_thread::sleep_until(next);
            offered += chunk;
            lost += chunk - waveIn.Device()->Deliver(sound.data(), chunk);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stop = true;
        if (spinner.joinable()) spinner.join();
        const double cpu = ProcessCpuSeconds() - cpu0;
        // Let the worker write the last buffer handed back.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const uint64_t written = record.BytesWritten();
        record.Stop();
        record.Close();
        state.SetIterationTime(wall);
        // The spinner's own time is not the recorder's.
        state.counters["cpu_percent"] = busy ? 0.0 : 100.0 * cpu / wall;
        state.counters["lost_bytes"] = static_cast<double>(lost);
        state.counters["offered_bytes"] = static_cast<double>(offered);
        state.counters["written_bytes"] = static_cast<double>(written);
    }
}
BENCHMARK(BM_RealTimeRecording)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
