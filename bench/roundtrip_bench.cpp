// Per-field cost of the receive path on generated fields: a cycle of the station's
// service is rendered once, then sliced and decoded field after field.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "slicer/core/epg_collector.h"
#include "slicer/core/page_decoder.h"
#include "slicer/core/vbi_slicer.h"
#include "vcard/vbi/vbi_generator.h"

namespace {

using zem::vcard::EVbiLayout;

// One cycle of a station with a day of programmes, rendered with some noise.
std::vector<std::vector<std::uint8_t>> Fields(EVbiLayout layout) {
    zem::vcard::VbiStation st;
    st.m_name = "Bench";
    st.m_vpsCountry = 0x0D;
    st.m_vpsNetwork = 0xC2;
    st.m_cni = 0x0DC2;
    // Adds 24 programmes on the same day, one starting each hour and ending 50 minutes later.
    for (int h = 0; h < 24; ++h)
        st.m_programmes.push_back(
            {{2024, 1, 15, h, 0, 0}, {2024, 1, 15, h, 50, 0}, "Programme title", 0, -1});
    zem::vcard::VbiSignalOptions o;
    o.m_layout = layout;
    o.m_noise = 3;
    zem::vcard::CVbiGenerator gen;
    std::vector<std::vector<std::uint8_t>> fields;
    // If Configure fails, an empty field list is returned.
    if (!gen.Configure(st, {2024, 1, 15, 12, 0, 0}, o)) return fields;
    // Renders one full cycle, each buffer sized by FieldBytes and filled by RenderField for its
    // index, so the loop can replay the cycle in order.
    for (std::uint64_t f = 0; f < gen.CycleFields(); ++f) {
        fields.emplace_back(gen.FieldBytes());
        gen.RenderField(f, fields.back().data(), fields.back().size());
    }
    return fields;
}

// A page callback that discards every page. DecodePages gets it with a null context.
void NoPage(void*, const std::uint8_t*, std::int32_t) {}

void SliceAndAssemblePages(benchmark::State& state) {
    const auto fields = Fields(static_cast<EVbiLayout>(state.range(0)));
    auto slicer = std::make_unique<slicer::CVbiSlicer>();
    auto pages = std::make_unique<slicer::CPageDecoder>();
    std::size_t n = 0;
    for (auto _ : state) {
        // n++ % size replays the rendered cycle in order and wraps back to its first field.
        const auto& field = fields[n++ % fields.size()];
        slicer->SliceField(field.data(), field.size());
        // Lines() is read right after SliceField, so the decoder gets this field's sliced lines.
        pages->DecodePages(slicer->Lines(), &NoPage, nullptr);
    }
}
// Each argument is cast straight to an EVbiLayout value, giving one run per layout.
BENCHMARK(SliceAndAssemblePages)->Arg(27)->Arg(35);

void SliceAndCollectGuide(benchmark::State& state) {
    const auto fields = Fields(static_cast<EVbiLayout>(state.range(0)));
    auto slicer = std::make_unique<slicer::CVbiSlicer>();
    auto guide = std::make_unique<slicer::CEpgCollector>();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& field = fields[n++ % fields.size()];
        slicer->SliceField(field.data(), field.size());
        // The date matches the day the programmes were generated for.
        guide->CollectEpg(slicer->Lines(), slicer::CivilDate{2024, 1, 15}, nullptr, nullptr);
        // Reading Progress() keeps the collector's work observable, so it is not optimized away.
        benchmark::DoNotOptimize(guide->Progress());
    }
}
BENCHMARK(SliceAndCollectGuide)->Arg(27)->Arg(35);

}  // namespace

BENCHMARK_MAIN();
