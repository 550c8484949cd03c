// The built-in table of station names, keyed by the low four bits of the VPS
// country byte and the network byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "tv/epg/station_codes/station_code.h"

namespace zem {

// Longest name in the table.
inline constexpr size_t kMaxStationNameLength = 17;

// The station's name, or empty for a code the table does not list.
std::string_view StationName(StationCode code);

}  // namespace zem
