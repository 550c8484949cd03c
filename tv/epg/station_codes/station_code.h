// One channel's VPS identification: the country byte and the network byte as the
// slicer delivers them.
#pragma once

#include <cstdint>

namespace zem {

struct StationCode {
    uint8_t country = 0xFF;
    uint8_t network = 0xFF;
    bool operator==(const StationCode&) const = default;
};

// A channel whose station is not known.
inline constexpr StationCode kUnidentifiedStation{0xFF, 0xFF};
// Channel 0 of each source group, which is never a channel.
inline constexpr StationCode kNoChannelStation{0x00, 0x00};

}  // namespace zem
