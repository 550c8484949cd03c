// The station-code reader of the channel scans, served by the capture object's VBI graph.
#pragma once

#include "tv/capture/dsc.h"
#include "tv/epg/station_codes/vps_code_source.h"

namespace zem::tv {

class CDscVpsSource final : public IVpsCodeSource {
public:
    explicit CDscVpsSource(CDSC& dsc) : m_dsc(dsc) {}

    bool Connect() override { return m_dsc.SlicerConnect(1) == 0; }
    void Disconnect() override { m_dsc.SlicerConnect(0); }
    void ClearVps() override { m_dsc.SlicerClearVps(); }
    int ReadCode(StationCode& code) override { return m_dsc.SlicerReadCode(&code.country, &code.network); }

private:
    CDSC& m_dsc;
};

}  // namespace zem::tv
