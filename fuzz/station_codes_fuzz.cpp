// CNImark.dat images of any size: the table reads what fits, writes back the same
// bytes, and every entry names a station or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tv/epg/station_codes/station_codes.h"
#include "tv/epg/station_codes/station_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zem::StationCodes codes;
    codes.ReadBytes(std::span<const uint8_t>(data, size));
    const auto bytes = codes.Bytes();
    zem::StationCodes again;
    again.ReadBytes(bytes);
    if (again.Bytes() != bytes) std::abort();
    for (int g = -1; g <= zem::StationCodes::kGroups; ++g) {
        for (int n = -1; n <= zem::StationCodes::kChannels; ++n) {
            const auto name = zem::StationName(codes.Get(g, n));
            if (name.size() > zem::kMaxStationNameLength) std::abort();
        }
    }
    return 0;
}
