/*
 * Drives the VPS source and the station-code table during a scan: Begin loads the table even when
 * connecting fails, IdentifyStation fills one entry per tuned channel, and End saves only after a
 * connected Begin.
 */
#include "tv/epg/station_codes/station_identifier.h"

#include "tv/channels/tuner_ctrl.h"
#include "tv/epg/station_codes/station_names.h"

namespace zem {

namespace {
constexpr int kSettleMs = 100;
constexpr int kPollMs = 100;
// A channel with a signal gets at most six reads, 100 ms apart, after a 100 ms settle.
constexpr int kExtraReads = 5;

bool Readable(StationCode code) {
    return code.country != 0xFF && code.network != 0xFF;
}
}  // namespace

CStationIdentifier::CStationIdentifier(StationCodes& codes, IVpsCodeSource& vps, std::string path)
    : m_codes(codes), m_vps(vps), m_path(std::move(path)) {}

bool CStationIdentifier::Begin() {
    m_codes.StationCodesFile(StationCodes::kLoad, m_path);
    m_bActive = m_vps.Connect();
    return m_bActive;
}

void CStationIdentifier::End() {
    if (!m_bActive) return;
    m_vps.Disconnect();
    m_codes.StationCodesFile(StationCodes::kSave, m_path);
    m_bActive = false;
}

void CStationIdentifier::IdentifyStation(CTunerCtrl& tuner, bool signal, const Wait& wait) {
    // A code decoded on the channel before must not name this one.
    m_vps.ClearVps();
    if (wait) wait(kSettleMs);
    const int group = tuner.Source();
    const int channel = tuner.CurrentChannel();
    tuner.SetName(channel, "");

    StationCode candidate = kUnidentifiedStation;
    bool success = true;
    if (signal) {
        StationCode read;
        success = m_vps.ReadCode(read) == 0;
        if (success) candidate = read;
        for (int i = 0; i < kExtraReads; ++i) {
            if (wait) wait(kPollMs);
            read = kUnidentifiedStation;
            success = m_vps.ReadCode(read) == 0;
            if (!success || !Readable(read)) continue;
            // Reads A, B, B stop here on the third read; readable reads that differ replace the
            // candidate, and unreadable ones are skipped.
            if (read == candidate) break;
            candidate = read;
        }
    }
    // Only the last read decides whether the channel is named; an unlisted code gives an empty
    // name.
    if (success) tuner.SetName(channel, std::string(StationName(candidate)));
    m_codes.Set(group, channel, candidate);
}

}  // namespace zem
