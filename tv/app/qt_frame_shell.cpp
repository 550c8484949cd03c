/*
 * Implements the frame's shell services with Qt: the splash window, the modal Auto Scan dialog and
 * About box owned by the frame window, the password input dialog, and the control panel widget.
 * Screen power is switched off once through a D-Bus screen-saver inhibitor, and it is restored on
 * request and again when the shell is destroyed. The resume watch is created by the first
 * WatchResume and reused by later calls.
 */
#include "tv/app/qt_frame_shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include "common/skin/skin_images.h"
#include "tv/ui/keys/qt_key_events.h"
#include "tv/ui/panel/control_panel_widget.h"

#include "tv/scan/auto_scan_dialog.h"
#include "tv/scan/channel_scanner.h"
#include "tv/scan/event_loop_scan_host.h"

namespace zem::tv {

// Restores screen power even when the frame is destroyed without a call to RestorePowerSettings;
// this does nothing when power was never saved.
CQtFrameShell::~CQtFrameShell() {
    RestorePowerSettings();
}

void CQtFrameShell::ShowSplash() {
    m_pSplash = std::make_unique<::tv::ui::CSplashWindow>(m_clock);
    m_pSplash->show();
    // The start-up that follows blocks the event loop: paint the first frame now.
    QCoreApplication::processEvents();
}

void CQtFrameShell::CloseSplash() {
    // Destroying the splash window closes it, and SplashShown then returns false.
    m_pSplash.reset();
}

void CQtFrameShell::SavePowerSettings() {
    // Only the first call saves and switches off; later calls keep the state saved by that first
    // call.
    if (m_pPower) return;
    m_pInhibitor = platform::MakeDBusScreenSaverInhibitor();
    // No display-server settings backend on this platform: the session-bound inhibitor
    // needs nothing restored after a crash.
    m_pPower = std::make_unique<platform::CScreenPower>(m_pInhibitor.get(), nullptr,
                                                        platform::DefaultPowerMarkerPath());
    m_pPower->SaveAndSwitchOff();
}

void CQtFrameShell::RestorePowerSettings() {
    // Does nothing before SavePowerSettings. m_pPower is kept after restoring, so the destructor
    // calls Restore again.
    if (m_pPower) m_pPower->Restore();
}

void CQtFrameShell::RunAutoScan(CTunerCtrl& tuner, CStationIdentifier* stations) {
    // The host, scanner and dialog live on this stack frame. exec blocks in a nested event loop
    // until the dialog closes, and the scanner is built on the tuner and the host for that whole
    // time.
    CEventLoopScanHost host;
    CChannelScanner scanner(tuner, host, stations);
    CAutoScanDialog dialog(scanner, m_pOwner);
    dialog.exec();
}

void CQtFrameShell::OpenPage(const std::string& path) {
    // An empty path opens nothing. Any other path opens as a local file URL with the desktop's
    // default handler.
    if (!path.empty()) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void CQtFrameShell::RunAbout(const std::string& productName) {
    QMessageBox::about(m_pOwner, "About", QString::fromStdString(productName));
}

std::unique_ptr<::tv::ui::IPanelWindow> CQtFrameShell::CreatePanelWindow(::tv::ui::CControlPanel& panel) {
    auto window = std::make_unique<::tv::ui::CControlPanelWidget>(skin::ReadShellFile(), m_pBus);
    window->SetPanel(&panel);
    // Keys are forwarded only when SetKeyHandler ran before this call. The lambda captures the raw
    // handler pointer, so the handler must outlive the panel window.
    if (::tv::ui::CKeyHandler* keys = m_pKeys)
        window->SetKeyHandler([keys](QKeyEvent& event) { return ::tv::ui::ForwardKeyEvent(*keys, event); });
    return window;
}

void CQtFrameShell::WatchResume(std::function<void()> onResume) {
    // Created on the first call and reused afterwards, so each later call registers with the same
    // watch.
    if (!m_pResume) m_pResume = platform::MakeLogindResumeWatch();
    m_pResume->OnResume(std::move(onResume));
}

std::optional<std::string> CQtPasswordPrompt::AskPassword(int channel) {
    bool ok = false;
    const QString text = QInputDialog::getText(m_pOwner, "Confirm Password",
                                               QString("Channel %1 is locked. Password:").arg(channel),
                                               QLineEdit::Password, {}, &ok);
    // Cancel, or closing the dialog, gives nullopt. This is distinct from an empty password
    // entered with OK.
    if (!ok) return std::nullopt;
    return text.toStdString();
}

}  // namespace zem::tv
