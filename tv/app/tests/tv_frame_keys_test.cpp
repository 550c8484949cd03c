// The main window's keys and the bus's remote commands reaching the real frame over
// the virtual card: volume and channel steps, and a close request that arrives while
// a modal loop runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/in_process_bus.h"
#include "platform/clock/manual_clock.h"
#include "platform/mixer/fake_mixer.h"
#include "platform/ui/scripted_message_box.h"
#include "tv/app/tv_frame.h"
#include "tv/app/tv_frame_window.h"
#include "tv/hardware/card_line_name.h"
#include "vcard/capture/virtual_capture.h"

namespace zem::tv {
namespace {

namespace fs = std::filesystem;

// Refuses every password request by answering with no password.
class NoPassword : public IPasswordPrompt {
public:
    std::optional<std::string> AskPassword(int) override { return std::nullopt; }
};

// Builds the real frame and its Qt window over the virtual card, with a manual clock, scripted
// message boxes and an in-process bus, so keys and bus commands can be driven synchronously.
class TvFrameKeysTest : public ::testing::Test {
public:
    zem::testing::PrivateSuiteDirs dirs;
    platform::ManualClock clock;
    platform::ScriptedMessageBox boxes;
    platform::bus::CInProcessBus bus;
    platform::media::CMediaSystem media;
    platform::mixer::testing::FakeMixerSystem mixers;
    NoPassword password;
    IFrameShell shell;
    // argc and argv are members because QApplication needs them to stay valid for its whole
    // lifetime. They are declared before application so they are initialised before it.
    int argc = 1;
    char name[20] = "zem_tv_frame_keys";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    std::unique_ptr<CTVFrameWindow> window;
    std::unique_ptr<CTVFrame> frame;

    void SetUp() override {
        // The card reads its settings when it opens. Freeing the driver first makes the next open
        // read the ini file written below.
        VeltDriver().Free();
        const fs::path app = dirs.root() / "app";
        fs::create_directories(app);
        fs::copy_file(fs::path(std::getenv("ZEM_BIN_DIR")) / "../share/zemtuvo/FREQ.tbl", app / "FREQ.tbl");
        // Minimal settings: an application folder holding the frequency table, the PALBG country,
        // no first-run scan, and volume step 10, which the tests count from.
        std::ofstream(dirs.config() + "/Zemtuvo.ini")
            << "[APPLICATION_INFO]\nPATH_NAME=" << app.string()
            << "\n[TVInfo]\nCountryName=West Europe(PALBG)\n"
            << "TVSystem=PALBG\nIsAutoScan=0\n[HW_INFO]\nVOLUME_NUMBER=10\n";
        using platform::mixer::MixerComponent;
        using platform::mixer::testing::MakeFakeLine;
        // A speakers line and the card's own line, so the frame finds the mixer lines it drives.
        mixers.State().lines.push_back(MakeFakeLine("Master", MixerComponent::Speakers, false, 20000, true));
        mixers.State().lines.push_back(
            MakeFakeLine(CardLineName().c_str(), MixerComponent::Other, true, 400, true));
        vcard::RegisterVirtualCard(media, vcard::VirtualCardOptions{});

        window = std::make_unique<CTVFrameWindow>(bus, clock);
        frame = std::make_unique<CTVFrame>(
            FrameServices{clock, boxes, bus, VeltDriver(), media, mixers, password, shell}, *window);
        // Linked before Create so window events reach the frame. TearDown unlinks it before the
        // frame is destroyed.
        window->SetFrame(frame.get());
        ASSERT_TRUE(frame->Create());
        frame->Show();
        frame->StartChannels();
        frame->CarryOut(EStartMode::Tv);
        CTunerCtrl* tuner = frame->Tuner();
        ASSERT_NE(tuner, nullptr);
        // Only channels 2, 5 and 9 are listed, so steps move among these three. For example, Up
        // from 2 gives 5.
        for (int n = 1; n <= tuner->HighestChannel(); ++n) tuner->SetInList(n, n == 2 || n == 5 || n == 9);
        ASSERT_TRUE(tuner->SelectChannel(2));
    }
    void TearDown() override {
        window->SetFrame(nullptr);
        frame.reset();
        window.reset();
        VeltDriver().Free();
    }

    // Delivered synchronously to the window. autoRepeat marks the release and press pairs Qt
    // generates while a key is held.
    void Key(QEvent::Type type, int key, bool autoRepeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(window.get(), &event);
    }
    // Goes through the bus and finds the window by title, as another program would. It returns the
    // handler's result, which is 1 for each command these tests check.
    std::intptr_t Command(std::uint32_t code, std::int32_t lParam) {
        return bus.SendMessageA(bus.FindWindowA(nullptr, ids::kTvProgram.title), ids::kMsgCommand, code,
                                lParam);
    }
};

TEST_F(TvFrameKeysTest, KeysAndRemoteCommandsStepVolumeAndChannels) {
    // Right held through four auto-repeats: steps at the first press and the third repeat.
    Key(QEvent::KeyPress, Qt::Key_Right);
    for (int i = 0; i < 4; ++i) {
        Key(QEvent::KeyRelease, Qt::Key_Right, true);
        Key(QEvent::KeyPress, Qt::Key_Right, true);
    }
    Key(QEvent::KeyRelease, Qt::Key_Right);
    // From step 10: one step at the first press and one at the third repeat gives 12.
    EXPECT_EQ(frame->VolumeStep(), 12);

    Key(QEvent::KeyPress, Qt::Key_Up);
    Key(QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_EQ(frame->Tuner()->CurrentChannel(), 5);

    // lParam 2 steps up like the Up key: 5 to 9.
    EXPECT_EQ(Command(ids::cmd::kChannel, 2), 1);
    EXPECT_EQ(frame->Tuner()->CurrentChannel(), 9);
    EXPECT_EQ(Command(ids::cmd::kChannel, 1), 1);  // key Down
    EXPECT_EQ(frame->Tuner()->CurrentChannel(), 5);
    EXPECT_EQ(Command(ids::cmd::kVolume, 1), 1);  // key Left
    // One step down from 12.
    EXPECT_EQ(frame->VolumeStep(), 11);
    EXPECT_EQ(Command(ids::cmd::kMute, 0), 1);
    EXPECT_TRUE(frame->Tuner()->IsMuted());

    // While input is suspended the remote's channel commands wait.
    EXPECT_EQ(Command(ids::cmd::kSuspendInput, 0), 1);
    // Its result is not checked. Only the unchanged channel below shows that it was held back.
    Command(ids::cmd::kChannel, 2);
    Key(QEvent::KeyPress, Qt::Key_Up);
    Key(QEvent::KeyRelease, Qt::Key_Up);
    // Neither the remote's channel command nor the Up key moved the channel while input was
    // suspended.
    EXPECT_EQ(frame->Tuner()->CurrentChannel(), 5);
    EXPECT_EQ(Command(ids::cmd::kResumeInput, 0), 1);

    // Full screen by key; Escape leaves it.
    Key(QEvent::KeyPress, Qt::Key_F5);
    Key(QEvent::KeyRelease, Qt::Key_F5);
    EXPECT_TRUE(frame->FullScreen());
    Key(QEvent::KeyPress, Qt::Key_Escape);
    Key(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(frame->FullScreen());
}

TEST_F(TvFrameKeysTest, DigitsAndModeCommandsGoThroughThePanel) {
    ::tv::ui::CControlPanel* panel = frame->Panel();
    ASSERT_NE(panel, nullptr);
    // 1 and 2 on the keyboard tune 12 when the entry's three seconds have run out.
    for (const int key : {Qt::Key_1, Qt::Key_2}) {
        Key(QEvent::KeyPress, key);
        Key(QEvent::KeyRelease, key);
    }
    EXPECT_EQ(frame->Tuner()->CurrentChannel(), 2);
    clock.Advance(3000);
    // Advancing the clock 3000 ms completes the entry "12".
    EXPECT_EQ(frame->Tuner()->CurrentChannel(), 12);
    // The remote's digit, from the numeric pad alike.
    Command(ids::cmd::kDigit, 7);
    clock.Advance(3000);
    EXPECT_EQ(frame->Tuner()->CurrentChannel(), 7);

    // VCR mode and back; while input is suspended the mode commands wait.
    Command(ids::cmd::kVcrMode, 0);
    // Mode 2 is what the panel reports after the VCR command, and 0 after the TV command.
    EXPECT_EQ(panel->Mode(), 2);
    Command(ids::cmd::kSuspendInput, 0);
    Command(ids::cmd::kTvMode, 0);
    // The TV mode command sent while input was suspended left the mode at 2.
    EXPECT_EQ(panel->Mode(), 2);
    Command(ids::cmd::kResumeInput, 0);
    Command(ids::cmd::kTvMode, 0);
    EXPECT_EQ(panel->Mode(), 0);
    // Without the radio the FM command says so.
    boxes.Answer(platform::IDOK, "You have no FM function!");
    Command(ids::cmd::kFmMode, 0);
    EXPECT_EQ(panel->Mode(), 0);
}

TEST_F(TvFrameKeysTest, CloseDuringAModalLoopEndsTheLoopBeforeTheFrame) {
    // Parented to the frame's window. The zero-delay timer fires only after exec has entered the
    // dialog's loop, so the close request arrives inside the modal loop.
    QDialog dialog(window.get());
    bool tunerAliveInLoop = true;
    QTimer::singleShot(0, &dialog, [&] {
        bus.SendMessageA(bus.FindWindowA(nullptr, ids::kTvProgram.title), ids::WM_CLOSE, 0, 0);
    });
    // Whatever the dialog's loop still does runs over a live frame.
    QTimer probe;
    // Runs every millisecond inside the loop. It clears the flag if the tuner is ever gone while
    // the loop still runs.
    QObject::connect(&probe, &QTimer::timeout, &dialog,
                     [&] { tunerAliveInLoop &= frame->Tuner() != nullptr; });
    probe.start(1);
    QTimer::singleShot(3000, &dialog, [&] { dialog.reject(); });  // a fault must not hang the test
    dialog.exec();                                                // ended by the close request
    probe.stop();
    EXPECT_TRUE(tunerAliveInLoop);
    // The close request must not take effect until exec has returned.
    EXPECT_FALSE(frame->Closing()) << "the frame outlives the dialog's loop";

    // Then pumps events for up to 100 rounds of about 7 ms each, until the close takes effect.
    for (int i = 0; i < 100 && !frame->Closing(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    EXPECT_TRUE(frame->Closing());
}

}  // namespace
}  // namespace zem::tv
