// Slicing cost per field with a packet on every line (the worst case), for both
// buffer layouts, and slicing plus guide collection per field.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "slicer/core/epg_collector.h"
#include "slicer/core/tests/epg_fixture.h"
#include "slicer/core/tests/teletext_fixture.h"
#include "slicer/core/vbi_slicer.h"

namespace {

using namespace slicer::testing;

// Builds a field of 16 lines of 1440 samples or 18 lines of 2000, with a packet rendered on every
// line and the packets taken in turn.
std::vector<std::uint8_t> Field(bool shortLayout, const std::vector<Slot>& packets) {
    const std::size_t lineLength = shortLayout ? 1440 : 2000;
    const std::size_t lines = shortLayout ? 16 : 18;
    // Every sample starts at 16 before rendering. The short layout gives 23,040 bytes and the long
    // one 36,000.
    std::vector<std::uint8_t> field(lineLength * lines, 16);
    for (std::size_t n = 0; n < lines; ++n) {
        // Line n takes packet n modulo the packet count. A single packet therefore repeats on
        // every line.
        const Slot& packet = packets[n % packets.size()];
        RenderBits(field.data() + n * lineLength, lineLength, BitsOf(packet), shortLayout ? 30 : 100,
                   shortLayout ? 255184.0 / 65536.0 : 532.0 / 104.0, LineLook{20, 190, 4},
                   static_cast<unsigned>(n));
    }
    return field;
}

void SliceShortLayout(benchmark::State& state) {
    auto slicer = std::make_unique<slicer::CVbiSlicer>();
    // One row packet repeated on all 16 lines gives the case with a packet on every line.
    const auto field = Field(true, {RowPacket(1, 1, "The quick brown fox jumps over the lazy")});
    for (auto _ : state) {
        slicer->SliceField(field.data(), field.size());
        // Reading the sliced lines keeps the slicing work from being optimized away.
        benchmark::DoNotOptimize(slicer->Lines().data());
    }
}
BENCHMARK(SliceShortLayout);

void SliceLongLayout(benchmark::State& state) {
    auto slicer = std::make_unique<slicer::CVbiSlicer>();
    // The same packet repeated on all 18 lines of the 2000-sample layout.
    const auto field = Field(false, {RowPacket(1, 1, "The quick brown fox jumps over the lazy")});
    for (auto _ : state) {
        slicer->SliceField(field.data(), field.size());
        benchmark::DoNotOptimize(slicer->Lines().data());
    }
}
BENCHMARK(SliceLongLayout);

void SliceAndCollectGuide(benchmark::State& state) {
    auto slicer = std::make_unique<slicer::CVbiSlicer>();
    auto guide = std::make_unique<slicer::CEpgCollector>();
    Programme p;
    std::vector<std::vector<std::uint8_t>> blocks;
    // Six guide blocks are made, and block b carries block number b and network number b, from 1
    // to 6.
    for (unsigned b = 1; b <= 6; ++b) {
        p.block = b;
        p.network = b;
        blocks.push_back(PiBlock(p));
    }
    // The six blocks are turned into packets, which Field spreads over the lines in turn.
    std::vector<Slot> packets = GuidePackets(1, blocks);
    const auto field = Field(false, packets);  // header and guide rows on every field
    for (auto _ : state) {
        slicer->SliceField(field.data(), field.size());
        // The collector gets a fixed date on every field.
        guide->CollectEpg(slicer->Lines(), slicer::CivilDate{2024, 1, 1}, nullptr, nullptr);
        // Reading Progress() keeps the collection from being optimized away.
        benchmark::DoNotOptimize(guide->Progress());
    }
}
BENCHMARK(SliceAndCollectGuide);

}  // namespace

BENCHMARK_MAIN();
