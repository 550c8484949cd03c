// The TV program. Ends at once when the CD player runs, hands over to a TV program
// that already runs, and otherwise brings up its main frame.
#include <QApplication>

#include "platform/bus/dbus_bus.h"
#include "platform/signals/termination_signals.h"
#include "tv/app/command_line.h"
#include "tv/app/single_instance.h"
#include "tv/app/test_grab.h"
#include "tv/app/tv_app.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::bus::ScopedSessionBus session;
    if (session.ok() && zem::tv::DecideStart(platform::bus::Bus()) != zem::tv::StartDecision::Run) return 0;

    zem::tv::CTvApp tv(platform::bus::Bus(), zem::tv::JoinArguments(argc, argv));
    // kill, Ctrl+C and the end of the session close the window as a close request does;
    // one that comes during start-up waits until the frame is up.
    bool started = false, closeAsked = false;
    const platform::CTerminationSignals termination([&](int) {
        if (started)
            tv.Close();
        else
            closeAsked = true;
    });
    if (!tv.InitInstance()) return 0;
    started = true;
    if (closeAsked) tv.Close();
    zem::tv::StartTestGrab(tv);
    return app.exec();
}
