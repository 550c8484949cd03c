/*
 * Measures how fast CVbiGenerator renders one field into a byte buffer, for two layouts, each with
 * and without noise.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "vcard/vbi/vbi_generator.h"

namespace {

using namespace zem::vcard;

// Builds a station with 24 programmes on one day, one for each hour, running from minute 0 to
// minute 59.
VbiStation BenchStation() {
    VbiStation st;
    st.m_name = "Bench";
    st.m_vpsCountry = 0x0D;
    st.m_vpsNetwork = 0xC1;
    st.m_cni = 0x0DC1;
    for (int h = 0; h < 24; ++h)
        st.m_programmes.push_back({{2024, 1, 15, h, 0, 0}, {2024, 1, 15, h, 59, 0}, "Programme", 0, -1});
    return st;
}

void RenderFields(benchmark::State& state) {
    VbiSignalOptions o;
    // Argument 27 picks Samples1440; any other value, here 35, picks Samples2000.
    o.m_layout = state.range(0) == 27 ? EVbiLayout::Samples1440 : EVbiLayout::Samples2000;
    o.m_packetsPerField = 15;
    o.m_noise = static_cast<double>(state.range(1));
    CVbiGenerator gen;
    if (!gen.Configure(BenchStation(), {2024, 1, 15, 12, 0, 0}, o)) state.SkipWithError("configure failed");
    std::vector<uint8_t> field(gen.FieldBytes());
    uint64_t n = 0;
    for (auto _ : state) {
        // The field counter rises by one each iteration, so each render is given a new field
        // number.
        gen.RenderField(n++, field.data(), field.size());
        benchmark::DoNotOptimize(field.data());
    }
    // Throughput is iterations times FieldBytes().
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * field.size()));
}
BENCHMARK(RenderFields)
    ->ArgNames({"layout", "noise"})
    ->Args({27, 0})
    ->Args({27, 4})
    ->Args({35, 0})
    ->Args({35, 4});

}  // namespace

BENCHMARK_MAIN();
