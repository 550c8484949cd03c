// The TV program. Ends at once when the CD player runs, hands over to a TV program
// that already runs, and otherwise opens its main window.
#include <QApplication>

#include "platform/bus/dbus_bus.h"
#include "tv/app/single_instance.h"
#include "tv/app/tv_main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::bus::ScopedSessionBus session;
    if (session.ok() && zem::tv::DecideStart(platform::bus::Bus()) != zem::tv::StartDecision::Run) return 0;

    zem::tv::CTvMainWindow window(platform::bus::Bus());
    window.show();
    return app.exec();
}
