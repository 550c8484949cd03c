#include "soundrec/app/audora_controller.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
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

struct FakeView : IAudoraView {
    ButtonStates buttons;
    std::string fileText, timeText;
    bool clock = false, quit = false;
    std::vector<std::optional<std::string>> savePaths;  // answers of the Save dialog, in order
    int saveDialogs = 0;
    void SetButtons(const ButtonStates& b) override { buttons = b; }
    void SetFileText(const std::string& t) override { fileText = t; }
    void SetTimeText(const std::string& t) override { timeText = t; }
    void SetSlider(unsigned, unsigned, bool) override {}
    void SetRecentFiles(const std::vector<std::string>&) override {}
    void SetFileCommandsEnabled(bool) override {}
    void StartClock() override { clock = true; }
    void StopClock() override { clock = false; }
    void Quit() override { quit = true; }
    std::optional<std::string> AskSavePath(const std::string&, const std::string&) override {
        const size_t index = static_cast<size_t>(saveDialogs++);
        return index < savePaths.size() ? savePaths[index] : std::nullopt;
    }
    std::optional<std::string> AskOpenPath(const std::string&) override { return std::nullopt; }
};

std::tm FixedTime() {
    std::tm t{};
    t.tm_mon = 5;  // June
    t.tm_mday = 9;
    t.tm_hour = 14;
    t.tm_min = 3;
    t.tm_sec = 7;
    return t;
}

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        records = dirs.root() / "records";
        platform::WritePrivateProfileStringA("Record", "RecordLocation", records.string().c_str(),
                                             kAudoraIni);
    }
    std::unique_ptr<CAudoraController> Make(const std::vector<std::string>& args) {
        AudoraServices services{wave,
                                player,
                                box,
                                view,
                                &log,
                                FixedTime,
                                [this](const std::string&, uint64_t& free) {
                                    free = freeBytes;
                                    return freeBytes != 0;
                                },
                                (dirs.root() / "docs").string()};
        return std::make_unique<CAudoraController>(services, ParseCommandLine(args));
    }
    // One second of sound reaches the file.
    void FeedSecond(const WaveFormat& format) {
        std::vector<uint8_t> second(format.avgBytesPerSec, 0x40);
        for (int i = 0; i < 1000 && wave.Device()->QueuedCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto queued = wave.Device()->QueuedCount();
        ASSERT_EQ(wave.Device()->Deliver(second.data(), second.size()), second.size());
        // The worker has written the second once it queues the buffer again; a busy
        // machine may take a while.
        for (int i = 0; i < 1000 && wave.Device()->QueuedCount() < queued; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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

TEST_F(ControllerTest, ATimedRecordingKeepsItsAutomaticNameAndExits) {
    auto app = Make({"/r2", "/q1"});
    app->Start();
    ASSERT_EQ(app->GetMode(), CAudoraController::kRecording);
    EXPECT_EQ(view.buttons, (ButtonStates{false, true, false, false, false}));
    EXPECT_EQ(view.fileText, "File Name:\nRecorded as 0609140307.wav");
    const WaveFormat cd = app->GetRecordFormat();
    for (int s = 0; s < 2; ++s) {
        FeedSecond(cd);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        app->OnSecondTick();
    }
    EXPECT_TRUE(view.quit);
    EXPECT_EQ(view.timeText, "Time recorded:\n00:00:02 / 00:00:02");
    const fs::path file = records / "0609140307.wav";
    CWaveFile wav;
    ASSERT_EQ(wav.Open(file.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    EXPECT_EQ(wav.GetFormat()->samplesPerSec, 44100u);
    EXPECT_EQ(wav.GetFormat()->channels, 2u);
    EXPECT_GE(wav.GetDataSize(), cd.avgBytesPerSec) << "at least the first second was written";
    EXPECT_EQ(Ini("Record", "LastRecordFile"), file.string());
    EXPECT_EQ(Ini("Record", "SampleRate"), "44100");
    EXPECT_TRUE(box.Shown().empty());
}

TEST_F(ControllerTest, ADiskThatFillsEndsATimedRecordingWithAValidFile) {
    auto app = Make({"/r100", "/q2"});
    app->Start();
    ASSERT_EQ(app->GetMode(), CAudoraController::kRecording);
    // A file size limit stands in for the disk filling up during the recording.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 56 + 30000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<uint8_t> second(app->GetRecordFormat().avgBytesPerSec, 0x40);
    for (int s = 0; s < 20 && !view.quit; ++s) {
        for (int i = 0; i < 100 && wave.Device()->QueuedCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        wave.Device()->Deliver(second.data(), second.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        app->OnSecondTick();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(view.quit);
    EXPECT_TRUE(box.Shown().empty()) << "a timed recording ends without asking";
    const fs::path file = records / "0609140307.wav";
    CWaveFile wav;
    ASSERT_EQ(wav.Open(file.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    EXPECT_EQ(wav.GetDataSize(), 30000u);
    EXPECT_EQ(Ini("Record", "LastRecordFile"), file.string());
}

TEST_F(ControllerTest, ATimedRecordingLongerThanTheFreeSpaceExitsAtOnce) {
    freeBytes = 176400 * 5;  // five seconds of CD sound
    box.Answer(platform::IDOK, "There is no enough free space for recording!!");
    auto app = Make({"/r600", "/q1"});
    app->Start();
    EXPECT_TRUE(view.quit);
    EXPECT_TRUE(fs::is_empty(records));
}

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
    box.Answer(platform::IDYES, "Do you want to stop playing?");
    EXPECT_TRUE(app->RequestExit());
    EXPECT_TRUE(fs::exists(saved));
}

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

TEST_F(ControllerTest, ARecentFileThatFailsToOpenLeavesTheList) {
    WriteRecentFiles({(dirs.root() / "gone.wav").string(), "NULL"});
    auto app = Make({});
    app->Start();
    ASSERT_EQ(app->GetRecentFiles().size(), 1u);
    box.Answer(platform::IDOK, "Open file");
    app->OnRecentFile(0);
    EXPECT_TRUE(app->GetRecentFiles().empty());
}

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
    for (unsigned other : {kRecentFileCommand - 1, kRecentFileCommand + 4, 0u})
        EXPECT_FALSE(app->OnCommand(other)) << other;
    EXPECT_EQ(app->GetRecentFiles(), files);
}

}  // namespace
}  // namespace audora
