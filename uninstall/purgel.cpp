#include "uninstall/purgel.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "common/ids/ids.h"
#include "common/settings/app_dir.h"
#include "common/settings/settings.h"
#include "platform/com/guid.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "slicer/filter/kivline_control.h"
#include "uninstall/audio_cd.h"
#include "uninstall/records.h"
#include "uninstall/removal.h"

namespace zem::uninstall {
namespace {

namespace fs = std::filesystem;
using platform::bus::kNoWindow;
using platform::bus::WindowHandle;

}  // namespace

struct SuiteWindow {
    ids::WindowId id;
    unsigned closeMessage;
};

namespace {

// The data files the programs write in the application directory, after "schdata.dat".
constexpr std::array<const char*, 10> kListedFiles = {
    "FREQ.tbl",    "Agendo.GID", "Orvana.GID", "Player.GID", "EPGData.EPG",
    "CNImark.dat", "ChGroup.dta", "Audora.log", "Audora.exe", "Filters\\Regsvr32.exe"};

// The .tvpi association, children before their parents.
constexpr std::array<const char*, 6> kTvpiKeys = {
    ".tvpi", "tvpi_auto_file\\shell\\open\\Command", "tvpi_auto_file\\shell\\open", "tvpi_auto_file\\shell",
    "tvpi_auto_file\\DefaultIcon", "tvpi_auto_file"};

// The programs that write the settings file when they end. The sound recorder
// closes on its own exit message (it asks first when it records).
constexpr std::array<SuiteWindow, 5> kSuiteWindows = {{
    {ids::kTvProgram, ids::WM_CLOSE},
    {ids::kCdPlayer, ids::WM_CLOSE},
    {ids::kFilePlayer, ids::WM_CLOSE},
    {ids::kAlbum, ids::WM_CLOSE},
    {ids::kSoundRecorder, ids::kMsgRecorderExit},
}};

std::string UninstallCommand(const char* entry) {
    const std::string key = std::string(kUninstallRoot) + "\\" + entry;
    return ReadMachineString(key.c_str(), kUninstallValue, kPathSize - 1);
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !b.empty() && fs::equivalent(a, b, ec);
}

}  // namespace

CPurgel::CPurgel(platform::IMessageBox& box, platform::bus::IMessageBus& bus, IPurgelHost& host, PurgelSetup setup)
    : m_box(box), m_bus(bus), m_host(host), m_setup(std::move(setup)) {}

bool CPurgel::Stopped() {
    if (m_host.StopRequested()) m_result.interrupted = true;
    return m_result.interrupted;
}

PurgelResult CPurgel::Run() {
    if (ReadString("TVTuner", "UNINST", "").empty()) return m_result;
    const std::string firstCommand = UninstallCommand(kProductUninstallKey);
    const std::string secondCommand = UninstallCommand(kSuiteUninstallKey);

    if (!m_setup.answerYes &&
        m_box.Show(nullptr, kConfirmText, kConfirmTitle, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES)
        return m_result;
    // A stop request while the question was up counts as No.
    if (m_host.StopRequested()) return m_result;
    m_result.confirmed = true;

    CloseSuitePrograms();
    if (Stopped()) return m_result;
    StartUninstallCommand(firstCommand);
    RestoreAudioCdHandler();

    const std::string appDir = ApplicationDirectory();
    if (!appDir.empty()) DeleteAppFile(appDir, "schdata.dat");
    UnregisterSlicer();
    if (Stopped()) return m_result;
    if (!appDir.empty())
        for (const char* name : kListedFiles) DeleteAppFile(appDir, name);

    for (const char* key : kTvpiKeys) platform::RegDeleteKeyA(platform::HKEY_CLASSES_ROOT, key);
    DeleteSettingsFile();

    m_host.Wait(kSecondCommandDelayMs);
    if (Stopped()) return m_result;
    if (!secondCommand.empty()) StartUninstallCommand(secondCommand + " -y");
    return m_result;
}

// Asks each running window to close, then waits, bounded, until all have gone.
void CPurgel::CloseWindows(const std::vector<SuiteWindow>& windows) {
    std::vector<const SuiteWindow*> open;
    for (const SuiteWindow& w : windows) {
        const WindowHandle handle = m_bus.FindWindowA(w.id.className, w.id.title);
        if (handle == kNoWindow) continue;
        m_bus.PostMessageA(handle, w.closeMessage, 0, 0);
        open.push_back(&w);
    }
    constexpr int kPollMs = 20;
    for (int waited = 0; !open.empty() && waited < kCloseTimeoutMs && !m_host.StopRequested(); waited += kPollMs) {
        m_host.Wait(kPollMs);
        std::erase_if(open, [this](const SuiteWindow* w) {
            return m_bus.FindWindowA(w->id.className, w->id.title) == kNoWindow;
        });
    }
    for (const SuiteWindow* w : open)
        m_result.failures.push_back(std::string("\"") + (w->id.title ? w->id.title : w->id.className) +
                                    "\" did not close within 10 s");
}

// The tray launcher first, as it starts the others; then every program that writes
// the settings file at its end, so none writes it again after it was deleted.
void CPurgel::CloseSuitePrograms() {
    CloseWindows({{ids::kTrayLauncher, ids::WM_CLOSE}});
    if (m_host.StopRequested()) return;
    CloseWindows({kSuiteWindows.begin(), kSuiteWindows.end()});
}

void CPurgel::StartUninstallCommand(const std::string& commandLine) {
    if (commandLine.empty()) return;
    if (!m_host.StartCommand(commandLine)) m_result.failures.push_back("cannot start \"" + commandLine + "\"");
}

void CPurgel::RestoreAudioCdHandler() {
    const std::string previous = ReadString("TVTuner", "AudioCD", "");
    if (previous.empty()) return;
    if (!IsDesktopFileId(previous)) {
        m_result.failures.push_back("[TVTuner] AudioCD \"" + previous +
                                    "\" names no desktop entry; the audio-CD handler is left as it is");
        return;
    }
    SetAudioCdPlayCommand(previous);
    if (!m_setup.mimeAppsList.empty() &&
        !SetDefaultApplication(m_setup.mimeAppsList, kAudioCdMimeType, previous))
        m_result.failures.push_back("cannot write " + m_setup.mimeAppsList);
}

// PATH_NAME, else the installer's registry value; "" when there is none or it
// names the root or the home folder, which are never cleaned.
std::string CPurgel::ApplicationDirectory() {
    std::string stored = AppDirForUninstaller();
    if (stored.empty()) stored = ReadMachineString(kMakerKey, kApplicationPathValue, kPathSize - 1);
    if (stored.empty()) return {};
    const std::string host = platform::paths::ToHost(stored);
    std::error_code ec;
    if (host.empty() || !fs::is_directory(host, ec)) return {};
    if (SameFolder(host, "/") || SameFolder(host, m_setup.homeDir)) {
        m_result.failures.push_back("the application directory \"" + stored +
                                    "\" is the root or the home folder; its files are left");
        return {};
    }
    return stored;
}

void CPurgel::DeleteAppFile(const std::string& appDir, const char* name) {
    std::string path = AppFile(appDir, name);
    if (path.empty()) return;
    // A program's ".exe" name means the program without it when only that exists.
    std::error_code ec;
    if (std::string_view(name).ends_with(".exe") && !fs::exists(fs::symlink_status(path, ec))) {
        const std::string bare = path.substr(0, path.size() - 4);
        if (fs::exists(fs::symlink_status(bare, ec))) path = bare;
    }
    std::string error;
    switch (RemoveNamedFile(path, error)) {
        case Removal::Absent:
        case Removal::Deleted:
            break;
        case Removal::NotRegular:
        case Removal::Failed:
            m_result.failures.push_back("cannot delete " + path + ": " + error);
            break;
    }
}

// The slicer is the one filter registered from a library (the card's capture,
// pause and renderer filters are built in); the registration tool beside Purgel
// unregisters the library the class key names, and is waited for.
void CPurgel::UnregisterSlicer() {
    const std::string classKey =
        "SOFTWARE\\Classes\\CLSID\\" + platform::GuidToString(slicer::CLSID_Kivline) + "\\InprocServer32";
    const std::string library = ReadMachineString(classKey.c_str(), nullptr, platform::kMaxValueDataSize);
    if (library.empty()) return;
    const std::string tool = m_setup.toolDir + "/regsvr";
    int exitCode = 0;
    switch (m_host.RunAndWait(tool, {"/u", "/s", library}, kUnregisterTimeoutMs, exitCode)) {
        case RunOutcome::NotStarted:
            m_result.failures.push_back("cannot start " + tool + " to unregister " + library);
            break;
        case RunOutcome::TimedOut:
            m_result.failures.push_back(tool + " did not unregister " + library + " within 10 s");
            break;
        case RunOutcome::Finished:
            if (exitCode != 0)
                m_result.failures.push_back(tool + " could not unregister " + library + " (exit status " +
                                            std::to_string(exitCode) + ")");
            break;
    }
}

void CPurgel::DeleteSettingsFile() {
    const std::string path = platform::paths::SettingsDir() + "/" + kSettingsFile;
    std::string error;
    const Removal r = RemoveNamedFile(path, error);
    if (r == Removal::NotRegular || r == Removal::Failed)
        m_result.failures.push_back("cannot delete " + path + ": " + error);
}

}  // namespace zem::uninstall
