// The scan host of the Qt program: pumping dispatches the pending events of the
// user-interface thread, waiting sleeps; the program adds its InputSuspended flag
// and panel refresh.
#pragma once

#include <functional>

#include "tv/scan/scan_host.h"

namespace zem {

class CEventLoopScanHost : public IScanHost {
public:
    std::function<void(bool)> onInputSuspended;
    std::function<void()> onRefreshPanel;

    void PumpMessages() override;
    void Wait(int milliseconds) override;
    void SetInputSuspended(bool suspended) override {
        if (onInputSuspended) onInputSuspended(suspended);
    }
    void RefreshPanel() override {
        if (onRefreshPanel) onRefreshPanel();
    }
};

}  // namespace zem
