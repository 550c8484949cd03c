// The profile calls on a settings file of 200 keys in 10 sections.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "platform/profile/profile.h"

namespace {

// The file is written into dirs.config() and is passed to every profile call by this bare name.
constexpr const char* kFile = "Zemtuvo.ini";

// Parallel vectors: entry i of sections and of keys together name the i-th key written, in file
// order.
struct Keys {
    std::vector<std::string> sections;
    std::vector<std::string> keys;
};

// A fresh settings folder holding a 200-key file; the keys in reading order.
Keys MakeSettings(const zem::testing::PrivateSuiteDirs& dirs) {
    Keys k;
    std::ofstream out(dirs.config() + "/" + kFile);
    for (int s = 0; s < 10; ++s) {
        out << "[SECTION_" << s << "]\n";
        for (int i = 0; i < 20; ++i) {
            // Each value is a path-like text ending in its running number, 0 to 199. For example,
            // section 3, key 5 gives value65.
            out << "KeyNumber" << i << "=C:\\Program Files\\Zemtuvo\\value" << s * 20 + i << "\n";
            k.sections.push_back("section_" + std::to_string(s));  // case differs on purpose
            k.keys.push_back("keynumber" + std::to_string(i));
        }
    }
    return k;
}

void BM_GetPrivateProfileString(benchmark::State& state) {
    zem::testing::PrivateSuiteDirs dirs;
    const Keys k = MakeSettings(dirs);
    // 260 bytes is more than the longest value written here needs.
    char buffer[260];
    std::size_t i = 0;
    for (auto _ : state) {
        const unsigned n = platform::GetPrivateProfileStringA(k.sections[i].c_str(), k.keys[i].c_str(), "",
                                                              buffer, sizeof buffer, kFile);
        benchmark::DoNotOptimize(n);
        // Steps through all 200 keys in file order and wraps, so consecutive lookups hit different
        // keys.
        i = (i + 1) % k.keys.size();
    }
}
// Runs nine repetitions and reports only the aggregates across them.
BENCHMARK(BM_GetPrivateProfileString)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_GetPrivateProfileInt(benchmark::State& state) {
    zem::testing::PrivateSuiteDirs dirs;
    const Keys k = MakeSettings(dirs);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::GetPrivateProfileIntA("SECTION_9", "KeyNumber19", -1, kFile));
}
BENCHMARK(BM_GetPrivateProfileInt)->Repetitions(9)->ReportAggregatesOnly(true);

// A read after the flush form: the file is parsed again.
void BM_GetAfterFlush(benchmark::State& state) {
    zem::testing::PrivateSuiteDirs dirs;
    const Keys k = MakeSettings(dirs);
    char buffer[260];
    for (auto _ : state) {
        // Calling with all arguments null is the flush form, and it runs before every read.
        platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, kFile);
        benchmark::DoNotOptimize(
            platform::GetPrivateProfileStringA("SECTION_9", "KeyNumber19", "", buffer, sizeof buffer, kFile));
    }
}
BENCHMARK(BM_GetAfterFlush)->Repetitions(5)->ReportAggregatesOnly(true);

// Each write changes the value, so every call locks, writes, fsyncs and renames.
void BM_WritePrivateProfileString(benchmark::State& state) {
    zem::testing::PrivateSuiteDirs dirs;
    const Keys k = MakeSettings(dirs);
    int value = 0;
    for (auto _ : state) {
        // The pre-increment yields 1, 2, 3 and so on, so the text never equals the value already
        // stored.
        const std::string text = std::to_string(++value);
        benchmark::DoNotOptimize(
            platform::WritePrivateProfileStringA("SECTION_5", "KeyNumber7", text.c_str(), kFile));
    }
}
BENCHMARK(BM_WritePrivateProfileString)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
