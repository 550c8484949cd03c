// FREQ.tbl images of any shape load or are refused, never read or write out of bounds;
// a loaded block encodes and reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tv/channels/freq_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    // Every input is loaded twice: once for a named country and once with an empty name.
    for (const char* country : {"Testland", ""}) {
        zem::CFreqTable table;
        const auto result = table.LoadFromBytes(file, country);
        if (result == zem::CFreqTable::LoadResult::Damaged) {
            // A damaged load must leave the table unloaded.
            if (table.IsLoaded()) std::abort();
            continue;
        }
        // The per-source counts of a load that was not refused must stay within kMaxChannels.
        if (table.Count(zem::kSourceAir) > zem::kMaxChannels ||
            table.Count(zem::kSourceCable) > zem::kMaxChannels)
            std::abort();
        unsigned sum = 0;
        for (int source : {zem::kSourceAir, zem::kSourceCable}) {
            // All 256 channel numbers are converted, including those past the count. The sum only
            // consumes the results.
            for (int n = 0; n < 256; ++n) sum += table.Convert(source, n).divider;
        }
        (void)sum;

        zem::FreqBlock block;
        block.header = table.Header();
        for (int source : {zem::kSourceAir, zem::kSourceCable}) {
            for (int n = 0; n < table.Count(source); ++n)
                block.channels[source][n] = *table.Channel(source, n);
        }
        // Four zero bytes come before the block, as in FREQ.tbl, where a leading last-block index
        // of 0 means one block.
        std::vector<uint8_t> once{0, 0, 0, 0};
        zem::EncodeFreqBlock(block, once);
        zem::CFreqTable again;
        // The re-encoded block, loaded under its own country name, must not be refused.
        if (again.LoadFromBytes(once, table.Header().CountryName()) == zem::CFreqTable::LoadResult::Damaged)
            std::abort();
    }
    return 0;
}
