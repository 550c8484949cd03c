// Slicing of arbitrary sample buffers of any length, then both decoders on the result.
// The first byte picks the 1440-sample layout (the rest padded or cut to 23040 bytes).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "slicer/core/epg_collector.h"
#include "slicer/core/page_decoder.h"
#include "slicer/core/vbi_slicer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto slicer = std::make_unique<slicer::CVbiSlicer>();
    static auto pages = std::make_unique<slicer::CPageDecoder>();
    static auto guide = std::make_unique<slicer::CEpgCollector>();
    if (size == 0) return 0;
    const bool shortLayout = (data[0] & 1) != 0;
    ++data;
    --size;
    if (shortLayout) {
        std::vector<std::uint8_t> field(slicer::CVbiSlicer::kShortLayoutLength, 0);
        for (std::size_t i = 0; i < field.size() && i < size; ++i) field[i] = data[i];
        slicer->SliceField(field.data(), field.size());
    } else {
        // An exact-size copy so that any read past the end is caught.
        std::vector<std::uint8_t> field(data, data + size);
        slicer->SliceField(field.data(), field.size());
    }
    pages->DecodePages(slicer->Lines(), nullptr, nullptr);
    guide->CollectEpg(slicer->Lines(), slicer::CivilDate{2024, 6, 1}, nullptr, nullptr);
    return 0;
}
