// The uninstaller's host on the desktop: commands started detached, the
// registration tool waited for, waits that keep the event loop (and so the
// termination signal) running.
#pragma once

#include "uninstall/purgel.h"

class QEventLoop;

namespace zem::uninstall {

class CQtPurgelHost final : public IPurgelHost {
public:
    bool StartCommand(const std::string& commandLine) override;
    RunOutcome RunAndWait(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                          int& exitCode) override;
    void Wait(int ms) override;
    bool StopRequested() const override { return m_stop; }

    // A termination signal: the question counts as No, a wait ends, no further step runs.
    void RequestStop();

private:
    bool m_stop = false;
    QEventLoop* m_loop = nullptr;
};

}  // namespace zem::uninstall
