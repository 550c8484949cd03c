/*
 * Both listings read a FREQ.tbl image held in memory. ListCountries walks every block with
 * ForEachFreqBlock. ListChannels loads one country into a CFreqTable and prints each channel
 * together with the tuner words that Convert derives from it.
 */
#include "tools/freqtbl/freqtbl_listing.h"

#include <cstdio>

#include "tv/channels/freq_table.h"

namespace zem::freqtbl {

bool ListCountries(std::span<const uint8_t> file, std::ostream& out) {
    const FreqFileStatus status =
        ForEachFreqBlock(file, [&](int index, const FreqBlock& block, size_t, size_t) {
            char line[160];
            std::snprintf(line, sizeof line, "%3d  %-26s air %3d  cable %3d  flags %#x\n", index,
                          block.header.CountryName().c_str(), block.header.airCount, block.header.cableCount,
                          block.header.flags);
            out << line;
            return true;
        });
    return status == FreqFileStatus::Ok;
}

bool ListChannels(std::span<const uint8_t> file, std::string_view country, std::ostream& out,
                  std::ostream& err) {
    CFreqTable table;
    switch (table.LoadFromBytes(file, country)) {
        case CFreqTable::LoadResult::Loaded:
            break;
        case CFreqTable::LoadResult::CountryNotFound:
            err << "no country \"" << country << "\" in the table\n";
            return false;
        // Every load result other than Loaded and CountryNotFound is reported as damage.
        default:
            err << "the table is damaged\n";
            return false;
    }
    for (int source : {kSourceAir, kSourceCable}) {
        out << (source == kSourceAir ? "Air" : "Cable") << " channels\n";
        // Numbering starts at 1, so record 0 is never listed: the test's Testland block with an
        // air count of 3 lists air channels 1 and 2.
        for (int n = 1; n < table.Count(source); ++n) {
            const ChannelRecord& r = *table.Channel(source, n);
            const TunerWords words = table.Convert(source, n);
            char line[200];
            std::snprintf(line, sizeof line, "%3d  %-25s %8.2f MHz  divider %5u  band %#06x  %s%s%s", n,
                          r.Name().c_str(), static_cast<double>(r.frequency), words.divider, words.band,
                          (r.flags & kChannelInList) ? "in-list " : "",
                          (r.flags & kChannelSecam) ? "SECAM " : "", r.locked == 1 ? "locked " : "");
            out << line;
            // Written after the flag columns, and only for a channel remapped to another number;
            // the test's channel 2 remapped to 1 ends with remap->1.
            if (r.remapTarget != r.number) out << "remap->" << static_cast<int>(r.remapTarget);
            out << '\n';
        }
    }
    return true;
}

}  // namespace zem::freqtbl
