#include "tv/app/qt_frame_shell.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QUrl>

#include "tv/scan/auto_scan_dialog.h"
#include "tv/scan/channel_scanner.h"
#include "tv/scan/event_loop_scan_host.h"

namespace zem::tv {

void CQtFrameShell::RunAutoScan(CTunerCtrl& tuner) {
    CEventLoopScanHost host;
    CChannelScanner scanner(tuner, host);
    CAutoScanDialog dialog(scanner, m_pOwner);
    dialog.exec();
}

void CQtFrameShell::OpenPage(const std::string& path) {
    if (!path.empty()) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::optional<std::string> CQtPasswordPrompt::AskPassword(int channel) {
    bool ok = false;
    const QString text = QInputDialog::getText(m_pOwner, "Confirm Password",
                                               QString("Channel %1 is locked. Password:").arg(channel),
                                               QLineEdit::Password, {}, &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

}  // namespace zem::tv
