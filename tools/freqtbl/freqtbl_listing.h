// Text listings of a FREQ.tbl image: its countries, or the channels of one.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

namespace zem::freqtbl {

// One line per country block. False when the file is damaged (after listing
// the blocks that could be read).
bool ListCountries(std::span<const uint8_t> file, std::ostream& out);

// Every channel of both sources of the named country: number, name, frequency,
// divider, band word and flags. False (with a message on err) when the file is
// damaged or holds no such country.
bool ListChannels(std::span<const uint8_t> file, std::string_view country, std::ostream& out,
                  std::ostream& err);

}  // namespace zem::freqtbl
