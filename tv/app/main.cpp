// The TV program. Ends at once when the CD player runs, hands over to a TV program
// that already runs, and otherwise brings up its main frame.
#include <QApplication>

#include "common/cli/help.h"
#include "platform/bus/dbus_bus.h"
#include "platform/signals/termination_signals.h"
#include "tv/app/command_line.h"
#include "tv/app/single_instance.h"
#include "tv/app/test_grab.h"
#include "tv/app/tv_app.h"

namespace {

constexpr const char* kUsage =
    "Usage: Zemtuvo [/R | /FM [/R] | /VCR]\n"
    "The TV program. Without a switch it starts in TV viewing.\n"
    "  /R        scheduled recording in VCR mode\n"
    "  /FM       FM radio on the scheduler's station ([Scheduler] FMStation)\n"
    "  /FM /R    FM radio, then an FM recording through the sound recorder\n"
    "  /VCR      VCR mode\n"
    "  --help    show this text\n"
    "Settings: Zemtuvo.ini in $ZEMTUVO_CONFIG_DIR, else $XDG_CONFIG_HOME/zemtuvo.\n"
    "Sound: ALSA's default device; ZEMTUVO_AUDIO and ZEMTUVO_MIXER choose otherwise (see the README).\n";

}  // namespace

int main(int argc, char** argv) {
    if (zem::cli::PrintHelpIfAsked(argc, argv, kUsage)) return 0;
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
