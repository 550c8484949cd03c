// Audora: records the card's sound into WAV files and plays them back.
#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <ctime>
#include <memory>

#include "common/cli/help.h"
#include "common/ids/ids.h"
#include "platform/audio/alsa_wave_in.h"
#include "platform/audio/sound_backend.h"
#include "platform/bus/dbus_bus.h"
#include "platform/paths/paths.h"
#include "platform/signals/termination_signals.h"
#include "platform/ui/message_box.h"
#include "soundrec/app/audora_bus.h"
#include "soundrec/app/audora_controller.h"
#include "soundrec/app/audora_window.h"
#include "soundrec/log/audora_log.h"
#include "vcard/sound/vcard_wave_in.h"

namespace {

// The class name under which this instance registers on the bus, and which a later start looks up.
constexpr const char* kWindowClass = "AUDORA";

constexpr const char* kUsage =
    "Usage: Audora [/r<seconds>] [/q<quality>] [/p]\n"
    "The sound recorder: records the card's sound into WAV files and plays them.\n"
    "  /r<n>     record n seconds at once, then stop\n"
    "  /q<n>     quality: 1 CD, 2 radio, 3 telephone\n"
    "  /p        play the last recording\n"
    "  --help    show this text\n"
    "The sound's input and output: ZEMTUVO_AUDIO_IN and ZEMTUVO_AUDIO (see the README).\n";

// Passed into the controller's services as its source of local time. localtime_r fills a local
// struct instead of returning a shared one.
std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is answered before the QApplication is created, so no display is needed for it.
    if (zem::cli::PrintHelpIfAsked(argc, argv, kUsage)) return 0;
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const audora::AudoraOptions options = audora::ParseCommandLine(args);

    // The scoped bus lives until main returns, which is after app.exec() and after the
    // registration is reset.
    platform::bus::ScopedSessionBus sessionBus;
    platform::bus::IMessageBus& bus = platform::bus::Bus();
    // One recorder at a time: a second start brings the first one to the front and ends.
    if (const auto running = bus.FindWindowA(kWindowClass, nullptr); running != platform::bus::kNoWindow) {
        // The running instance's handler below answers WM_ACTIVATE by restoring and raising its
        // window, and this start then exits with 0.
        bus.SendMessageA(running, zem::ids::WM_ACTIVATE, 1, 0);
        return 0;
    }

    audora::AudoraLog log;
    log.Open("Audora.log");

    // Records the card's line, plays on the machine's sound output (sound_backend.h).
    std::unique_ptr<platform::audio::IWaveIn> waveIn;
    // The input is either ALSA or the virtual card, depending on ChooseSoundInput. The player is
    // made for whatever ChooseSoundOutput returns.
    if (platform::audio::ChooseSoundInput() == platform::audio::SoundInputKind::Alsa)
        waveIn = std::make_unique<platform::audio::CAlsaWaveIn>();
    else
        waveIn = std::make_unique<zem::vcard::CVcardWaveIn>();
    const std::unique_ptr<platform::audio::IWavePlayer> player =
        platform::audio::MakeWavePlayer(platform::audio::ChooseSoundOutput());
    const auto box = platform::MakeQtMessageBox();

    audora::CAudoraWindow window;
    // The services refer to waveIn, player, box, window and log. These are declared before the
    // controller, so they are destroyed after it.
    audora::AudoraServices services{
        *waveIn,
        *player,
        *box,
        window,
        &log,
        LocalNow,
        [](const std::string& path, uint64_t& freeBytes) {
            uint64_t total = 0;
            return platform::paths::DiskSpace(path, freeBytes, total);
        },
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString()};
    audora::CAudoraController controller(services, options);
    // Attached before show() and before the event loop, because the window's handlers use the
    // controller unchecked.
    window.SetController(&controller);

    platform::bus::Registration registration = bus.RegisterWindow(
        {kWindowClass, "",
         [&controller, &window](unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
             if (msg == zem::ids::WM_ACTIVATE) {
                 window.showNormal();  // restores a minimised window
                 window.raise();
                 window.activateWindow();
                 return std::intptr_t{1};
             }
             // Every message other than WM_ACTIVATE goes to the controller, and its return value
             // is the reply.
             return controller.OnBusMessage(msg, wParam, lParam);
         },
         audora::AudoraAcceptedParams()});

    // kill, Ctrl+C and the end of the session finish a recording into its file.
    const platform::CTerminationSignals termination([&controller](int) { controller.Terminate(); });
    window.show();
    // Start runs from the first pass of the event loop, after the window has been shown.
    QTimer::singleShot(0, &window, [&controller] { controller.Start(); });
    const int result = app.exec();
    // Unregisters while the controller and window still exist, so no bus message can reach them
    // after the loop ends.
    registration.Reset();
    log.Close();
    return result;
}
