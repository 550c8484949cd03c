// Purgel: removes the suite, its registrations and the user's settings file.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/bus/dbus_bus.h"
#include "platform/signals/termination_signals.h"
#include "platform/ui/message_box.h"
#include "uninstall/purgel.h"
#include "uninstall/qt_purgel_host.h"

namespace {

constexpr const char* kUsage =
    "Usage: Purgel [--yes]\n"
    "Removes the suite after one question: closes its running programs, starts the\n"
    "uninstall commands the installer recorded, puts back the audio-CD handler,\n"
    "unregisters the slicer, deletes the data files of the application directory,\n"
    "the .tvpi association and Zemtuvo.ini. Recordings, pictures and skins stay.\n"
    "Does nothing when Zemtuvo.ini names no uninstaller ([TVTuner] UNINST).\n"
    "  --yes     answer the question with Yes (for scripts)\n"
    "  --help    show this text\n"
    "Exit status 1, with the names on standard error, when a file could not be\n"
    "deleted or a command could not be started.\n";

// Resolves the executable's folder through /proc/self/exe; on a read error the path is empty, and
// so is the result.
std::string ProgramDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

// Options are checked before any Qt setup, so --help and an unknown option (exit status 2) return
// early; --yes may be repeated.
int main(int argc, char** argv) {
    zem::uninstall::PurgelSetup setup;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--yes") != 0) {
            std::fprintf(stderr, "Purgel: unknown option: %s\n%s", argv[i], kUsage);
            return 2;
        }
        setup.answerYes = true;
    }
    QApplication app(argc, argv);
    setup.toolDir = ProgramDir();
    setup.homeDir = EnvOr("HOME", "");
    // Uses XDG_CONFIG_HOME when it is set, otherwise .config under HOME.
    setup.mimeAppsList = EnvOr("XDG_CONFIG_HOME", setup.homeDir + "/.config") + "/mimeapps.list";

    // Declared first, so it is destroyed last, after everything below that may use the bus.
    platform::bus::ScopedSessionBus session;
    zem::uninstall::CQtPurgelHost host;
    // kill, Ctrl+C and the end of the session: the question counts as No; once the
    // removal runs, the step under way ends it.
    const platform::CTerminationSignals termination([&host](int) { host.RequestStop(); });
    const auto box = platform::MakeQtMessageBox();
    zem::uninstall::CPurgel purgel(*box, platform::bus::Bus(), host, setup);
    const zem::uninstall::PurgelResult result = purgel.Run();

    for (const std::string& failure : result.failures) std::fprintf(stderr, "Purgel: %s\n", failure.c_str());
    if (result.interrupted) std::fputs("Purgel: stopped; the removal is incomplete\n", stderr);
    // A declined question leaves no failures and no interruption, so it also exits with 0.
    return result.failures.empty() && !result.interrupted ? 0 : 1;
}
