/*
 * Drives CAudoraController through its event methods against fakes and checks what reaches the
 * view, the files under the records folder and the ini settings. FakeView records every view call
 * and answers the Save dialog from a script, CFakeWaveIn plays the recording device fed by
 * FeedSecond, ScriptedMessageBox is given answers with Answer before a box is expected, and
 * FixedTime fixes the clock so automatic file names repeat. Each test writes any settings, builds
 * the controller with Make from command-line arguments, calls Start, and then calls OnRecord,
 * OnStop, OnSecondTick and others in the order a user or the clock would.
 */
#include "soundrec/app/audora_controller.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/testing/temp_dir.h"
#include "platform/audio/clocked_wave_player.h"
#include "platform/audio/fake_wave_in.h"
#include "platform/profile/profile.h"
#include "platform/ui/scripted_message_box.h"
#include "soundrec/app/audora_settings.h"
#include "soundrec/wave/tests/memory_log.h"

namespace audora {
namespace {

namespace fs = std::filesystem;

// Keeps the last value of each call; recent-file lists and file-command enabling are ignored.
struct FakeView : IAudoraView {
    ButtonStates buttons;
    // Every SetButtons call is kept, so a test can see a state that was shown only briefly, such
    // as all buttons off while a box was up.
    std::vector<ButtonStates> buttonHistory;
    std::string fileText, timeText;
    bool clock = false, quit = false, sliderEnabled = true, saveEnabled = false;
    std::vector<std::optional<std::string>> savePaths;  // answers of the Save dialog, in order
    // Runs inside AskSavePath, so a test can act while the controller waits on the dialog.
    std::function<void()> whileSaveDialogUp;
    int saveDialogs = 0;
    void SetButtons(const ButtonStates& b) override {
        buttons = b;
        buttonHistory.push_back(b);
    }
    void SetFileText(const std::string& t) override { fileText = t; }
    void SetTimeText(const std::string& t) override { timeText = t; }
    void SetSlider(unsigned, unsigned, bool enabled) override { sliderEnabled = enabled; }
    void SetRecentFiles(const std::vector<std::string>&) override {}
    void SetFileCommandsEnabled(bool) override {}
    void SetSaveEnabled(bool enabled) override { saveEnabled = enabled; }
    void StartClock() override { clock = true; }
    void StopClock() override { clock = false; }
    void Quit() override { quit = true; }
    std::optional<std::string> AskSavePath(const std::string&, const std::string&) override {
        if (whileSaveDialogUp) whileSaveDialogUp();
        // Each call takes the next scripted answer and counts itself even once the script is used
        // up, from then on answering nullopt, as a cancelled dialog would.
        const size_t index = static_cast<size_t>(saveDialogs++);
        return index < savePaths.size() ? savePaths[index] : std::nullopt;
    }
    // The Open dialog is always cancelled.
    std::optional<std::string> AskOpenPath(const std::string&) override { return std::nullopt; }
};

// The controller takes this as its clock, so every automatic name is the same; tm_year counts from
// 1900 and tm_mon from zero.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 126;  // 2026
    t.tm_mon = 5;     // June
    t.tm_mday = 9;
    t.tm_hour = 14;
    t.tm_min = 3;
    t.tm_sec = 7;
    return t;
}

class ControllerTest : public ::testing::Test {
protected:
    // The record location is written before any controller is built, so Start reads it from the
    // ini.
    ControllerTest() {
        records = dirs.root() / "records";
        platform::WritePrivateProfileStringA("Record", "RecordLocation", records.string().c_str(),
                                             kAudoraIni);
    }
    // Each call builds a fresh controller over the fixture's fakes and ini, so a test can make
    // several in turn.
    std::unique_ptr<CAudoraController> Make(const std::vector<std::string>& args) {
        AudoraServices services{wave,
                                player,
                                box,
                                view,
                                &log,
                                FixedTime,
                                [this](const std::string&, uint64_t& free) {
                                    // With freeBytes at 0 the callback reports failure; most tests
                                    // leave it so, and recording still goes ahead in them.
                                    free = freeBytes;
                                    return freeBytes != 0;
                                },
                                (dirs.root() / "docs").string()};
        return std::make_unique<CAudoraController>(services, ParseCommandLine(args));
    }
    // One second of sound (or the given part of it) reaches the file.
    void FeedSecond(const WaveFormat& format, double part = 1.0) {
        // Whole blocks only: CD format at part 0.5 gives 176400 × 0.5 = 88200, and 88200 / 4 × 4 =
        // 88200 bytes of 0x40.
        std::vector<uint8_t> second(static_cast<size_t>(format.avgBytesPerSec * part) / format.blockAlign *
                                        format.blockAlign,
                                    0x40);
        // Waits up to about 5 s for the controller's worker to queue a buffer before delivering
        // into it.
        for (int i = 0; i < 1000 && wave.Device()->QueuedCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto queued = wave.Device()->QueuedCount();
        ASSERT_EQ(wave.Device()->Deliver(second.data(), second.size()), second.size());
        if (part < 1.0) return;  // the device holds it until it stops
        // The worker has written the second once it queues the buffer again; a busy
        // machine may take a while.
        for (int i = 0; i < 1000 && wave.Device()->QueuedCount() < queued; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A missing key reads as the empty default; values must fit in 300 bytes.
    std::string Ini(const char* section, const char* key) {
        char buffer[300] = {};
        platform::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, kAudoraIni);
        return buffer;
    }

    zem::testing::PrivateSuiteDirs dirs;
    fs::path records;
    platform::audio::CFakeWaveIn wave;
    platform::audio::CClockedWavePlayer player;
    platform::ScriptedMessageBox box;
    FakeView view;
    testing::MemoryLog log;
    uint64_t freeBytes = 0;
};

// Two seconds at quality 1 must end on the second tick with a 44.1 kHz stereo file under the
// automatic name and no message box.
TEST_F(ControllerTest, ATimedRecordingKeepsItsAutomaticNameAndExits) {
    auto app = Make({"/r2", "/q1"});
    app->Start();
    ASSERT_EQ(app->GetMode(), CAudoraController::kRecording);
    EXPECT_EQ(view.buttons, (ButtonStates{false, true, false, false, false}));
    EXPECT_EQ(view.fileText, "File Name:\nRecorded as 20260609140307.wav");
    const WaveFormat cd = app->GetRecordFormat();
    for (int s = 0; s < 2; ++s) {
        FeedSecond(cd);
        // Gives the worker time to write the second before the tick counts it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        app->OnSecondTick();
    }
    EXPECT_TRUE(view.quit);
    EXPECT_EQ(view.timeText, "Time recorded:\n00:00:02 / 00:00:02");
    const fs::path file = records / "20260609140307.wav";
    CWaveFile wav;
    ASSERT_EQ(wav.Open(file.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    EXPECT_EQ(wav.GetFormat()->samplesPerSec, 44100u);
    EXPECT_EQ(wav.GetFormat()->channels, 2u);
    EXPECT_EQ(wav.GetDataSize(), 2u * cd.avgBytesPerSec);
    EXPECT_EQ(Ini("Record", "LastRecordFile"), file.string());
    EXPECT_EQ(Ini("Record", "SampleRate"), "44100");
    EXPECT_TRUE(box.Shown().empty());
}

// The recording asks for 100 seconds; the file limit must end it early while the header stays
// correct.
TEST_F(ControllerTest, ADiskThatFillsEndsATimedRecordingWithAValidFile) {
    auto app = Make({"/r100", "/q2"});
    app->Start();
    ASSERT_EQ(app->GetMode(), CAudoraController::kRecording);
    // A file size limit stands in for the disk filling up during the recording.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The 56 counts the file's header, so exactly 30000 bytes of sound fit, which the data size
    // checked below confirms.
    small.rlim_cur = 56 + 30000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<uint8_t> second(app->GetRecordFormat().avgBytesPerSec, 0x40);
    // Feeds at most 20 seconds and stops as soon as the controller quits.
    for (int s = 0; s < 20 && !view.quit; ++s) {
        for (int i = 0; i < 100 && wave.Device()->QueuedCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        wave.Device()->Deliver(second.data(), second.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        app->OnSecondTick();
    }
    // The old limit and signal handling return before any check below can end the test early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(view.quit);
    EXPECT_TRUE(box.Shown().empty()) << "a timed recording ends without asking";
    const fs::path file = records / "20260609140307.wav";
    CWaveFile wav;
    ASSERT_EQ(wav.Open(file.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    EXPECT_EQ(wav.GetDataSize(), 30000u);
    EXPECT_EQ(Ini("Record", "LastRecordFile"), file.string());
}

TEST_F(ControllerTest, ATimedRecordingLongerThanTheFreeSpaceExitsAtOnce) {
    // 600 requested seconds against 5 available must be refused before a file is made.
    freeBytes = 176400 * 5;  // five seconds of CD sound
    box.Answer(platform::IDOK, "There is no enough free space for recording!!");
    auto app = Make({"/r600", "/q1"});
    app->Start();
    EXPECT_TRUE(view.quit);
    EXPECT_TRUE(fs::is_empty(records));
}

// With no scripted save path the dialog is cancelled, the file is deleted and the controller goes
// back to idle with an empty name.
TEST_F(ControllerTest, CancellingTheSaveDialogDeletesTheRecording) {
    auto app = Make({});
    app->Start();
    EXPECT_EQ(view.buttons, ButtonStates{});
    app->OnRecord();
    FeedSecond(app->GetRecordFormat());
    app->OnSecondTick();
    app->OnStop();
    EXPECT_EQ(view.saveDialogs, 1);
    EXPECT_EQ(app->GetMode(), CAudoraController::kIdle);
    EXPECT_TRUE(fs::is_empty(records));
    EXPECT_EQ(view.fileText, "File Name:\n");
}

// A recording saved elsewhere leaves the records folder empty and opens for playback with its
// 2-second length.
TEST_F(ControllerTest, ASavedRecordingOpensInThePlayerAndJoinsTheRecentFiles) {
    auto app = Make({"/q2"});
    app->Start();
    app->OnRecord();
    FeedSecond(app->GetRecordFormat());
    FeedSecond(app->GetRecordFormat());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    app->OnSecondTick();
    app->OnSecondTick();
    const std::string saved = (dirs.root() / "mine.wav").string();
    view.savePaths = {saved};
    app->OnStop();
    EXPECT_EQ(app->GetMode(), CAudoraController::kPlayer);
    EXPECT_EQ(app->GetPlaybackLength(), 2u);
    EXPECT_EQ(view.buttons, (ButtonStates{true, false, true, false, true}));
    EXPECT_EQ(app->GetRecentFiles().front(), saved);
    EXPECT_EQ(Ini("Record", "LastRecordFile"), saved);
    EXPECT_TRUE(fs::is_empty(records));

    app->OnPlay();
    EXPECT_EQ(view.buttons, (ButtonStates{false, true, false, false, true}));
    // During playback exit asks first; a yes lets it exit and the saved file stays.
    box.Answer(platform::IDYES, "Do you want to stop playing?");
    EXPECT_TRUE(app->RequestExit());
    EXPECT_TRUE(fs::exists(saved));
}

// A no keeps recording; a yes stops it, and the unscripted Save dialog then cancels, so the
// recording is deleted.
TEST_F(ControllerTest, ExitAsksBeforeStoppingARecording) {
    auto app = Make({});
    app->Start();
    app->OnRecord();
    box.Answer(platform::IDNO, "Do you want to stop recording?");
    EXPECT_FALSE(app->RequestExit());
    EXPECT_EQ(app->GetMode(), CAudoraController::kRecording);
    box.Answer(platform::IDYES, "Do you want to stop recording?");
    EXPECT_TRUE(app->RequestExit());  // the Save dialog is cancelled: the recording goes
    EXPECT_TRUE(view.quit);
    EXPECT_TRUE(fs::is_empty(records));
}

// Without a /q switch the format comes from the three ini keys; one unusable value, 7 channels,
// drops the whole set to 8000 Hz, 8 bit, mono.
TEST_F(ControllerTest, FormatComesFromTheSettingsWithoutAQualitySwitch) {
    platform::WritePrivateProfileStringA("Record", "SampleRate", "22050", kAudoraIni);
    platform::WritePrivateProfileStringA("Record", "BitPerSec", "16", kAudoraIni);
    platform::WritePrivateProfileStringA("Record", "Channels", "2", kAudoraIni);
    auto app = Make({});
    app->Start();
    EXPECT_EQ(app->GetRecordFormat(), platform::audio::MakePcmFormat(22050, 16, 2));
    platform::WritePrivateProfileStringA("Record", "Channels", "7", kAudoraIni);
    auto bad = Make({});
    bad->Start();
    EXPECT_EQ(bad->GetRecordFormat(), platform::audio::MakePcmFormat(8000, 8, 1))
        << "an unusable set falls back";
}

// Two entries are written but the list holds one, so "NULL" is not taken as a file; a failed open
// shows a box and drops the entry.
TEST_F(ControllerTest, ARecentFileThatFailsToOpenLeavesTheList) {
    WriteRecentFiles({(dirs.root() / "gone.wav").string(), "NULL"});
    auto app = Make({});
    app->Start();
    ASSERT_EQ(app->GetRecentFiles().size(), 1u);
    box.Answer(platform::IDOK, "Open file");
    app->OnRecentFile(0);
    EXPECT_TRUE(app->GetRecentFiles().empty());
}

// Command kRecentFileCommand + i must reach entry i, which a fresh controller shows by removing
// that missing file.
TEST_F(ControllerTest, RecentFileCommandsMapToTheEntriesInOrder) {
    std::vector<std::string> files;
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
        files.push_back((dirs.root() / name).string());
    // Every file is missing, so the entry a command reaches is the one that leaves the list.
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        WriteRecentFiles(files);
        auto app = Make({});
        app->Start();
        box.Answer(platform::IDOK, "Open file");
        EXPECT_TRUE(app->OnCommand(kRecentFileCommand + static_cast<unsigned>(i)));
        auto expected = files;
        expected.erase(expected.begin() + static_cast<long>(i));
        EXPECT_EQ(app->GetRecentFiles(), expected);
    }
    WriteRecentFiles(files);
    auto app = Make({});
    app->Start();
    // One below the range, one past the four entries, and 0 are all refused and leave the list as
    // it was.
    for (unsigned other : {kRecentFileCommand - 1, kRecentFileCommand + 4, 0u})
        EXPECT_FALSE(app->OnCommand(other)) << other;
    EXPECT_EQ(app->GetRecentFiles(), files);
}

// Each case feeds its seconds before two ticks end the 2-second recording, then checks how many
// bytes the file holds.
TEST_F(ControllerTest, ATimedRecordingHoldsItsTimeAndNoMore) {
    const struct {
        const char* name;
        std::vector<double> fed;  // seconds (or parts) the device delivers
        double held;
    } cases[] = {
        {"the time exactly", {1, 1}, 2},
        {"the sound the device held when it stopped", {1, 0.5}, 1.5},
        {"nothing past the time", {1, 1, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(records);
        view.quit = false;
        auto app = Make({"/r2", "/q1"});
        app->Start();
        ASSERT_EQ(app->GetMode(), CAudoraController::kRecording);
        const WaveFormat cd = app->GetRecordFormat();
        for (const double part : c.fed) FeedSecond(cd, part);
        app->OnSecondTick();
        app->OnSecondTick();
        EXPECT_TRUE(view.quit);
        CWaveFile wav;
        ASSERT_EQ(wav.Open((records / "20260609140307.wav").c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
        EXPECT_EQ(wav.GetDataSize(), static_cast<uint64_t>(c.held * cd.avgBytesPerSec));
    }
}

// With the automatic name and its -2 form taken, the new recording must become -3 and leave both
// earlier files untouched.
TEST_F(ControllerTest, AnEarlierRecordingOfTheSameNameIsNeverOverwritten) {
    fs::create_directories(records);
    for (const char* name : {"20260609140307.wav", "20260609140307-2.wav"}) std::ofstream(records / name) << "earlier";
    auto app = Make({"/r1", "/q3"});
    app->Start();
    FeedSecond(app->GetRecordFormat());
    app->OnSecondTick();
    EXPECT_TRUE(view.quit);
    EXPECT_EQ(Ini("Record", "LastRecordFile"), (records / "20260609140307-3.wav").string());
    for (const char* name : {"20260609140307.wav", "20260609140307-2.wav"}) {
        std::ifstream in(records / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier") << name;
    }
}

// While the Save dialog is up, a bus record request returns 0 and every button is off.
TEST_F(ControllerTest, ARecordingWaitingForItsSaveIsNeitherReplacedNorLost) {
    auto app = Make({});
    app->Start();
    EXPECT_FALSE(view.saveEnabled) << "nothing to save";
    EXPECT_FALSE(view.sliderEnabled) << "no file";
    app->OnRecord();
    FeedSecond(app->GetRecordFormat());
    app->OnSecondTick();
    const std::string saved = (dirs.root() / "kept.wav").string();
    view.savePaths = {saved};
    view.whileSaveDialogUp = [&] {
        EXPECT_EQ(app->OnBusMessage(kMsgRecordFor, 5, 0), 0) << "a record request is refused";
        EXPECT_EQ(view.buttons, (ButtonStates{false, false, false, false, false})) << "buttons wait too";
    };
    app->OnStop();
    EXPECT_EQ(app->GetMode(), CAudoraController::kPlayer);
    CWaveFile wav;
    ASSERT_EQ(wav.Open(saved.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    EXPECT_EQ(wav.GetDataSize(), app->GetRecordFormat().avgBytesPerSec);
    EXPECT_TRUE(fs::is_empty(records));

    // A save that fails leaves the recording waiting, and File > Save offered.
    view.whileSaveDialogUp = {};
    view.saveDialogs = 0;
    view.savePaths = {(dirs.root() / "no" / "such" / "folder.wav").string()};
    // Answers in order: any first box, the failure box, and no to choosing another directory.
    box.Answer(platform::IDOK).Answer(platform::IDOK, "failed").Answer(platform::IDNO, "other directory");
    app->OnRecord();
    FeedSecond(app->GetRecordFormat());
    app->OnStop();
    EXPECT_TRUE(view.saveEnabled);
    EXPECT_EQ(app->OnBusMessage(kMsgRecordFor, 5, 0), 0);
    // The unsaved recording stays in the records folder under its automatic name.
    EXPECT_EQ(fs::directory_iterator(records)->path().filename(), "20260609140307.wav");
}

// Terminate must finish the recording into its automatic file and write the settings, both while
// recording and from inside the Save dialog.
TEST_F(ControllerTest, ASignalFinishesTheRecordingIntoItsFileWithoutAsking) {
    const struct {
        const char* name;
        bool inSaveDialog;
    } cases[] = {{"while recording", false}, {"while the Save dialog is up", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(records);
        view.quit = false;
        auto app = Make({});
        app->Start();
        app->OnRecord();
        FeedSecond(app->GetRecordFormat());
        app->OnSecondTick();
        if (c.inSaveDialog) {
            // Called from within AskSavePath, while OnStop is still waiting on the dialog.
            view.whileSaveDialogUp = [&] { app->Terminate(); };
            app->OnStop();
            view.whileSaveDialogUp = {};
        } else {
            app->Terminate();
        }
        EXPECT_TRUE(view.quit);
        EXPECT_TRUE(app->HasExited());
        const fs::path file = records / "20260609140307.wav";
        CWaveFile wav;
        ASSERT_EQ(wav.Open(file.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
        EXPECT_EQ(wav.GetDataSize(), app->GetRecordFormat().avgBytesPerSec);
        EXPECT_EQ(Ini("Record", "LastRecordFile"), file.string());
        EXPECT_FALSE(Ini("Record", "SampleRate").empty()) << "the settings were written";
    }
}

// A path under a regular file cannot be created as a folder, so the timed record request is
// logged, shown in a box and refused, and the controller stays idle.
TEST_F(ControllerTest, ARecordLocationThatCannotBeUsedIsSaidAndRefused) {
    fs::create_directories(dirs.root());
    std::ofstream(dirs.root() / "a-file") << "x";
    const std::string blocked = (dirs.root() / "a-file" / "records").string();
    platform::WritePrivateProfileStringA("Record", "RecordLocation", blocked.c_str(), kAudoraIni);
    box.Answer(platform::IDOK, "cannot be created");
    auto app = Make({"/r5"});
    app->Start();
    EXPECT_EQ(app->GetMode(), CAudoraController::kIdle);
    EXPECT_FALSE(view.quit);
    EXPECT_TRUE(log.Contains("cannot be created"));
    EXPECT_EQ(view.buttons, ButtonStates{}) << "idle buttons again";
    EXPECT_NE(std::find(view.buttonHistory.begin(), view.buttonHistory.end(),
                        ButtonStates{false, false, false, false, false}),
              view.buttonHistory.end())
        << "no button while the box was up";

    // The Record Location dialog creates a missing folder and refuses one it cannot.
    box.Answer(platform::IDOK, "cannot be created");
    // The refused folder leaves the stored location as it was, even though that location is itself
    // unusable.
    EXPECT_FALSE(app->ChooseRecordDirectory(blocked + "/deeper"));
    EXPECT_EQ(app->GetRecordDirectory(), blocked);
    const fs::path fresh = dirs.root() / "new" / "place";
    EXPECT_TRUE(app->ChooseRecordDirectory(fresh.string()));
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_EQ(Ini("Record", "RecordLocation"), fresh.string());
}

// 3 GiB is 3221225472 bytes, past what a signed 32-bit count holds.
TEST_F(ControllerTest, PropertiesShowSizesPastTwoGigabytes) {
    // A sparse file whose data chunk holds 3 GiB.
    const fs::path big = dirs.root() / "big.wav";
    {
        CWaveFile file;
        const WaveFormat cd = platform::audio::MakePcmFormat(44100, 16, 2);
        // Closing an empty recording leaves only the header, so its size is where the data starts,
        // and the data size field is its last 4 bytes.
        ASSERT_EQ(file.Open(big.c_str(), &cd, CWaveFile::kModeWrite), kWaveFileOk);
        ASSERT_EQ(file.Close(), kWaveFileOk);
    }
    const uint64_t data = 3ull << 30;
    std::fstream header(big, std::ios::in | std::ios::out | std::ios::binary);
    // Writes v as 4 little-endian bytes at the given offset.
    const auto put = [&](std::streamoff at, uint32_t v) {
        header.seekp(at);
        for (int i = 0; i < 4; ++i) header.put(static_cast<char>(v >> (8 * i)));
    };
    const auto dataOffset = static_cast<std::streamoff>(fs::file_size(big));
    // The RIFF size is the file size less 8; the header plus 3 GiB still fits in 32 bits.
    put(4, static_cast<uint32_t>(dataOffset - 8 + data));
    put(dataOffset - 4, static_cast<uint32_t>(data));
    header.close();
    // Extending the file to the size the header claims writes no sound bytes.
    fs::resize_file(big, static_cast<uintmax_t>(dataOffset) + data);
    WriteRecentFiles({big.string()});
    auto app = Make({});
    app->Start();
    app->OnRecentFile(0);
    ASSERT_EQ(app->GetMode(), CAudoraController::kPlayer);
    EXPECT_EQ(app->PropertiesText()[1], "3221225472 Bytes");
}

}  // namespace
}  // namespace audora
