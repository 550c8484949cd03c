// Samples delivered to the slicer filter's input pin, per mode and layout.
#include "common/testing/temp_dir.h"
#include "platform/com/com_ptr.h"
#include "slicer/filter/kivline_filter.h"
#include "slicer/filter/tests/field_source.h"
#include "slicer/filter/tests/station_fields.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Incremented by the replacement operator new below. It is atomic so that allocations from any
// thread are counted without a data race.
std::atomic<long> g_allocations{0};

}  // namespace

// The global operator new is replaced so heap allocations can be counted. A request of size 0 asks
// malloc for 1 byte, so a valid zero-size request never gets a null pointer. A failed malloc
// throws bad_alloc, as the standard form does.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Both delete forms free with free, matching the malloc in operator new.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;
using slicer::testing::CFieldSource;
using zem::vcard::EVbiLayout;

// Serves as the filter's callback. DoNotOptimize keeps the delivered value in use so the call is
// not optimized away.
void Ignore(const std::uint8_t*, std::int32_t value) {
    benchmark::DoNotOptimize(value);
}

void BM_KivlineSample(benchmark::State& state) {
    const auto mode = static_cast<std::int32_t>(state.range(0));
    // Any samples argument other than 1440 selects the 2000-sample layout.
    const auto layout = state.range(1) == 1440 ? EVbiLayout::Samples1440 : EVbiLayout::Samples2000;
    zem::testing::PrivateSuiteDirs dirs;  // no guide file is read or written here

    slicer::testing::StationFields fields(layout);
    std::vector<std::vector<std::uint8_t>> ring;
    // One full cycle of fields is rendered before the loop, so the loop measures only delivery,
    // not field generation.
    for (std::uint64_t n = 0; n < fields.CycleFields(); ++n) ring.push_back(fields.Next());

    ComPtr<slicer::IKivlineControl> control;
    slicer::CKivlineFilter::Create(slicer::IKivlineControl::kIid, control.ReleaseAndGetVoidAddress());
    ComPtr<media::IBaseFilter> filter;
    control.As(filter);
    ComPtr<media::IPin> input;
    filter->FindPin("Input", input.ReleaseAndGetAddressOf());
    const bool shortLayout = layout == EVbiLayout::Samples1440;
    CFieldSource* source =
        CFieldSource::Make(slicer::testing::VbiType(shortLayout ? 16 : 18, shortLayout ? 1440 : 2000),
                           static_cast<long>(ring[0].size()));
    source->Output()->Connect(input.Get(), nullptr);
    control->SetMode(mode);
    control->SetCallback(&Ignore);
    control->BeginCapture();

    // Fill the pool and the decoders' state once before measuring.
    for (const auto& field : ring) source->Send(field);
    // The count is taken after the warm-up pass, so allocs_per_sample shows only steady-state
    // allocations per delivered field.
    const long before = g_allocations.load();
    std::size_t n = 0;
    for (auto _ : state) {
        source->Send(ring[n]);
        // Replays the ring in the order it was rendered, wrapping to the start after the last
        // field.
        n = (n + 1) % ring.size();
    }
    state.counters["allocs_per_sample"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());

    control->SetMode(slicer::kModeRawSamples);  // end without touching a guide file
    control->EndCapture();
    source->Output()->Disconnect();
    input->Disconnect();
    // The source is released only after both ends of the connection are disconnected and capture
    // has ended.
    source->Release();
}

// ArgsProduct runs every pairing of the four modes with the two layouts: eight cases in all.
BENCHMARK(BM_KivlineSample)->ArgNames({"mode", "samples"})->ArgsProduct({{0, 1, 2, 3}, {1440, 2000}});

}  // namespace

BENCHMARK_MAIN();
