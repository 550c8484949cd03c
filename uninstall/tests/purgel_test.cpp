// The uninstaller's steps against a private settings folder, registry store and
// application directory, with an in-process bus, a scripted question and a host
// whose clock only moves when the uninstaller waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/in_process_bus.h"
#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_message_box.h"
#include "slicer/filter/kivline_control.h"
#include "uninstall/purgel.h"
#include "uninstall/records.h"
#include "uninstall/removal.h"

namespace zem::uninstall {
namespace {

namespace fs = std::filesystem;
using platform::bus::CInProcessBus;
using platform::bus::Registration;

// The slicer's in-process server key. The fake host deletes it on a successful registration run,
// and tests check that it is gone.
const std::string kKivlineKey =
    "SOFTWARE\\Classes\\CLSID\\" + platform::GuidToString(slicer::CLSID_Kivline) + "\\InprocServer32";

// Creates or opens a key under HKEY_LOCAL_MACHINE and writes one string value; a null name sets
// the key's default value. The size includes the terminating NUL, so "Listora,0" is stored as 10
// bytes. A failed ASSERT_EQ returns from this helper only.
void SetMachineString(const std::string& key, const char* name, const std::string& value,
                      platform::DWORD type = platform::REG_SZ) {
    platform::HKEY k = 0;
    ASSERT_EQ(platform::RegCreateKeyExA(platform::HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0,
                                        platform::KEY_WRITE, nullptr, &k, nullptr),
              platform::ERROR_SUCCESS);
    platform::RegSetValueExA(k, name, 0, type, reinterpret_cast<const platform::BYTE*>(value.c_str()),
                             static_cast<platform::DWORD>(value.size() + 1));
    platform::RegCloseKey(k);
}

// The key counts as present when it can be opened for reading; the handle is closed again at once.
bool KeyExists(platform::HKEY root, const std::string& key) {
    platform::HKEY k = 0;
    if (platform::RegOpenKeyExA(root, key.c_str(), 0, platform::KEY_READ, &k) != platform::ERROR_SUCCESS)
        return false;
    platform::RegCloseKey(k);
    return true;
}

// Parent folders are created first, so a path such as Filters/Regsvr32 is written in one call.
// Binary mode keeps the bytes exact for Snapshot comparisons.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry under a folder with its kind and bytes, to compare a tree before and after.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Entries are keyed by their path relative to root, so two snapshots compare equal with ==
    // exactly when names, kinds and contents match.
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        // Links are tested first and recorded by their target rather than followed, so a removed
        // or retargeted link shows as a difference.
        if (e.is_symlink())
            tree[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            tree[name] = "<dir>";
        else {
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            tree[name] = bytes.str();
        }
    }
    return tree;
}

// Time passes only in Wait; what the uninstaller starts is recorded with the time.
class FakeHost final : public IPurgelHost {
public:
    // The bus is only pumped inside Wait, so window handlers run only while the uninstaller waits.
    explicit FakeHost(CInProcessBus& bus) : m_bus(bus) {}

    // Only the text before the first space is matched against missingPrograms, so
    // "…/uninstall-suite -y" fails when "…/uninstall-suite" is listed. Every call is logged,
    // whether it fails or not.
    bool StartCommand(const std::string& commandLine) override {
        Log("start " + commandLine);
        return !missingPrograms.contains(commandLine.substr(0, commandLine.find(' ')));
    }
    RunOutcome RunAndWait(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                          int& exitCode) override {
        // Logs the program's file name followed by its arguments, e.g. "run regsvr /u /s
        // /opt/zemtuvo/lib/zemtuvo/Kivline.so".
        std::string line = fs::path(program).filename().string();
        for (const std::string& a : args) line += " " + a;
        Log("run " + line);
        // A timed-out run advances the clock by the full timeout, as a real wait would.
        if (runOutcome == RunOutcome::TimedOut) m_now += timeoutMs;
        // Simulates a successful unregistration by deleting the slicer's key, only when the
        // outcome is Finished and exitCode holds 0 on entry; runExitCode is handed back
        // afterwards.
        if (runOutcome == RunOutcome::Finished && exitCode == 0)
            platform::RegDeleteTreeA(platform::HKEY_LOCAL_MACHINE, kKivlineKey.c_str());
        exitCode = runExitCode;
        return runOutcome;
    }
    // Advances the fake clock, lets queued bus messages reach their windows, then runs the test
    // hook. With stopAtMs = 1000, the stop flag is set at the first wait that brings the clock to
    // 1000 ms or later.
    void Wait(int ms) override {
        m_now += ms;
        m_bus.PumpMessages();
        if (afterWait) afterWait();
        if (stopAtMs >= 0 && m_now >= stopAtMs) stop = true;
    }
    bool StopRequested() const override { return stop; }

    // Each event is stamped with the fake time at which it happened.
    void Log(const std::string& what) { events.push_back({m_now, what}); }
    // Position of the first event starting with the text; fails the test when missing.
    size_t IndexOf(const std::string& prefix) const {
        // On a miss, returning events.size() keeps later ordering comparisons defined, after
        // ADD_FAILURE has recorded the failure.
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].second.starts_with(prefix)) return i;
        ADD_FAILURE() << "no event " << prefix;
        return events.size();
    }

    // Ordered (fake ms, text) pairs, appended by the host and by the test windows.
    std::vector<std::pair<int, std::string>> events;
    std::set<std::string> missingPrograms;
    // Every RunAndWait call returns this outcome and reports runExitCode.
    RunOutcome runOutcome = RunOutcome::Finished;
    int runExitCode = 0;
    std::function<void()> afterWait;
    bool stop = false;
    // -1 turns the timed stop off.
    int stopAtMs = -1;

private:
    CInProcessBus& m_bus;
    // Starts at 0 for each host; only Wait and a timed-out run move it.
    int m_now = 0;
};

// Data files that the uninstaller is expected to delete from the application directory; the
// constructor writes each one with distinct content.
constexpr const char* kDataFiles[] = {"schdata.dat", "FREQ.tbl",    "Agendo.GID", "Orvana.GID", "Player.GID",
                                      "EPGData.EPG", "CNImark.dat", "ChGroup.dta", "Audora.log"};

class PurgelTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: m_dirs exists before m_home uses its root,
    // HOME is set before the body writes any settings, and m_bus is built before m_host binds to
    // it.
    PurgelTest()
        : m_home(m_dirs.root() / "home"),
          m_app(m_home / ".local/share/zemtuvo"),
          m_homeEnv("HOME", m_home.string()),
          m_host(m_bus) {
        fs::create_directories(m_app);
        for (const char* name : kDataFiles) WriteFile(m_app / name, std::string("data of ") + name);
        // Program files outside kDataFiles; the first test expects these removed as well.
        WriteFile(m_app / "Audora", "program");
        WriteFile(m_app / "Filters/Regsvr32", "program");
        // The user's own files in and beside the application directory.
        WriteFile(m_app / "Skins/Mine.skn", "my skin");
        WriteFile(m_home / "Videos/news.mpg", "recording");
        WriteFile(m_home / "Pictures/still.bmp", "picture");

        // UNINST must be non-empty, or the run ends without asking.
        WriteString("APPLICATION_INFO", "PATH_NAME", m_app.string());
        WriteString("TVTuner", "UNINST", "/opt/zemtuvo/bin/Purgel");
        // An empty AudioCD leaves the play command alone.
        WriteString("TVTuner", "AudioCD", "");
        SetMachineString(std::string(kUninstallRoot) + "\\" + kProductUninstallKey, kUninstallValue,
                         "/opt/zemtuvo/share/zemtuvo/uninstall-card");
        SetMachineString(std::string(kUninstallRoot) + "\\Orvana", kUninstallValue,
                         "/opt/zemtuvo/share/zemtuvo/uninstall-suite");
        // A null name writes the key's default value.
        SetMachineString(kKivlineKey, nullptr, "/opt/zemtuvo/lib/zemtuvo/Kivline.so");
        SetMachineString("SOFTWARE\\Classes\\.tvpi", nullptr, "tvpi_auto_file");
        SetMachineString("SOFTWARE\\Classes\\tvpi_auto_file\\shell\\open\\Command", nullptr, "Listora \"%1\"");
        SetMachineString("SOFTWARE\\Classes\\tvpi_auto_file\\DefaultIcon", nullptr, "Listora,0");
        // REG_EXPAND_SZ is one of the two types that ReadMachineString accepts.
        SetMachineString(kAudioCdCommandKey, nullptr, "/opt/zemtuvo/bin/Discara %1", platform::REG_EXPAND_SZ);
    }

    // Each call builds a fresh CPurgel over the same box, bus and host, so host events accumulate
    // across calls within one test. Tests that pass true script no answer, so the question must
    // not be shown.
    PurgelResult Run(bool answerYes = false) {
        PurgelSetup setup{"/opt/zemtuvo/bin", m_home.string(), (m_home / ".config/mimeapps.list").string(),
                          answerYes};
        CPurgel purgel(m_box, m_bus, m_host, setup);
        return purgel.Run();
    }
    // Scripts one Yes reply to the confirmation text.
    void ExpectYes() { m_box.Answer(platform::IDYES, kConfirmText); }

    // A window on the bus that logs its close request and then goes.
    Registration Window(ids::WindowId id, unsigned closeMessage, bool closes = true,
                        std::function<void()> onClose = {}) {
        // A window is named by its title, or by its class name when it has none; the logs and the
        // RemoveClosedWindows map use this name.
        const std::string name = id.title ? id.title : id.className;
        return m_bus.RegisterWindow(
            {id.className ? id.className : "", id.title ? id.title : "",
             [this, name, closeMessage, closes, onClose](unsigned msg, std::uintptr_t, std::intptr_t) {
                 // Other messages return 0 as unhandled; the close message returns 1.
                 if (msg != closeMessage) return std::intptr_t{0};
                 m_host.Log("closed " + name);
                 if (onClose) onClose();
                 // closes = false models a program that ignores the request and stays registered.
                 if (closes) m_closing.push_back(name);
                 return std::intptr_t{1};
             },
             {}});
    }
    // Windows asked to close go once their handler returned, as a real window does.
    void RemoveClosedWindows(std::map<std::string, Registration*> windows) {
        // Runs after each Wait, so a window disappears only after the bus delivered its close
        // message, and the uninstaller sees it gone on its next check. windows.at throws if a
        // closing window's name is not in the map.
        m_host.afterWait = [this, windows] {
            for (const std::string& name : m_closing) windows.at(name)->Reset();
            m_closing.clear();
        };
    }

    // The settings file the uninstaller deletes; tests check that no program writes it again.
    std::string SettingsFile() const { return m_dirs.config() + "/Zemtuvo.ini"; }

    testing::PrivateSuiteDirs m_dirs;
    fs::path m_home;
    fs::path m_app;
    testing::ScopedEnv m_homeEnv;
    CInProcessBus m_bus;
    platform::ScriptedMessageBox m_box;
    FakeHost m_host;
    // Names of the windows whose close handler ran since the last Wait.
    std::vector<std::string> m_closing;
};

TEST_F(PurgelTest, YesClosesTheSuiteThenRemovesItsFilesKeysAndSettingsInOrder) {
    Registration tray = Window(ids::kTrayLauncher, ids::WM_CLOSE);
    // The TV program writes its keys when it closes, as the real one does.
    Registration tv = Window(ids::kTvProgram, ids::WM_CLOSE, true, [] { WriteInt("HW_INFO", "VOLUME_NUMBER", 7); });
    Registration recorder = Window(ids::kSoundRecorder, ids::kMsgRecorderExit);
    // The map keys must match the names Window derives from each id's title or class name.
    RemoveClosedWindows({{"Veltronix Remote Controller", &tray},
                         {"Veltronix TV Tuner", &tv},
                         {"AUDORA", &recorder}});
    ExpectYes();

    const PurgelResult result = Run();

    ASSERT_EQ(m_box.Shown().size(), 1u);
    EXPECT_EQ(m_box.Shown()[0].caption, kConfirmTitle);
    EXPECT_EQ(m_box.Shown()[0].text, kConfirmText);
    // MB_TYPEMASK isolates the button set from the other style flags.
    EXPECT_EQ(m_box.Shown()[0].type & platform::MB_TYPEMASK, platform::MB_YESNO);
    EXPECT_TRUE(result.confirmed);
    // failures.front() is only streamed when the expectation fails, that is, when failures is
    // non-empty.
    EXPECT_TRUE(result.failures.empty()) << result.failures.front();

    // The tray launcher first, every program gone before the first command.
    EXPECT_LT(m_host.IndexOf("closed Veltronix Remote Controller"), m_host.IndexOf("closed Veltronix TV Tuner"));
    EXPECT_LT(m_host.IndexOf("closed AUDORA"), m_host.IndexOf("start /opt/zemtuvo/share/zemtuvo/uninstall-card"));
    EXPECT_LT(m_host.IndexOf("start /opt/zemtuvo/share/zemtuvo/uninstall-card"),
              m_host.IndexOf("run regsvr /u /s /opt/zemtuvo/lib/zemtuvo/Kivline.so"));
    // The suite command is started with -y appended, at least kSecondCommandDelayMs of fake time
    // after the product command, and as the very last event.
    const auto& second = m_host.events.at(m_host.IndexOf("start /opt/zemtuvo/share/zemtuvo/uninstall-suite"));
    EXPECT_EQ(second.second, "start /opt/zemtuvo/share/zemtuvo/uninstall-suite -y");
    EXPECT_GE(second.first - m_host.events.at(m_host.IndexOf("start /opt/zemtuvo/share/zemtuvo/uninstall-card")).first,
              kSecondCommandDelayMs);
    EXPECT_EQ(m_host.events.back(), second);

    for (const char* name : kDataFiles) EXPECT_FALSE(fs::exists(m_app / name)) << name;
    EXPECT_FALSE(fs::exists(m_app / "Audora"));
    EXPECT_FALSE(fs::exists(m_app / "Filters/Regsvr32"));
    // Only files go; a folder such as Filters stays even once emptied.
    EXPECT_TRUE(fs::is_directory(m_app / "Filters")) << "folders stay";
    // Mine.skn is not a named suite file, so it stays, though it lies inside the application
    // directory.
    EXPECT_TRUE(fs::exists(m_app / "Skins/Mine.skn"));
    EXPECT_TRUE(fs::exists(m_home / "Videos/news.mpg"));
    EXPECT_TRUE(fs::exists(m_home / "Pictures/still.bmp"));
    EXPECT_FALSE(fs::exists(SettingsFile())) << "no program wrote it again after it was deleted";
    // These keys were written under HKEY_LOCAL_MACHINE\SOFTWARE\Classes in the constructor and are
    // looked up here through HKEY_CLASSES_ROOT.
    for (const char* key : {".tvpi", "tvpi_auto_file"})
        EXPECT_FALSE(KeyExists(platform::HKEY_CLASSES_ROOT, key)) << key;
    EXPECT_FALSE(KeyExists(platform::HKEY_LOCAL_MACHINE, kKivlineKey));
    // An empty AudioCD leaves the play command as it is, and writes no desktop default.
    EXPECT_EQ(ReadMachineString(kAudioCdCommandKey, nullptr, 260), "/opt/zemtuvo/bin/Discara %1");
    EXPECT_FALSE(fs::exists(m_home / ".config/mimeapps.list"));
}

TEST_F(PurgelTest, NoLeavesEverythingByteForByte) {
    Registration tray = Window(ids::kTrayLauncher, ids::WM_CLOSE);
    // The snapshot covers the whole private root: settings, home and application directory.
    const auto before = Snapshot(m_dirs.root());
    m_box.Answer(platform::IDNO, kConfirmText);

    const PurgelResult result = Run();

    EXPECT_FALSE(result.confirmed);
    EXPECT_TRUE(result.failures.empty());
    // A No answer causes no close request, command, registration run or wait.
    EXPECT_TRUE(m_host.events.empty());
    EXPECT_EQ(Snapshot(m_dirs.root()), before);
}

TEST_F(PurgelTest, WithoutUninstallerKeyEndsWithoutAsking) {
    // An empty uninstaller entry makes the run end before any question is shown.
    WriteString("TVTuner", "UNINST", "");
    const auto before = Snapshot(m_dirs.root());
    const PurgelResult result = Run();  // the scripted box fails the test on any question
    EXPECT_FALSE(result.confirmed);
    EXPECT_TRUE(m_host.events.empty());
    EXPECT_EQ(Snapshot(m_dirs.root()), before);
}

TEST_F(PurgelTest, StopRequestEndsBeforeTheNextStep) {
    // While the question is up: as No.
    m_host.stop = true;
    ExpectYes();
    const auto before = Snapshot(m_dirs.root());
    EXPECT_FALSE(Run().confirmed);
    EXPECT_EQ(Snapshot(m_dirs.root()), before);

    // During the pause before the second command: it is not started.
    m_host.stop = false;
    // 1000 ms of fake time falls inside the pause before the suite command.
    m_host.stopAtMs = 1000;
    const PurgelResult result = Run(true);
    EXPECT_TRUE(result.interrupted);
    // The event log still holds the first run's events, which had none, so the check covers the
    // second run.
    for (const auto& event : m_host.events) EXPECT_FALSE(event.second.find("uninstall-suite") != std::string::npos);
}

TEST_F(PurgelTest, AudioCdHandlerIsPutBackOnlyAsADesktopEntry) {
    // Plain desktop-entry names are accepted; a command line, a relative path, a name with shell
    // text after a separator and a bare ".desktop" are refused.
    struct Case {
        const char* stored;
        bool restored;
    } cases[] = {
        {"org.example.CdPlayer.desktop", true},
        {"cd_player-2.desktop", true},
        {"/usr/bin/cdplay %1", false},
        {"../../evil.desktop", false},
        {"player.desktop;rm -rf ~", false},
        {".desktop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case resets the play command, the mimeapps file and the settings, since the
        // previous run changed them.
        SetMachineString(kAudioCdCommandKey, nullptr, "Discara %1", platform::REG_EXPAND_SZ);
        fs::remove(m_home / ".config/mimeapps.list");
        WriteFile(m_home / ".config/mimeapps.list", "[Added Associations]\ntext/plain=editor.desktop\n");
        WriteString("TVTuner", "UNINST", "Purgel");
        WriteString("TVTuner", "AudioCD", c.stored);

        const PurgelResult result = Run(true);

        // A restored name replaces the registry command; a refused one leaves "Discara %1".
        const std::string expected = c.restored ? c.stored : "Discara %1";
        EXPECT_EQ(ReadMachineString(kAudioCdCommandKey, nullptr, 260), expected);
        std::ifstream in(m_home / ".config/mimeapps.list");
        std::ostringstream text;
        text << in.rdbuf();
        // A restored name is appended as a new [Default Applications] section after a blank line;
        // a refused one leaves the file byte for byte and adds exactly one failure.
        EXPECT_EQ(text.str(), c.restored ? "[Added Associations]\ntext/plain=editor.desktop\n\n"
                                           "[Default Applications]\nx-content/audio-cdda=" +
                                               std::string(c.stored) + "\n"
                                         : "[Added Associations]\ntext/plain=editor.desktop\n");
        EXPECT_EQ(result.failures.size(), c.restored ? 0u : 1u);
    }
}

TEST_F(PurgelTest, ApplicationDirectoryComesFromTheSettingsElseTheRegistryAndIsNeverRootOrHome) {
    // A FREQ.tbl in home must survive every case, including those that would make home the
    // application directory.
    WriteFile(m_home / "FREQ.tbl", "the user's own file");
    // An empty PATH_NAME falls back to the maker key's Application Path. With neither set, no
    // application files go and nothing is reported. Home, with or without a trailing slash, "C:\\"
    // and "/" are refused with one failure.
    struct Case {
        std::string pathName;
        std::string registryPath;
        bool appFilesDeleted;
        bool refused;
    } cases[] = {
        {"", m_app.string(), true, false},
        {"", "", false, false},
        {m_home.string(), "", false, true},
        {m_home.string() + "/", "", false, true},
        {"C:\\", "", false, true},  // the C: drive is the home folder
        {"/", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathName + " | " + c.registryPath);
        // Recreated in each round, since a deleting case removed it.
        WriteFile(m_app / "CNImark.dat", "codes");
        WriteString("TVTuner", "UNINST", "Purgel");
        WriteString("APPLICATION_INFO", "PATH_NAME", c.pathName);
        // Clearing the maker key lets only the cases with a registryPath provide one.
        platform::RegDeleteTreeA(platform::HKEY_LOCAL_MACHINE, kMakerKey);
        if (!c.registryPath.empty()) SetMachineString(kMakerKey, kApplicationPathValue, c.registryPath);

        const PurgelResult result = Run(true);

        EXPECT_EQ(fs::exists(m_app / "CNImark.dat"), !c.appFilesDeleted);
        EXPECT_TRUE(fs::exists(m_home / "FREQ.tbl"));
        EXPECT_EQ(result.failures.size(), c.refused ? 1u : 0u);
        EXPECT_FALSE(fs::exists(SettingsFile())) << "the settings file goes in every case";
    }
}

TEST_F(PurgelTest, OnlyNamedRegularFilesGoAndWhatStaysIsReported) {
    fs::remove(m_app / "FREQ.tbl");
    // A folder named like a data file, with content inside: it must stay and be the single
    // reported failure.
    fs::create_directories(m_app / "FREQ.tbl/inside");
    WriteFile(m_home / "Music/epg-keep.dat", "the link's target");
    fs::remove(m_app / "EPGData.EPG");
    // A link named like a data file: the link goes, while its target and the target's contents
    // stay.
    fs::create_symlink(m_home / "Music/epg-keep.dat", m_app / "EPGData.EPG");
    // A wildcard in the stored directory is a name like any other.
    WriteFile(m_home / "wild*/placeholder", "");

    const PurgelResult result = Run(true);

    EXPECT_TRUE(fs::is_directory(m_app / "FREQ.tbl/inside"));
    // symlink_status tests the link itself, so the check does not depend on whether its target
    // still exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_app / "EPGData.EPG")));
    // sgetc peeks at the first byte, 't' of "the link's target", without consuming it.
    EXPECT_EQ(std::ifstream(m_home / "Music/epg-keep.dat").rdbuf()->sgetc(), 't');
    // The removed link and the wildcard folder add no failure; only the folder named FREQ.tbl is
    // reported.
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find(m_app.string() + "/FREQ.tbl"), std::string::npos) << result.failures[0];
}

TEST_F(PurgelTest, CommandsThatCannotRunOrProgramsThatStayAreReported) {
    struct Case {
        const char* what;
        std::function<void(FakeHost&)> arrange;
        const char* failure;
    } cases[] = {
        {"first command missing",
         [](FakeHost& h) { h.missingPrograms.insert("/opt/zemtuvo/share/zemtuvo/uninstall-card"); },
         "cannot start \"/opt/zemtuvo/share/zemtuvo/uninstall-card\""},
        {"second command missing",
         [](FakeHost& h) { h.missingPrograms.insert("/opt/zemtuvo/share/zemtuvo/uninstall-suite"); },
         "cannot start \"/opt/zemtuvo/share/zemtuvo/uninstall-suite -y\""},
        {"registration tool missing", [](FakeHost& h) { h.runOutcome = RunOutcome::NotStarted; },
         "cannot start /opt/zemtuvo/bin/regsvr"},
        {"registration tool hangs", [](FakeHost& h) { h.runOutcome = RunOutcome::TimedOut; },
         "did not unregister /opt/zemtuvo/lib/zemtuvo/Kivline.so within 10 s"},
        {"registration tool fails", [](FakeHost& h) { h.runExitCode = 3; }, "(exit status 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host per case keeps one case's arrangement from leaking into the next; the box
        // and the bus are shared.
        FakeHost host(m_bus);
        c.arrange(host);
        WriteString("TVTuner", "UNINST", "Purgel");
        // Written again each round, since a successful run deleted it.
        SetMachineString(kKivlineKey, nullptr, "/opt/zemtuvo/lib/zemtuvo/Kivline.so");
        CPurgel purgel(m_box, m_bus, host, {"/opt/zemtuvo/bin", m_home.string(), "", true});
        const PurgelResult result = purgel.Run();
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_NE(result.failures[0].find(c.failure), std::string::npos) << result.failures[0];
    }

    // A program that does not close is waited for 10 s, then reported; the removal goes on.
    Registration album = Window(ids::kAlbum, ids::WM_CLOSE, false);
    WriteString("TVTuner", "UNINST", "Purgel");
    const PurgelResult result = Run(true);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0], "\"Veltronix Album\" did not close within 10 s");
    // The fixture host's clock starts at 0 here, so the product command beginning at or after
    // kCloseTimeoutMs shows that the full close wait ran first.
    EXPECT_GE(m_host.events.at(m_host.IndexOf("start /opt/zemtuvo/share/zemtuvo/uninstall-card")).first,
              kCloseTimeoutMs);
}

}  // namespace
}  // namespace zem::uninstall
