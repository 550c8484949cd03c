// freqtbl FILE            lists the country blocks of a FREQ.tbl
// freqtbl FILE COUNTRY    lists the channels of one country
#include <iostream>
#include <string>

#include "common/cli/help.h"
#include "tools/common/regular_file.h"
#include "tools/freqtbl/freqtbl_listing.h"

namespace {

// Printed to standard error on a wrong argument count as well as for --help.
constexpr const char* kUsage =
    "usage: freqtbl FILE [COUNTRY]\n"
    "Lists the country blocks of a frequency table, or the channels of one country.\n"
    "  --help    show this text\n";

}  // namespace

// Exit codes: 0 on success, 2 for a wrong number of arguments, 1 when the file cannot be read, is
// damaged or lacks the country.
int main(int argc, char** argv) {
    if (zem::cli::PrintHelpIfAsked(argc, argv, kUsage)) return 0;
    if (argc < 2 || argc > 3) {
        std::cerr << kUsage;
        return 2;
    }
    std::string error;
    // The whole file is read up front, capped at 64 MiB (64 << 20 bytes); a folder, FIFO or device
    // is refused here with its kind in the message.
    const auto bytes = zem::tools::ReadRegularFile(argv[1], 64u << 20, error);
    if (!bytes) {
        std::cerr << "freqtbl: cannot read " << error << '\n';
        return 1;
    }
    if (argc == 2) {
        if (zem::freqtbl::ListCountries(*bytes, std::cout)) return 0;
        std::cerr << "freqtbl: the table is damaged\n";
        return 1;
    }
    return zem::freqtbl::ListChannels(*bytes, argv[2], std::cout, std::cerr) ? 0 : 1;
}
