#include "tv/app/tv_app.h"

#include <QApplication>
#include <QDialog>

#include "common/driver/velt_driver.h"
#include "platform/mixer/mixer_backend.h"
#include "tv/app/command_line.h"
#include "vcard/capture/virtual_capture.h"

namespace zem::tv {

CTvApp::CTvApp(platform::bus::IMessageBus& bus, std::string commandLine)
    : m_bus(bus),
      m_strCommandLine(std::move(commandLine)),
      m_pClock(platform::MakeQtClock()),
      m_pMessages(platform::MakeQtMessageBox()),
      m_pMixers(platform::mixer::MakeMixerSystem()) {
    // The card's capture devices: the virtual card is the default card.
    vcard::RegisterVirtualCard(m_media);
    m_closeRetry.setSingleShot(true);
    m_closeRetry.setInterval(50);
    QObject::connect(&m_closeRetry, &QTimer::timeout, [this] { Close(); });
}

CTvApp::~CTvApp() {
    if (m_pFrame) m_pFrame->Destroy();
    if (m_pWindow) m_pWindow->SetFrame(nullptr);
}

bool CTvApp::InitInstance() {
    m_pWindow = std::make_unique<CTVFrameWindow>(m_bus, *m_pClock);
    m_pShell = std::make_unique<CQtFrameShell>(m_pWindow.get(), *m_pClock, &m_bus);
    m_pPassword = std::make_unique<CQtPasswordPrompt>(m_pWindow.get());
    m_pFrame = std::make_unique<CTVFrame>(FrameServices{*m_pClock, *m_pMessages, m_bus, VeltDriver(), m_media,
                                                        *m_pMixers, *m_pPassword, *m_pShell},
                                          *m_pWindow);
    m_pWindow->SetFrame(m_pFrame.get());
    m_pShell->SetKeyHandler(&m_pFrame->Keys());
    if (!m_pFrame->Create()) return false;
    m_pFrame->Show();
    m_pFrame->StartChannels();
    m_pFrame->CarryOut(ParseCommandLine(m_strCommandLine));
    m_bStarted = true;
    return true;
}

void CTvApp::Close() {
    // Nobody is there to answer: a box or dialog is dismissed as by Escape, and the
    // window closes once start-up is over and no modal loop is left on the stack.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    } else if (m_bStarted && m_pWindow) {
        m_pWindow->CloseWindow();
        return;
    }
    m_closeRetry.start();
}

}  // namespace zem::tv
