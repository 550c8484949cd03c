// The TV program's application object: creates the main frame (whose creation brings
// the hardware up), shows it, restores the channel, offers the first-run scan and
// carries out the command line. The caller has already decided that this process runs.
#pragma once

#include <QTimer>
#include <memory>
#include <string>

#include "platform/bus/message_bus.h"
#include "platform/clock/clock.h"
#include "platform/media/media_system.h"
#include "platform/mixer/mixer.h"
#include "platform/ui/message_box.h"
#include "tv/app/qt_frame_shell.h"
#include "tv/app/tv_frame.h"
#include "tv/app/tv_frame_window.h"

namespace zem::tv {

class CTvApp {
public:
    CTvApp(platform::bus::IMessageBus& bus, std::string commandLine);
    ~CTvApp();
    CTvApp(const CTvApp&) = delete;
    CTvApp& operator=(const CTvApp&) = delete;

    // False when the main frame has no window afterwards: the program ends.
    bool InitInstance();

    CTVFrame* Frame() { return m_pFrame.get(); }
    // Ends the program as a close request by message does (a signal, the session
    // ends), also while start-up or a dialog is still waiting for the user.
    void Close();

private:
    platform::bus::IMessageBus& m_bus;
    std::string m_strCommandLine;
    std::unique_ptr<platform::IClock> m_pClock;
    std::unique_ptr<platform::IMessageBox> m_pMessages;
    std::unique_ptr<platform::mixer::IMixerSystem> m_pMixers;
    platform::media::CMediaSystem m_media;
    std::unique_ptr<CTVFrameWindow> m_pWindow;
    std::unique_ptr<CQtFrameShell> m_pShell;
    std::unique_ptr<CQtPasswordPrompt> m_pPassword;
    std::unique_ptr<CTVFrame> m_pFrame;
    bool m_bStarted = false;
    QTimer m_closeRetry;  // Close tries again until nothing modal is left
};

}  // namespace zem::tv
