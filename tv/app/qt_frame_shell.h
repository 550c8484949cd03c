// The frame's other windows in the Qt program: the splash window of the hardware
// start-up, the first-run Auto Scan dialog, the password question, opening pages with
// the system's action, keeping the screen awake while the program runs, and the
// login manager's wake-up after suspend.
#pragma once

#include <QWidget>
#include <memory>

#include "platform/bus/message_bus.h"
#include "platform/clock/clock.h"
#include "platform/power/resume_watch.h"
#include "platform/power/screen_power.h"

#include "tv/app/frame_services.h"
#include "tv/channels/tuner_services.h"
#include "tv/ui/splash/splash_window.h"

namespace tv::ui {
class CKeyHandler;
}

namespace zem::tv {

class CQtFrameShell final : public IFrameShell {
public:
    // The control panel's window registers its identity on bus when one is given.
    CQtFrameShell(QWidget* owner, platform::IClock& clock, platform::bus::IMessageBus* bus = nullptr)
        : m_pOwner(owner), m_clock(clock), m_pBus(bus) {}
    ~CQtFrameShell() override;
    void ShowSplash() override;
    void CloseSplash() override;
    void SavePowerSettings() override;
    void RestorePowerSettings() override;
    void RunAutoScan(CTunerCtrl& tuner, CStationIdentifier* stations) override;
    void OpenPage(const std::string& path) override;
    void RunAbout(const std::string& productName) override;
    std::unique_ptr<::tv::ui::IPanelWindow> CreatePanelWindow(::tv::ui::CControlPanel& panel) override;
    void WatchResume(std::function<void()> onResume) override;
    // Where the panel window's keys go (the main window's key handler).
    void SetKeyHandler(::tv::ui::CKeyHandler* keys) { m_pKeys = keys; }

    bool SplashShown() const { return m_pSplash != nullptr; }
    const platform::CScreenPower* ScreenPower() const { return m_pPower.get(); }

private:
    QWidget* m_pOwner;
    platform::IClock& m_clock;
    platform::bus::IMessageBus* m_pBus;
    ::tv::ui::CKeyHandler* m_pKeys = nullptr;
    std::unique_ptr<::tv::ui::CSplashWindow> m_pSplash;
    std::unique_ptr<platform::IResumeWatch> m_pResume;
    std::unique_ptr<platform::IScreenSaverInhibitor> m_pInhibitor;
    std::unique_ptr<platform::CScreenPower> m_pPower;  // last: restores through m_pInhibitor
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
