// Page assembly and guide collection over arbitrary sliced lines, and block decoding
// of arbitrary blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "slicer/core/epg_collector.h"
#include "slicer/core/page_decoder.h"

namespace {

// Sums every byte of a reported page over the full kPageSlotSize, so a page buffer shorter than a
// slot gets read past its end. A null page is skipped.
void Touch(void*, const std::uint8_t* page, std::int32_t value) {
    // The reported page must be readable whole.
    volatile std::uint8_t sum = 0;
    if (page != nullptr) {
        for (std::size_t i = 0; i < slicer::CPageDecoder::kPageSlotSize; ++i)
            sum = static_cast<std::uint8_t>(sum + page[i]);
    }
    (void)value;
}

}  // namespace

// The decoder and collector are static, so state left by earlier inputs carries into later ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto pages = std::make_unique<slicer::CPageDecoder>();
    static auto guide = std::make_unique<slicer::CEpgCollector>();
    if (size == 0) return 0;
    // The block is an exact-size copy of everything after the first byte, so any read beyond it
    // leaves the vector's allocation.
    const std::vector<std::uint8_t> block(data + 1, data + size);
    guide->ProcessBlock(block.data(), block.size(), slicer::CivilDate{2024, 6, 1});
    // Cuts the input after the first byte into chunks of kSlicedLinesSize. std::min stops the copy
    // at the end of the input, and the rest of that last chunk stays zero from the {}
    // initialisation.
    for (std::size_t at = 1; at < size; at += slicer::kSlicedLinesSize) {
        slicer::SlicedLines lines{};
        std::copy_n(data + at, std::min(lines.size(), size - at), lines.begin());
        pages->DecodePages(lines, &Touch, nullptr);
        guide->CollectEpg(lines, slicer::CivilDate{2024, 6, 1}, &Touch, nullptr);
    }
    // A first byte of 0xFF starts a new guide session after this input is processed, so the next
    // run begins from it.
    if (data[0] == 0xFF) guide->BeginSession();
    return 0;
}
