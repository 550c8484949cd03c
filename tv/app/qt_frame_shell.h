// The frame's other windows in the Qt program: the first-run Auto Scan dialog, the
// password question, and opening pages with the system's action.
#pragma once

#include <QWidget>

#include "tv/app/frame_services.h"
#include "tv/channels/tuner_services.h"

namespace zem::tv {

class CQtFrameShell final : public IFrameShell {
public:
    explicit CQtFrameShell(QWidget* owner) : m_pOwner(owner) {}
    void RunAutoScan(CTunerCtrl& tuner) override;
    void OpenPage(const std::string& path) override;

private:
    QWidget* m_pOwner;
};

// "Confirm Password" for a locked channel.
class CQtPasswordPrompt final : public IPasswordPrompt {
public:
    explicit CQtPasswordPrompt(QWidget* owner) : m_pOwner(owner) {}
    std::optional<std::string> AskPassword(int channel) override;

private:
    QWidget* m_pOwner;
};

}  // namespace zem::tv
