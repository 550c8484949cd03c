// The windows a scan updates as it goes, as the scan logic sees them.
#pragma once

namespace zem {

// The first-run "Auto Scan" dialog.
class IAutoScanView {
public:
    virtual ~IAutoScanView() = default;
    // "Exit" reads "Stop" and the source buttons and "Scan..." are disabled while true.
    virtual void SetScanning(bool scanning) = 0;
    // The source being scanned (0 Air, 1 Cable) is checked.
    virtual void ShowSource(int source) = 0;
    // The "Channel:" field.
    virtual void ShowChannel(int channel) = 0;
    // The dialog closes by itself when the scan has ended.
    virtual void CloseDialog() = 0;
};

// The Setup dialog's channel list and controls, as the setup scan and the
// all-channels sweep update them.
class ISetupListView {
public:
    virtual ~ISetupListView() = default;
    // Selects row n and makes it visible (the scan has tuned the channel).
    virtual void SelectRow(int channel) = 0;
    // Redraws row n: its tick and its name.
    virtual void UpdateRow(int channel) = 0;
    // "Scan" reads "Stop" and every other control is disabled while true.
    virtual void SetScanning(bool) {}
    virtual void ShowFineTune(int) {}
};

// The "All Channels Scan" dialog.
class ISweepView {
public:
    virtual ~ISweepView() = default;
    // "Yes" is disabled and "No" reads "Stop" while true.
    virtual void SetSweeping(bool sweeping) = 0;
    // 0-100, shown in the bar and as "%3d%%".
    virtual void ShowProgress(int percent) = 0;
};

}  // namespace zem
