// The main frame over the virtual card's driver library and capture device, with a
// fake window, a manual clock, answered message boxes and an in-process bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/in_process_bus.h"
#include "platform/clock/manual_clock.h"
#include "platform/media/filters/frame_converter.h"
#include "platform/mixer/fake_mixer.h"
#include "tv/app/qt_frame_shell.h"
#include "tv/app/tv_frame.h"
#include "tv/app/tv_frame_window.h"
#include "tv/epg/station_codes/station_identifier.h"
#include "tv/hardware/card_line_name.h"
#include "tv/ui/panel/tests/fake_panel_window.h"
#include "tv/ui/toolkit/input_suspended.h"
#include "vcard/capture/virtual_capture.h"
#include "vcard/state/card_state.h"

namespace zem::tv {
namespace {

namespace fs = std::filesystem;

// Records what the frame asks of its window instead of showing anything. Tests read and set its
// public fields directly.
class FakeWindow : public IFrameWindow {
public:
    // A 1024x768 screen at 32-bit depth by default. Tests lower the depth to trigger the
    // low-colour warning, and check saved positions against the width.
    Size screen{1024, 768};
    int depth = 32;
    Point position;
    Size client;
    SizeLimits limits;
    bool shown = false;
    bool fullScreen = false;
    int closeRequests = 0;
    FaceView face;

    Size ScreenSize() override { return screen; }
    int ScreenDepth() override { return depth; }
    void SetClientRect(Point p, Size c) override {
        position = p;
        client = c;
    }
    Point ClientPosition() override { return position; }
    // In full screen the whole screen is reported as the client. client keeps the last windowed
    // size, so leaving full screen can be checked.
    Size ClientSize() override { return fullScreen ? screen : client; }
    void SetSizeLimits(const SizeLimits& l) override { limits = l; }
    void SetFullScreen(bool on) override { fullScreen = on; }
    void SetFace(const FaceView& view) override { face = view; }
    void ShowFrame() override { shown = true; }
    // Mirrors the look of the face's Panel button.
    void SetPanelShown(bool on) override { panelLit = on; }
    bool panelLit = false;
    // Only counts requests. Nothing actually closes, so tests call Destroy themselves.
    void RequestClose() override { ++closeRequests; }
    // No native window, so message boxes get a null parent.
    platform::NativeWindow* Native() override { return nullptr; }
};

// Appends each shell call to calls as a short name, so tests can check the exact start-up and
// shutdown sequence.
class FakeShell : public IFrameShell {
public:
    std::vector<std::string> calls;
    bool suspendedDuringScan = false;
    void ShowSplash() override { calls.push_back("splash"); }
    void CloseSplash() override { calls.push_back("close splash"); }
    void SavePowerSettings() override { calls.push_back("save power"); }
    void RestorePowerSettings() override { calls.push_back("restore power"); }
    // The scan finds one station: the only channel left in the list.
    int foundChannel = 0;
    bool stationsGiven = false;
    bool stationsConnected = false;
    // Notes whether an identifier was passed and whether Begin connected it. It samples the
    // input-suspended flag during the scan, then leaves only foundChannel listed. With 0, no
    // channel stays listed, because the loop starts at 1.
    void RunAutoScan(CTunerCtrl& tuner, CStationIdentifier* stations) override {
        calls.push_back("auto scan");
        stationsGiven = stations != nullptr;
        if (stations) {
            stationsConnected = stations->Begin();
            stations->End();
        }
        suspendedDuringScan = ::tv::ui::IsInputSuspended();
        for (int n = 1; n <= tuner.HighestChannel(); ++n) tuner.SetInList(n, n == foundChannel);
    }
    void OpenPage(const std::string& path) override { calls.push_back("open " + path); }
    void RunAbout(const std::string& product) override {
        // Adds " (suspended)" when input is suspended while About runs, so the test can see that
        // state in the recorded call.
        calls.push_back("about " + product + (::tv::ui::IsInputSuspended() ? " (suspended)" : ""));
    }
    // The panel's window; null (the panel cannot be created) when told so.
    bool panelWindowFails = false;
    ::tv::ui::testing::FakePanelWindow* panelWindow = nullptr;
    // Keeps a raw pointer to the window it hands over. The frame owns that window, so the pointer
    // is good only while that frame's panel lives.
    std::unique_ptr<::tv::ui::IPanelWindow> CreatePanelWindow(::tv::ui::CControlPanel&) override {
        if (panelWindowFails) return nullptr;
        auto window = std::make_unique<::tv::ui::testing::FakePanelWindow>();
        panelWindow = window.get();
        return window;
    }
    std::function<void()> onResume;
    // Stores the wake-up callback. Tests call it to simulate a resume, and check that it is
    // cleared at Destroy.
    void WatchResume(std::function<void()> callback) override { onResume = std::move(callback); }
};

class NoPassword : public IPasswordPrompt {
public:
    std::optional<std::string> AskPassword(int) override { return std::nullopt; }
};

// Answers every box with its first button unless told otherwise, and records them.
class RecordingBoxes : public platform::IMessageBox {
public:
    // The text of every box shown, in order.
    std::vector<std::string> texts;
    std::vector<int> answers;  // consumed in order; then IDOK / IDNO
    // Uses the scripted answers first, one per box. After that, a Yes/No box gets No and every
    // other type gets OK.
    int Show(platform::NativeWindow*, std::string_view text, const char*, unsigned type) override {
        texts.emplace_back(text);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return (type & platform::MB_TYPEMASK) == platform::MB_YESNO ? platform::IDNO : platform::IDOK;
    }
};

// Runs the frame over the virtual card's driver and capture device. Start performs the
// application's start-up sequence, and Key reads back the settings the frame writes.
class TvFrameTest : public ::testing::Test {
public:
    zem::testing::PrivateSuiteDirs dirs;
    // Initialised from dirs, which is declared first, so the private folders already exist when
    // this path is built.
    fs::path app = dirs.root() / "app";
    platform::ManualClock clock;
    RecordingBoxes boxes;
    platform::bus::CInProcessBus bus;
    platform::media::CMediaSystem media;
    platform::mixer::testing::FakeMixerSystem mixers;
    NoPassword password;
    FakeShell shell;
    FakeWindow window;

    void SetUp() override {
        WriteFiles();
        vcard::VirtualCardOptions options;
        vcard::RegisterVirtualCard(media, options);
    }
    // Can run again between cases. It rebuilds the application folder and the ini file from
    // scratch.
    void WriteFiles() {
        VeltDriver().Free();  // the card reads its settings when it opens
        // remove_all first restores a FREQ.tbl that an earlier case deleted, and keeps copy_file
        // from failing on a file that already exists.
        fs::remove_all(app);
        fs::create_directories(app);
        fs::copy_file(fs::path(std::getenv("ZEM_BIN_DIR")) / "../share/zemtuvo/FREQ.tbl", app / "FREQ.tbl");
        // PALBG country, no first-run scan, and [EPG] ETS=2, which the station-code and menu tests
        // rely on.
        std::ofstream(dirs.config() + "/Zemtuvo.ini")
            << "[APPLICATION_INFO]\nPATH_NAME=" << app.string() << "\nPATH=" << app.string()
            << "\n[TVInfo]\nCountryName=West Europe(PALBG)\nTVSystem=PALBG\nIsAutoScan=0\n"
               "[EPG]\nETS=2\n";
    }
    void TearDown() override { VeltDriver().Free(); }

    // Only constructs the frame. Start runs the rest of the sequence.
    std::unique_ptr<CTVFrame> MakeFrame() {
        return std::make_unique<CTVFrame>(
            FrameServices{clock, boxes, bus, VeltDriver(), media, mixers, password, shell}, window);
    }
    // Start-up as the application object runs it.
    std::unique_ptr<CTVFrame> Start(EStartMode mode = EStartMode::Tv) {
        // Create, Show, StartChannels, then CarryOut with the start mode.
        auto frame = MakeFrame();
        EXPECT_TRUE(frame->Create());
        frame->Show();
        frame->StartChannels();
        frame->CarryOut(mode);
        return frame;
    }
    // -999 tells a missing key apart from any value the frame writes.
    static int Key(const char* section, const char* key) { return ReadInt(section, key, -999); }
    // Asks the capture graph for its media-control interface and reads the state. It returns
    // Stopped when there is no graph or the query fails.
    static platform::media::FilterState GraphState(CDSC& dsc) {
        platform::ComPtr<platform::media::IMediaControl> control;
        platform::media::FilterState state = platform::media::FilterState::Stopped;
        if (dsc.Graph() != nullptr && platform::SUCCEEDED(dsc.Graph()->QueryInterface(
                                          platform::media::IMediaControl::kIid, control.ReleaseAndGetVoidAddress())))
            control->GetState(&state);
        return state;
    }
};

TEST_F(TvFrameTest, StartsWithTheVirtualCardAndShowsTheTunedStation) {
    auto frame = Start();
    ASSERT_NE(frame->Tuner(), nullptr);
    ASSERT_NE(frame->Capture(), nullptr);
    EXPECT_EQ(frame->Capture()->State(), kPreviewRunning);
    EXPECT_EQ(frame->Capture()->GetTVFormat(), 4) << "PALBG from [TVInfo] TVSystem";
    EXPECT_TRUE(window.shown);
    EXPECT_TRUE(window.face.cardPresent);
    // No buffer stored: index 2 of the PAL column, and the framed window around it.
    EXPECT_EQ(frame->Buffer(), (Size{352, 288}));
    // 352x288 plus the frame margin of 45x62 gives 397x350. The size test adds the same margin to
    // 704x576.
    EXPECT_EQ(window.client, (Size{397, 350}));
    EXPECT_EQ(window.position, (Point{50, 50}));
    // The housekeeping timer is armed for this frame on the manual clock.
    EXPECT_TRUE(clock.IsTimerSet(frame.get(), kHousekeepingTimer));
    EXPECT_NE(frame->Tuner()->Divider(), kDetunedDivider) << "the current channel was tuned";
    EXPECT_FALSE(::tv::ui::IsInputSuspended());
    // Power settings are saved first. The splash is shown during the hardware start and closed
    // once it is up.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"save power", "splash", "close splash"}));

    // A 24-bit frame of 352x288 needs stride times 288 bytes.
    const size_t stride = platform::media::Bitmap24Stride(352);
    std::vector<uint8_t> picture(stride * 288, 0);
    ASSERT_TRUE(frame->Capture()->GrabFrame(picture.data(), picture.size(), 352, 288));
    // The grab must contain at least one non-zero byte, so the picture is not all black.
    EXPECT_NE(std::count(picture.begin(), picture.end(), 0), static_cast<long>(picture.size()));
    // gtest evaluates the streamed message only on failure, so front is read only when a box was
    // shown.
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

TEST_F(TvFrameTest, HardwareFailuresLeaveTheFrameRunningWithoutPicture) {
    struct Case {
        const char* name;
        std::function<void(TvFrameTest&)> arrange;
        bool expectMessage;
    };
    // A hidden card shows no box. A missing frequency table, a missing settings file, or a failing
    // CreateFilterGraph each show one.
    const Case cases[] = {
        {"no card", [](TvFrameTest&) { setenv("ZEMTUVO_VCARD", "absent", 1); }, false},
        {"no FREQ.tbl", [](TvFrameTest& t) { fs::remove(t.app / "FREQ.tbl"); }, true},
        {"no settings file", [](TvFrameTest& t) { fs::remove(t.dirs.config() + "/Zemtuvo.ini"); }, true},
        {"no preview",
         [](TvFrameTest& t) { t.media.Faults().FailAt("CreateFilterGraph", platform::E_FAIL, 0, true); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's deletions before this case arranges its own fault.
        WriteFiles();
        boxes.texts.clear();
        shell.calls.clear();
        c.arrange(*this);
        auto frame = Start();
        // The card override and the injected fault are cleared right after Start, so they affect
        // only this start.
        unsetenv("ZEMTUVO_VCARD");
        media.Faults().Clear();
        EXPECT_EQ(frame->Tuner(), nullptr);
        EXPECT_EQ(frame->Capture(), nullptr);
        EXPECT_TRUE(window.shown);
        EXPECT_FALSE(window.face.cardPresent) << "the blue notice";
        EXPECT_EQ(boxes.texts.empty(), !c.expectMessage);
        EXPECT_EQ(shell.calls.back(), "close splash");
        EXPECT_TRUE(clock.IsTimerSet(frame.get(), kHousekeepingTimer));
        // One second runs the housekeeping timer with no tuner. A size command still works and
        // sets index 4.
        clock.Advance(1000);  // the timer runs without tuner
        frame->OnMenuCommand(kCmdBufferSize4);
        EXPECT_EQ(frame->SizeIndex(), 4);
        // Each case's frame is destroyed before the next case writes its files.
        frame->Destroy();
    }
}

TEST_F(TvFrameTest, FirstRunScanRunsOnceWithInputSuspended) {
    WriteString("TVInfo", "IsAutoScan", "1");
    shell.foundChannel = 7;
    {
        auto frame = Start();
        EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "auto scan"), shell.calls.end());
        EXPECT_TRUE(shell.suspendedDuringScan);
        EXPECT_FALSE(::tv::ui::IsInputSuspended());
        // The flag is written back as 0 during the start, so the second Start below runs no scan.
        EXPECT_EQ(Key("TVInfo", "IsAutoScan"), 0);
        // foundChannel 7 is the only channel the fake scan leaves listed.
        EXPECT_EQ(frame->Tuner()->CurrentChannel(), 7) << "advanced to the channel found";
        EXPECT_FALSE(frame->Tuner()->IsMuted());
    }
    shell.calls.clear();
    auto second = Start();
    EXPECT_EQ(std::find(shell.calls.begin(), shell.calls.end(), "auto scan"), shell.calls.end());
}

// The station identifier over the capture object's slicer goes to the scan with codes on.
TEST_F(TvFrameTest, FirstRunScanNamesStationsFromTheSlicerOnlyWithStationCodesOn) {
    for (const int ets : {2, 0}) {
        SCOPED_TRACE(ets);
        WriteInt("EPG", "ETS", ets);
        WriteString("TVInfo", "IsAutoScan", "1");
        // The fixture persists across iterations, so the recorded state is reset for each ETS
        // value.
        shell.stationsGiven = false;
        boxes.texts.clear();
        auto frame = Start();
        EXPECT_EQ(shell.stationsGiven, ets == 2);
        // The slicer is not registered here: its connection fails and the picture goes on.
        EXPECT_FALSE(shell.stationsConnected);
        // With codes on, the failed connection produces exactly this one box, and the preview
        // keeps running anyway.
        EXPECT_EQ(boxes.texts, ets == 2 ? std::vector<std::string>{"Fail to connect VBI!"}
                                        : std::vector<std::string>{});
        EXPECT_EQ(frame->Capture()->State(), kPreviewRunning);
        EXPECT_EQ(GraphState(*frame->Capture()), platform::media::FilterState::Running);
    }
}

TEST_F(TvFrameTest, CommandLineStartModesAreRecorded) {
    const std::pair<EStartMode, int> cases[] = {{EStartMode::Tv, kPanelTvTuner},
                                                {EStartMode::Record, kPanelVcrTuner},
                                                {EStartMode::Vcr, kPanelVcrTuner},
                                                // No radio in this program yet: FM
                                                // starts leave the panel in TV mode.
                                                {EStartMode::Fm, kPanelTvTuner},
                                                {EStartMode::FmRecord, kPanelTvTuner}};
    // Written once for all cases, before any start.
    WriteInt("PRODUCTINFO", "TunerStyle", 1);
    for (const auto& [mode, panel] : cases) {
        auto frame = Start(mode);
        EXPECT_EQ(frame->RequestedStartMode(), mode);
        EXPECT_EQ(frame->PanelMode(), panel);
        // In VCR panel mode, the window's maximum size is fixed to the buffer.
        if (panel == kPanelVcrTuner) {
            EXPECT_EQ(window.limits.maximum, frame->Buffer()) << "VCR: fixed size";
        }
    }
}

TEST_F(TvFrameTest, SleepTimeClosesAfterAMinuteUnlessInputIsSuspended) {
    WriteInt("APPLICATION_INFO", "SleepTime", 60);
    auto frame = Start();
    // 59.8 s gives no close request. 0.3 s more crosses the minute and gives exactly one.
    clock.Advance(59'800);
    EXPECT_EQ(window.closeRequests, 0);
    clock.Advance(300);
    EXPECT_EQ(window.closeRequests, 1);
    frame->Destroy();
    // Destroy writes SleepTime back as 0, so the sleep time does not carry over to the next start.
    EXPECT_EQ(Key("APPLICATION_INFO", "SleepTime"), 0);

    WriteInt("APPLICATION_INFO", "SleepTime", 60);
    window.closeRequests = 0;
    auto scanning = Start();
    ::tv::ui::SetInputSuspended(true);
    clock.Advance(61'000);
    ::tv::ui::SetInputSuspended(false);
    clock.Advance(120'000);
    EXPECT_EQ(window.closeRequests, 0) << "the sleep time was dropped";
    EXPECT_FALSE(scanning->SleepTimer().Active());
}

TEST_F(TvFrameTest, DisplayPropertiesWindowIsAskedAboutOnce) {
    auto frame = Start();
    std::vector<int> got;
    // A window with the display properties title appears on the bus while the frame runs.
    auto display = bus.RegisterWindow(
        platform::bus::WindowDesc{"",
                                  ids::kDisplayProperties.title,
                                  [](unsigned, std::uintptr_t, std::intptr_t) { return std::intptr_t{0}; },
                                  {}});
    // Within a second, one box about the display mode. Its default answer leaves the frame open.
    clock.Advance(1000);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("VGA Display Mode"), std::string::npos);
    EXPECT_EQ(window.closeRequests, 0);
    // Removing the window for 200 ms lets its next appearance be asked about again.
    display.Reset();
    clock.Advance(200);
    display = bus.RegisterWindow(
        platform::bus::WindowDesc{"",
                                  ids::kDisplayProperties.title,
                                  [](unsigned, std::uintptr_t, std::intptr_t) { return std::intptr_t{0}; },
                                  {}});
    // Answering Yes to the second box makes the frame request its close.
    boxes.answers = {platform::IDYES};
    clock.Advance(1000);
    EXPECT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(window.closeRequests, 1);
}

TEST_F(TvFrameTest, SizeCommandsFollowTheCycleAndTheFrame) {
    auto frame = Start();
    // Starting from index 2, the cycle seen here is 2, 4, 5, 1, 2. Each framed client is the
    // buffer plus 45x62, for example 704+45 by 576+62.
    frame->SetBufferSize(kNextBufferIndex);
    EXPECT_EQ(frame->SizeIndex(), 4);
    EXPECT_EQ(window.client, (Size{704 + 45, 576 + 62}));
    // An off-screen position of -200,-5 is moved to 0,0 by the next size change.
    window.position = {-200, -5};
    frame->SetBufferSize(kNextBufferIndex);
    EXPECT_EQ(frame->SizeIndex(), 5);
    EXPECT_EQ(window.position, (Point{0, 0}));
    frame->SetBufferSize(kNextBufferIndex);
    EXPECT_EQ(frame->SizeIndex(), 1);
    EXPECT_EQ(window.client, (Size{240 + 45, 176 + 62}));
    EXPECT_EQ(frame->Capture()->State(), kPreviewRunning);

    // Unframed, the client equals the 240x176 buffer, and the minimum size is 160x120.
    frame->SetFramed(false);
    EXPECT_EQ(window.client, (Size{240, 176}));
    EXPECT_EQ(window.limits.minimum, (Size{160, 120}));
    frame->SetBufferSize(kNextBufferIndex);
    EXPECT_EQ(frame->SizeIndex(), 2);
    EXPECT_EQ(window.client, (Size{352, 288}));

    window.position = {30, 40};
    frame->SetFullScreen(true);
    EXPECT_TRUE(window.fullScreen);
    // Full screen sets the position to 0,0 itself and lays out for the screen size, including the
    // video width.
    EXPECT_EQ(window.position, (Point{0, 0})) << "the whole screen, with or without a window manager";
    EXPECT_EQ(window.client, window.screen);
    EXPECT_EQ(frame->LayoutSize(), window.screen);
    EXPECT_EQ(frame->Capture()->VideoPosition().width, window.screen.width);
    // Leaving full screen restores the unframed client and the position 30,40 from before.
    frame->SetFullScreen(false);
    EXPECT_EQ(window.client, (Size{352, 288}));
    EXPECT_EQ(window.position, (Point{30, 40}));
    EXPECT_FALSE(frame->Framed());
}

// The guide's entries wait for the guide views; "iEPG" opens its page.
TEST_F(TvFrameTest, MenuOffersTheSizesAndTheIepgPage) {
    auto frame = Start();
    auto menu = frame->Menu();
    // Four entries with ETS=2. Entry 1 is the current 352x288 size, and entry 2 selects index 4.
    ASSERT_EQ(menu.size(), 4u) << "the guide exists ([EPG] ETS=2), its views do not yet";
    EXPECT_EQ(menu[1].text, "352 x 288");
    EXPECT_TRUE(menu[1].checked);
    frame->OnMenuCommand(menu[2].id);
    EXPECT_EQ(frame->SizeIndex(), 4);

    // iEPG support adds two entries, and the last one is labelled iEPG.
    WriteInt("iEPG", "Support", 1);
    menu = frame->Menu();
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[5].text, "iEPG");
    frame->OnMenuCommand(kCmdIepg);
    // The page is opened through the shell without any box.
    EXPECT_NE(shell.calls.back().find("TitanTV.htm"), std::string::npos);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(TvFrameTest, ShutdownTellsTheNeighboursAndWritesEveryKey) {
    std::vector<std::pair<unsigned, std::uintptr_t>> album;
    std::vector<std::pair<unsigned, std::uintptr_t>> teletext;
    // Returns a handler that appends each message and wParam to the given vector. The vectors are
    // declared before a and t, so they outlive them.
    auto recorder = [](std::vector<std::pair<unsigned, std::uintptr_t>>& got) {
        return [&got](unsigned m, std::uintptr_t w, std::intptr_t) {
            got.emplace_back(m, w);
            return std::intptr_t{1};
        };
    };
    // Album and teletext viewer windows registered by title before the start, so shutdown finds
    // them.
    auto a = bus.RegisterWindow(platform::bus::WindowDesc{"", ids::kAlbum.title, recorder(album), {}});
    auto t =
        bus.RegisterWindow(platform::bus::WindowDesc{"", ids::kTeletextViewer.title, recorder(teletext), {}});
    WriteInt("APPLICATION_INFO", "SleepTime", 600);
    WriteInt("HW_INFO", "VOLUME_NUMBER", 12);
    auto frame = Start();
    // Buffer index 4, unframed, at 120,80. The fake window's fields are set directly, and shutdown
    // writes these values.
    frame->SetBufferSize(4);
    frame->SetFramed(false);
    window.position = {120, 80};
    CTunerCtrl* tuner = frame->Tuner();
    ASSERT_NE(tuner, nullptr);
    frame->Destroy();
    // Delivers the messages posted during Destroy, so the recorders see them.
    bus.PumpMessages();

    EXPECT_EQ(album, (std::vector<std::pair<unsigned, std::uintptr_t>>{{ids::kMsgTvShutdown, 0}}));
    // The album gets the shutdown message with 0. The teletext viewer gets the tuned message with
    // 255.
    EXPECT_EQ(teletext, (std::vector<std::pair<unsigned, std::uintptr_t>>{{ids::kMsgTeletextTuned, 255}}));
    EXPECT_EQ(frame->Tuner(), nullptr);
    EXPECT_EQ(frame->Capture(), nullptr);
    // No timer is left on the clock.
    EXPECT_EQ(clock.ActiveTimerCount(), 0u);
    EXPECT_EQ(shell.calls.back(), "restore power");
    // MainFrmPos_right and MainFrmPos_bottom hold the client size, not the edges: 704x576 here,
    // with left at 120.
    const std::pair<const char*, int> keys[] = {
        {"APPLICATION_INFO/SleepTime", 0},
        {"HW_INFO/VIDEO_SOURCE", 0},
        {"HW_INFO/AudioSwitch", 0},
        {"HW_INFO/VOLUME_NUMBER", 12},
        {"MAINFRM_INFO/DisplayStyle", 0},
        {"OVERLAY/FlipHorizontal", 1},
        {"EPG/EnableEPG", 1},
        {"MAINFRM_INFO/LastPannelMode", 0},
        {"MAINFRM_INFO/VideoBuffer", 4},
        {"MAINFRM_INFO/BUFFER_WIDTH", 704},
        {"MAINFRM_INFO/BUFFER_HEIGHT", 576},
        {"MAINFRM_INFO/ColorFormat", 2},
        {"MAINFRM_INFO/MainFrmPos_left", 120},
        {"MAINFRM_INFO/MainFrmPos_top", 80},
        {"MAINFRM_INFO/MainFrmPos_right", 704},
        {"MAINFRM_INFO/MainFrmPos_bottom", 576},
        {"TVInfo/IsAutoScan", 0},
    };
    // Each entry is split at its '/' into section and key.
    for (const auto& [path, value] : keys) {
        const std::string p = path;
        const std::string section = p.substr(0, p.find('/'));
        EXPECT_EQ(Key(section.c_str(), p.substr(p.find('/') + 1).c_str()), value) << path;
    }
    frame->Destroy();  // a second call does nothing
    // The second Destroy sent nothing more to the album.
    EXPECT_EQ(album.size(), 1u);

    // The next start is framed, with the stored client size and buffer.
    window = FakeWindow{};
    auto next = Start();
    EXPECT_TRUE(next->Framed());
    // The stored 704x576 client and buffer come back, and the frame is framed again.
    EXPECT_EQ(window.client, (Size{704, 576}));
    EXPECT_EQ(next->Buffer(), (Size{704, 576}));
}

TEST_F(TvFrameTest, PositionSavedOnALargerScreenIsReset) {
    // Left 1800 lies beyond the 1024-wide fake screen, so the start resets the position to 0,0.
    WriteInt("MAINFRM_INFO", "MainFrmPos_left", 1800);
    WriteInt("MAINFRM_INFO", "MainFrmPos_top", 200);
    auto frame = Start();
    EXPECT_EQ(window.position, (Point{0, 0}));
}

TEST_F(TvFrameTest, LowColourDepthIsReportedAndTheStartGoesOn) {
    // Depth 8 gives a warning that mentions 16 bit, and the capture object is still created.
    window.depth = 8;
    auto frame = Start();
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_NE(boxes.texts[0].find("lower than 16 bit"), std::string::npos);
    EXPECT_NE(frame->Capture(), nullptr);
}

TEST_F(TvFrameTest, MixerLinesAreSetAtStartStepThroughTheFaceAndComeBackAtExit) {
    using platform::mixer::MixerComponent;
    using platform::mixer::testing::MakeFakeLine;
    // One line for each component. before is a copy to compare against after Destroy.
    auto& lines = mixers.State().lines;
    lines.push_back(MakeFakeLine("Master", MixerComponent::Speakers, false, 20000, true));
    lines.push_back(MakeFakeLine("Capture", MixerComponent::WaveIn, false, 1000, true));
    lines.push_back(MakeFakeLine("Line", MixerComponent::Line, true, 100, true));
    lines.push_back(MakeFakeLine("Aux", MixerComponent::Auxiliary, true, 200, true));
    lines.push_back(MakeFakeLine("PCM", MixerComponent::WaveOut, true, 300, true));
    lines.push_back(MakeFakeLine(CardLineName().c_str(), MixerComponent::Other, true, 400, true));
    const auto before = lines;
    WriteInt("HW_INFO", "VOLUME_NUMBER", 12);

    auto frame = Start();
    ASSERT_TRUE(frame->Mixer().IsOpen());
    // At start, the speakers are set to the volume for stored step 12 and unmuted.
    EXPECT_EQ(frame->Mixer().GetVolume(kMixerSpeakers, false), SpeakerVolumeForStep(12));
    EXPECT_EQ(frame->Mixer().GetMute(kMixerSpeakers), 0);
    frame->OnFaceCommand(::tv::ui::FaceCommand::VolumeUp);
    frame->OnFaceCommand(::tv::ui::FaceCommand::VolumeUp);
    frame->OnFaceCommand(::tv::ui::FaceCommand::VolumeDown);
    // 12, then up, up, down gives 13, and the speakers follow the step.
    EXPECT_EQ(frame->VolumeStep(), 13);
    EXPECT_EQ(frame->Mixer().GetVolume(kMixerSpeakers, false), SpeakerVolumeForStep(13));
    frame->OnFaceCommand(::tv::ui::FaceCommand::MuteToggle);
    EXPECT_TRUE(frame->Tuner()->IsMuted());
    frame->OnFaceCommand(::tv::ui::FaceCommand::MuteToggle);
    EXPECT_FALSE(frame->Tuner()->IsMuted());

    frame->Destroy();
    // Destroy writes step 13 and puts every line's volume and mute back as they were before the
    // start.
    EXPECT_EQ(Key("HW_INFO", "VOLUME_NUMBER"), 13);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(lines[i].volume, before[i].volume) << before[i].info.name;
        EXPECT_EQ(lines[i].muted, before[i].muted) << before[i].info.name;
    }
}

TEST_F(TvFrameTest, ChannelButtonsStepThroughTheGroupAndWrap) {
    auto frame = Start();
    CTunerCtrl* tuner = frame->Tuner();
    ASSERT_NE(tuner, nullptr);
    // The highest channel the source allows, capped at the tuner's highest. Only 3 and this
    // channel are listed.
    const int last = std::min(tuner->HighestChannel(), SourceLimit(tuner->Source()));
    for (int n = 1; n <= tuner->HighestChannel(); ++n) tuner->SetInList(n, n == 3 || n == last);
    ASSERT_TRUE(tuner->SelectChannel(3));

    frame->OnFaceCommand(::tv::ui::FaceCommand::ChannelUp);
    // Up from 3 gives last. A repeat from last wraps to 3, and Down from 3 wraps to last, with 3
    // kept as the previous channel.
    EXPECT_EQ(tuner->CurrentChannel(), last);
    frame->OnFaceCommand(::tv::ui::FaceCommand::RepeatChannelUp);
    EXPECT_EQ(tuner->CurrentChannel(), 3) << "wraps past the last channel";
    frame->OnFaceCommand(::tv::ui::FaceCommand::ChannelDown);
    EXPECT_EQ(tuner->CurrentChannel(), last) << "wraps below channel 1";
    EXPECT_EQ(tuner->PreviousChannel(), 3);

    // A click goes through the panel and ends its digit entry; a repeat leaves it.
    frame->Panel()->TvDigit(1);
    frame->OnFaceCommand(::tv::ui::FaceCommand::RepeatChannelUp);
    EXPECT_TRUE(frame->Panel()->EntryPending());
    frame->OnFaceCommand(::tv::ui::FaceCommand::ChannelUp);
    EXPECT_FALSE(frame->Panel()->EntryPending());

    // Only one listed channel: nothing to step to.
    tuner->SetInList(3, false);
    const int before = tuner->CurrentChannel();
    frame->OnFaceCommand(::tv::ui::FaceCommand::ChannelUp);
    EXPECT_EQ(tuner->CurrentChannel(), before);
}

TEST_F(TvFrameTest, ThePanelComesWithTheFrameAndFollowsTheStartMode) {
    shell.panelWindowFails = true;
    // Create returns false when the shell gives no panel window.
    EXPECT_FALSE(MakeFrame()->Create()) << "no panel: the program ends";
    shell.panelWindowFails = false;

    // A stored position of 5000,10 lies off the 1024-wide screen, so the panel opens at 100,300.
    WriteInt("PANEL_INFO", "Position_x", 5000);
    WriteInt("PANEL_INFO", "Position_y", 10);
    auto frame = Start(EStartMode::Vcr);
    ASSERT_NE(frame->Panel(), nullptr);
    ASSERT_NE(shell.panelWindow, nullptr);
    EXPECT_EQ(frame->Panel()->Mode(), ::tv::ui::kModeVcrTuner);
    EXPECT_EQ(frame->PanelMode(), kPanelVcrTuner);
    EXPECT_TRUE(shell.panelWindow->shown);
    EXPECT_EQ(shell.panelWindow->position.x, 100);
    EXPECT_EQ(shell.panelWindow->position.y, 300);
    // A VCR start leaves the frame unframed.
    EXPECT_FALSE(frame->Framed()) << "VCR mode uses the plain style";

    // The Panel button hides and shows it; TV mode restores the window.
    EXPECT_TRUE(window.panelLit);
    // Each toggle flips the panel window, and the window's Panel button follows it.
    frame->OnFaceCommand(::tv::ui::FaceCommand::PanelToggle);
    EXPECT_FALSE(shell.panelWindow->shown);
    EXPECT_FALSE(window.panelLit) << "the Panel button's look follows the panel";
    frame->OnFaceCommand(::tv::ui::FaceCommand::PanelToggle);
    EXPECT_TRUE(shell.panelWindow->shown);
    EXPECT_TRUE(window.panelLit);
    // Switching the panel to TV mode restores the framed style and the TV panel mode.
    frame->Panel()->EnterTvMode();
    EXPECT_TRUE(frame->Framed());
    EXPECT_EQ(frame->PanelMode(), kPanelTvTuner);

    // Help opens the contents page in the application folder; About names the model.
    frame->Panel()->ButtonCommand(::tv::ui::kBtnHelp);
    // The page path is built from the application folder in the settings, and the page itself must
    // be installed in the share folder.
    EXPECT_EQ(shell.calls.back(), "open " + (app / "Orvana.htm").string());
    EXPECT_TRUE(fs::exists(fs::path(std::getenv("ZEM_BIN_DIR")) / "../share/zemtuvo/Orvana.htm"));
    WriteInt("PRODUCTINFO", "TunerStyle", 1);
    // About runs with input suspended. The product name passed comes with TunerStyle 1 written.
    frame->Panel()->ButtonCommand(::tv::ui::kBtnAbout);
    EXPECT_EQ(shell.calls.back(), "about Zemtu Studio (suspended)");

    // Timer 0 feeds the panel's clock.
    clock.Advance(1000);
    EXPECT_EQ(frame->Panel()->Second(), clock.GetLocalTime().second);

    // The fake window is moved to 0,0, but OnMoved reports 321,123. The saved position follows
    // OnMoved.
    shell.panelWindow->Move({0, 0});
    frame->Panel()->OnMoved({321, 123});
    frame->Destroy();
    EXPECT_EQ(frame->Panel(), nullptr);
    // The panel was switched to TV mode above, so mode 0 is saved.
    EXPECT_EQ(Key("PANEL_INFO", "m_PanelMode"), 0);
    EXPECT_EQ(Key("PANEL_INFO", "Position_x"), 321);
    EXPECT_EQ(Key("PANEL_INFO", "Position_y"), 123);

    // Started with an external input the panel opens in mode 1; the TV button switches back.
    WriteInt("HW_INFO", "VIDEO_SOURCE", 2);
    auto external = Start();
    EXPECT_EQ(external->Panel()->Mode(), ::tv::ui::kModeTvExternal);
    external->Panel()->SelectInput(0);
    EXPECT_EQ(external->VideoSource(), 0);
    EXPECT_EQ(external->Panel()->Mode(), ::tv::ui::kModeTvTuner);
}

TEST_F(TvFrameTest, FaceModeFollowsTheFrame) {
    auto frame = Start();
    // Right after the start the frame is framed, and these are the face mode's initial flags.
    EXPECT_EQ(frame->FaceMode(), (::tv::ui::FaceMode{true, false, false, true}));
    frame->SetFramed(false);
    EXPECT_FALSE(frame->FaceMode().framed);
    frame->SetFramed(true);
    // Full screen clears framed even while the frame is set to framed.
    frame->SetFullScreen(true);
    EXPECT_FALSE(frame->FaceMode().framed);
    frame->SetFullScreen(false);
    EXPECT_TRUE(frame->FaceMode().framed);

    WriteInt("HW_INFO", "VIDEO_SOURCE", 1);
    window = FakeWindow{};
    // MakeFrame without Create: the stored source already marks the input as external, but there
    // is no tuner yet.
    auto external = MakeFrame();
    EXPECT_TRUE(external->FaceMode().externalInput);
    EXPECT_FALSE(external->FaceMode().hasTuner) << "before the hardware start-up";
}

// The stored video source is selected at start: the card's picture input, and its
// sound (the card's sound source and the capture graph's audio input) unless muted.
TEST_F(TvFrameTest, VideoSourceAtStartRoutesThePictureAndTheCardsSound) {
    struct Case {
        const char* name;
        int stored;
        bool cardHasSVideo;
        int source;       // selected
        long videoInput;  // crossbar: 1 tuner, 2 composite, 0 S-Video
        int soundSource;  // 3 tuner, 2 line
    };
    const Case cases[] = {
        {"tuner", 0, true, 0, 1, 3},
        {"composite", 1, true, 1, 2, 2},
        {"S-Video", 2, true, 2, 0, 2},
        {"S-Video on a card without it", 2, false, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteInt("HW_INFO", "VIDEO_SOURCE", c.stored);
        // A separate media system per case, so its options such as withSVideo take effect. signal
        // reports the inputs the card was set to.
        platform::media::CMediaSystem system;
        vcard::VirtualCardOptions options;
        options.withSVideo = c.cardHasSVideo;
        const auto signal = vcard::RegisterVirtualCard(system, options);
        CTVFrame frame(FrameServices{clock, boxes, bus, VeltDriver(), system, mixers, password, shell}, window);
        ASSERT_TRUE(frame.Create());
        frame.Show();
        frame.StartChannels();
        EXPECT_EQ(frame.VideoSource(), c.source);
        // A stored S-Video source on a card without S-Video falls back to the tuner: source 0,
        // video input 1, sound 3.
        EXPECT_EQ(signal->VideoInput(), c.videoInput);
        EXPECT_FALSE(frame.IsMuted());
        EXPECT_EQ(vcard::CCardState::Open()->Read().m_soundSource, c.soundSource);
        // The capture graph's audio input is 3 for the tuner's sound and 4 for the line.
        EXPECT_EQ(signal->AudioInput(), c.soundSource == 3 ? 3 : 4);
        EXPECT_EQ(window.face.mode.externalInput, c.source != 0);
        frame.Destroy();
        // Destroy mutes the card and writes back the source actually selected, so the fallback
        // case stores 0.
        EXPECT_EQ(vcard::CCardState::Open()->Read().m_soundSource, 0) << "muted at exit";
        EXPECT_EQ(Key("HW_INFO", "VIDEO_SOURCE"), c.source);
    }
}

// A polling decoder: the mode is applied at each channel selection and read back two
// seconds later; the index in force at exit is the one written.
TEST_F(TvFrameTest, SoundModeFollowsEachChannelAndIsSavedAtExit) {
    // These keys make the frame use the polling decoder. AudioSwitch 1 is the stored index before
    // the start.
    WriteInt("PRODUCTINFO", "SoundType", 3);
    WriteInt("HW_INFO", "TDA9840Found", 1);
    WriteInt("HW_INFO", "AudioSwitch", 1);
    WriteInt("TVInfo", "ChAir", 4);  // E5, a stereo station
    auto frame = Start();
    ASSERT_NE(frame->SoundMode(), nullptr);
    EXPECT_EQ(frame->SoundMode()->Shown(), kShownMono);
    // 1999 ms after the start's channel selection it still shows mono. 1 ms more reaches the 2 s
    // poll and shows stereo.
    clock.Advance(1999);
    EXPECT_EQ(frame->SoundMode()->Shown(), kShownMono);
    clock.Advance(1);
    EXPECT_EQ(frame->SoundMode()->Shown(), kShownStereo) << "polled 2 s after the channel was selected";

    // A new selection restarts the 2 s wait. Channel 8 then shows the first language, and the card
    // gets mode 1.
    ASSERT_TRUE(frame->Tuner()->SelectChannel(8));  // E9, two languages
    clock.Advance(2000);
    EXPECT_EQ(frame->SoundMode()->Shown(), kShownDualA);
    EXPECT_EQ(vcard::CCardState::Open()->Read().m_tvSoundMode, 1) << "the first language's mode write";
    frame->Destroy();
    // The index in force at exit, 2, replaces the stored 1.
    EXPECT_EQ(Key("HW_INFO", "AudioSwitch"), 2);
}

// Mute reaches the face's Mute button whichever way it was set.
TEST_F(TvFrameTest, TheFacesMuteButtonFollowsMuteFromEveryPath) {
    auto frame = Start();
    EXPECT_FALSE(window.face.muted);
    // Muting the tuner directly still updates the face.
    frame->Tuner()->Mute(true);  // as the panel, the keys and the other programs mute
    EXPECT_TRUE(window.face.muted);
    frame->OnFaceCommand(::tv::ui::FaceCommand::MuteToggle);
    EXPECT_FALSE(window.face.muted);
    frame->Tuner()->Mute(true);
    ASSERT_TRUE(frame->Tuner()->SelectChannel(5));
    // Selecting channel 5 while muted keeps the tuner, and so the face, muted.
    EXPECT_TRUE(window.face.muted) << "tuning keeps the mute";
}

TEST_F(TvFrameTest, WakeUpAfterSuspendRebuildsThePreview) {
    auto frame = Start();
    ASSERT_TRUE(shell.onResume) << "the frame watches for wake-ups";
    // Counts the CreateFilterGraph steps the fault injector has checked, to count the graphs
    // built.
    const auto graphsBuilt = [&] {
        const auto steps = media.Faults().Checked();
        return std::count(steps.begin(), steps.end(), "CreateFilterGraph");
    };
    const auto before = graphsBuilt();
    // Calls the callback the way the shell would on a wake-up.
    shell.onResume();
    EXPECT_EQ(graphsBuilt(), before + 1) << "a new graph";
    EXPECT_EQ(frame->Capture()->State(), kPreviewRunning);
    EXPECT_EQ(GraphState(*frame->Capture()), platform::media::FilterState::Running);
    EXPECT_EQ(frame->Capture()->VideoPosition().width, 352);
    frame->Destroy();
    // Destroy clears the stored callback.
    EXPECT_FALSE(shell.onResume) << "no wake-up reaches a closed frame";
}

// Sends a move, a press and a release at the rect's centre directly to the widget, with no event
// loop.
void ClickAt(QWidget& widget, const ::tv::ui::Rect& rect) {
    const QPointF local((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const QPointF global = widget.mapToGlobal(local);
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

TEST_F(TvFrameTest, QtWindowShowsTheFaceWhenFramedAndItsButtonsReachTheFrame) {
    int argc = 1;
    char name[] = "zem_tv_frame_test";
    char* argv[] = {name, nullptr};
    // The fixture has no QApplication, so each Qt test makes one before any widget. Declared
    // first, it is destroyed last.
    QApplication application(argc, argv);
    CTVFrameWindow qt(bus, clock);
    CTVFrame frame(FrameServices{clock, boxes, bus, VeltDriver(), media, mixers, password, shell}, qt);
    qt.SetFrame(&frame);
    ASSERT_TRUE(frame.Create());
    frame.Show();
    frame.StartChannels();
    frame.CarryOut(EStartMode::Tv);
    QApplication::processEvents();

    // The window has no system frame, and the face covers the whole window in framed mode.
    EXPECT_TRUE(qt.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(qt.windowTitle(), QString(ids::kTvProgram.title));
    auto& face = qt.FaceWidget();
    EXPECT_TRUE(face.isVisible());
    EXPECT_EQ(face.size(), qt.size());
    EXPECT_TRUE(face.Face().Mode().framed);

    CTunerCtrl* tuner = frame.Tuner();
    ASSERT_NE(tuner, nullptr);
    for (int n = 1; n <= tuner->HighestChannel(); ++n) tuner->SetInList(n, n == 2 || n == 5);
    ASSERT_TRUE(tuner->SelectChannel(2));
    // A click on the face's channel-up button steps 2 to 5.
    ClickAt(face, face.Face().Button(::tv::ui::kFrameChannelUp).rect);
    EXPECT_EQ(tuner->CurrentChannel(), 5);

    frame.SetFramed(false);
    EXPECT_FALSE(face.Face().Mode().framed);
    // Unframed, hit-testing at 5,5 finds no button.
    EXPECT_EQ(face.Face().HitTest({5, 5}), 0u) << "frameless: no buttons";
    frame.SetFramed(true);
    EXPECT_TRUE(face.Face().Mode().framed);

    // A click on the close button. Up to 10 event rounds let the close take effect and hide the
    // window, and the frame is unlinked before it goes out of scope.
    ClickAt(face, face.Face().Button(::tv::ui::kFrameClose).rect);
    for (int i = 0; i < 10 && !frame.Closing(); ++i) QApplication::processEvents();
    EXPECT_TRUE(frame.Closing());
    EXPECT_FALSE(qt.isVisible());
    qt.SetFrame(nullptr);
}

// The Qt window: the face keeps the video on the 4-pixel grid when the window is
// resized, lets the frameless window be dragged by its picture, and shows the blue
// notice when there is no card.
TEST_F(TvFrameTest, QtWindowAlignsResizesDragsFramelessAndShowsTheNoCardNotice) {
    int argc = 1;
    char name[] = "zem_tv_frame_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    {
        CTVFrameWindow qt(bus, clock);
        CTVFrame frame(FrameServices{clock, boxes, bus, VeltDriver(), media, mixers, password, shell}, qt);
        qt.SetFrame(&frame);
        ASSERT_TRUE(frame.Create());
        frame.Show();
        QApplication::processEvents();
        auto& face = qt.FaceWidget();
        EXPECT_TRUE(face.CardPresent());

        // A 401x300 resize gives a 401x302 layout. The video sits at 22,30 with 356x240, both
        // multiples of 4 (4x89 by 4x60).
        qt.resize(401, 300);
        QApplication::processEvents();
        EXPECT_EQ(frame.LayoutSize(), (Size{401, 302}));
        EXPECT_EQ(face.size(), QSize(401, 302));
        const VideoRect& video = frame.Capture()->VideoPosition();
        EXPECT_EQ(video.left, 22);
        EXPECT_EQ(video.top, 30);
        EXPECT_EQ(video.width % 4, 0);
        EXPECT_EQ(video.height % 4, 0);
        EXPECT_EQ(video.width, 356);
        EXPECT_EQ(video.height, 240);

        // Unframed, the face stays visible under the video. A press, a 30,20 move and a release
        // move the window by the same 30,20.
        frame.SetFramed(false);
        EXPECT_TRUE(face.isVisible()) << "under the video, to be dragged by";
        const QPoint before = qt.pos();
        const QPointF press(40, 40);
        const auto send = [&](QEvent::Type type, QPointF local, QPointF global, Qt::MouseButtons buttons) {
            QMouseEvent e(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(&face, &e);
        };
        const QPointF global = face.mapToGlobal(press);
        send(QEvent::MouseButtonPress, press, global, Qt::LeftButton);
        send(QEvent::MouseMove, press + QPointF(30, 20), global + QPointF(30, 20), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, press + QPointF(30, 20), global + QPointF(30, 20), Qt::NoButton);
        EXPECT_EQ(qt.pos(), before + QPoint(30, 20));
        frame.Destroy();
        qt.SetFrame(nullptr);
    }

    // The card is hidden only during Create, which is where it is looked for.
    setenv("ZEMTUVO_VCARD", "absent", 1);
    CTVFrameWindow qt(bus, clock);
    CTVFrame frame(FrameServices{clock, boxes, bus, VeltDriver(), media, mixers, password, shell}, qt);
    qt.SetFrame(&frame);
    ASSERT_TRUE(frame.Create());
    unsetenv("ZEMTUVO_VCARD");
    frame.Show();
    QApplication::processEvents();
    EXPECT_EQ(frame.Capture(), nullptr);
    EXPECT_FALSE(qt.FaceWidget().CardPresent());
    const QImage shown = qt.FaceWidget().grab().toImage();
    // Samples the point 40 pixels above the bottom centre, which must be pure blue.
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() - 40), qRgb(0, 0, 255))
        << "the blue notice over the video area";
    frame.Destroy();
    qt.SetFrame(nullptr);
}

TEST_F(TvFrameTest, QtShellShowsTheSplashDuringTheHardwareStartAndKeepsTheScreenAwake) {
    int argc = 1;
    char name[] = "zem_tv_frame_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    CTVFrameWindow qt(bus, clock);
    // The real Qt shell, so the splash and screen power work on real widgets.
    CQtFrameShell qtShell(&qt, clock);
    // Counts visible top-level widgets of exactly the splash size.
    auto splashWindows = [] {
        int n = 0;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() &&
                w->size() == QSize(::tv::ui::CSplashWindow::kWidth, ::tv::ui::CSplashWindow::kHeight))
                ++n;
        return n;
    };
    qtShell.ShowSplash();
    EXPECT_TRUE(qtShell.SplashShown());
    EXPECT_EQ(splashWindows(), 1);
    qtShell.CloseSplash();
    EXPECT_FALSE(qtShell.SplashShown());
    EXPECT_EQ(splashWindows(), 0);

    {
        CTVFrame frame(FrameServices{clock, boxes, bus, VeltDriver(), media, mixers, password, qtShell}, qt);
        // The screen power setting is already saved when the frame is constructed.
        ASSERT_NE(qtShell.ScreenPower(), nullptr) << "saved at the frame's construction";
        qt.SetFrame(&frame);
        ASSERT_TRUE(frame.Create());
        // Create closes the splash once the hardware start has finished.
        EXPECT_FALSE(qtShell.SplashShown()) << "closed when the hardware is up";
        EXPECT_NE(frame.Capture(), nullptr);
        frame.Destroy();
        // After Destroy, no saved setting remains and the screen is no longer kept awake.
        EXPECT_FALSE(qtShell.ScreenPower()->Saved().has_value());
        EXPECT_FALSE(qtShell.ScreenPower()->Inhibited()) << "restored at shutdown";
        qt.SetFrame(nullptr);
    }
}

}  // namespace
}  // namespace zem::tv
