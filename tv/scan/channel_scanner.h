// Channel scanning: decides which channels of the frequency table carry a station
// and marks them in the channel list, so channel up and down skip empty ones.
//
// Four scans share one "running" flag; a scan started while another runs (from a
// handler reached through the message pump) is refused. Stop() clears the flag and
// the running loop ends after its current step, leaving the channels tested so far
// updated and the rest unchanged.
#pragma once

#include "tv/scan/scan_host.h"
#include "tv/scan/scan_views.h"

namespace zem {

class CTunerCtrl;
class CStationIdentifier;

enum class ScanSources { Air, Cable, Both };
enum class ScanKind { None, FirstRun, Setup, Quick, Sweep };

// Highest channel number a scan of the source visits (69 Air, 125 Cable).
int ScanLimit(int source);

// Percentage of the sweep range [start, end) that f has reached, 0-100; an empty
// or unusable range counts as done.
int SweepProgress(double start, double end, double f);

class CChannelScanner {
public:
    // stations: names the channels from their VPS codes when [EPG] ETS is 2;
    // may be null (no VBI graph).
    CChannelScanner(CTunerCtrl& tuner, IScanHost& host, CStationIdentifier* stations = nullptr);

    // "Scan..." of the first-run Auto Scan dialog. Mutes at its start and unmutes
    // at its end; the caller (start-up) keeps InputSuspended set around the dialog.
    bool FirstRunScan(ScanSources sources, IAutoScanView& view);
    // "Scan" of the Setup dialog, over the current source.
    bool SetupScan(ISetupListView& list);
    // The "Auto Scan" command in TV mode: starts the quick scan while "TV-Air" or
    // "TV-Cable" is current, or stops it when it runs.
    bool QuickScanCommand();
    // "Yes" of the All Channels Scan dialog; list may be null.
    bool Sweep(ISweepView& view, ISetupListView* list);

    void Stop() { m_bRunning = false; }
    bool IsScanning() const { return m_kind != ScanKind::None; }
    ScanKind Running() const { return m_kind; }

private:
    // Marks the scan running; false when another scan runs.
    bool Start(ScanKind kind);
    void Finish();
    // Mutes unless muted; true when this call muted.
    bool MuteUnlessMuted();
    void BeginStations();
    void EndStations();
    void Identify(bool signal);
    void ScanSource(int source, IAutoScanView& view);
    // With no channel 1..last in the list, puts all of them in it.
    void PutAllInListIfNoneFound(int last);
    // The first channel in the list from 1 up to the scan limit, else 1.
    int FirstChannelInList() const;
    void StoreSweepStation(int channel, double mhz);

    CTunerCtrl& m_tuner;
    IScanHost& m_host;
    CStationIdentifier* m_stations;
    ScanKind m_kind = ScanKind::None;
    bool m_bRunning = false;
    bool m_bIdentify = false;     // station identification active for the running scan
    bool m_bLockCheckWas = true;  // the periodic lock check as the scan found it
};

}  // namespace zem
