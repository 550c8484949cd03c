// What a scan needs from the program around it. Scans run on the user-interface
// thread: each step lets pending messages through (so Stop works and windows
// repaint) and waits between tuning and testing.
#pragma once

namespace zem {

class IScanHost {
public:
    virtual ~IScanHost() = default;
    // Dispatches the pending user-interface messages, then returns.
    virtual void PumpMessages() = 0;
    virtual void Wait(int milliseconds) = 0;
    // The process-wide InputSuspended flag (set around the quick scan).
    virtual void SetInputSuspended(bool) {}
    // The control panel's channel display (the quick scan runs without a dialog).
    virtual void RefreshPanel() {}
};

}  // namespace zem
