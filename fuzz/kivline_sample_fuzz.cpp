// The first byte picks the mode; the rest is one sample, delivered through the
// filter's engine as the pin delivers it. The callback reads what it is handed.
#include "slicer/filter/slicer_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

volatile std::uint8_t g_sink;

void Touch(const std::uint8_t* data, std::int32_t value) {
    if (data == nullptr) {
        if (value < 0 || value > 100) std::abort();  // guide progress is a percentage
        return;
    }
    // Modes 1 and 2 hand fixed-size tables; mode 0 the sample itself.
    const std::int32_t size = value > 1280 ? 1280 : value;
    for (std::int32_t i = 0; i < size; i += 97) g_sink = data[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto engine = [] {
        auto e = std::make_unique<slicer::CSlicerEngine>();
        e->SetCallback(&Touch);
        e->BeginCapture();  // in mode 0: no guide file is read, and none is written later
        return e;
    }();
    if (size == 0) return 0;
    engine->SetMode(data[0] % 4);
    engine->ProcessSample(data + 1, static_cast<long>(size - 1));
    return 0;
}
