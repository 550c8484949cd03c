// Names channels after the station they carry while a scan steps through them:
// reads the VPS code of the tuned channel, looks its name up in the built-in
// table and keeps the code in the station-code table.
#pragma once

#include <functional>
#include <string>

#include "tv/epg/station_codes/station_codes.h"
#include "tv/epg/station_codes/vps_code_source.h"

namespace zem {

class CTunerCtrl;

class CStationIdentifier {
public:
    // How long to wait, in ms, between reads (the scan's own wait).
    using Wait = std::function<void(int milliseconds)>;

    // path: where the table is kept (StationCodes::DefaultPath() in the program).
    CStationIdentifier(StationCodes& codes, IVpsCodeSource& vps, std::string path);

    // Loads the table and connects the slicer. False when the slicer could not be
    // connected: the scan then runs without station codes and End does nothing.
    bool Begin();
    // Disconnects the slicer and saves the table, after a successful Begin.
    void End();
    bool IsActive() const { return m_bActive; }

    // For the current channel of the tuner's current source: clears its name,
    // and with a signal polls the code until two reads agree (at most six
    // reads); names the channel from the code and stores the code. Without a
    // signal the channel keeps an empty name and is stored as unidentified.
    void IdentifyStation(CTunerCtrl& tuner, bool signal, const Wait& wait);

    StationCodes& Codes() { return m_codes; }

private:
    StationCodes& m_codes;
    IVpsCodeSource& m_vps;
    std::string m_path;
    bool m_bActive = false;
};

}  // namespace zem
