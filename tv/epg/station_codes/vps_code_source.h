// Reading the broadcast station identification (the VPS network code) of the
// tuned channel through the VBI graph: connect the slicer for station codes,
// forget the code last decoded, read the current one.
#pragma once

#include "tv/epg/station_codes/station_code.h"

namespace zem {

class IVpsCodeSource {
public:
    virtual ~IVpsCodeSource() = default;
    // Connects the slicer in station-code mode; false when the graph refused
    // (the caller then carries on without codes).
    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    // Forgets the code decoded so far, so the next read is of the channel now tuned.
    virtual void ClearVps() = 0;
    // 0 with the code, or -1 when no code has been decoded.
    virtual int ReadCode(StationCode& code) = 0;
};

}  // namespace zem
