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
    // kill, Ctrl+C and the end of the session close the window as a close request does.
    const platform::CTerminationSignals termination([&tv](int) { tv.Close(); });
    if (!tv.InitInstance()) return 0;
    zem::tv::StartTestGrab(tv);
    return app.exec();
}
