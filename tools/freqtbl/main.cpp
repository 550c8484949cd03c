// freqtbl FILE            lists the country blocks of a FREQ.tbl
// freqtbl FILE COUNTRY    lists the channels of one country
#include <cstdio>
#include <iostream>

#include "tools/freqtbl/freqtbl_listing.h"
#include "tv/channels/file_bytes.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: freqtbl FILE [COUNTRY]\n";
        return 2;
    }
    const auto bytes = zem::channels::ReadWholeFile(argv[1], 64u << 20);
    if (!bytes) {
        std::cerr << "freqtbl: cannot read " << argv[1] << '\n';
        return 1;
    }
    if (argc == 2) {
        if (zem::freqtbl::ListCountries(*bytes, std::cout)) return 0;
        std::cerr << "freqtbl: the table is damaged\n";
        return 1;
    }
    return zem::freqtbl::ListChannels(*bytes, argv[2], std::cout, std::cerr) ? 0 : 1;
}
