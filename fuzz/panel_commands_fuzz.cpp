// Random keys, remote commands (with any parameter), graph events, clicks on the video
// and on the control panel, button commands, state changes and time into the key
// handler and a real control panel over fake windows: nothing may crash, the panel's
// mode stays 0-6, a key-up always clears the repeat count, and input suspension
// follows 3118, 3119 and 3017 only.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/ids/ids.h"
#include "common/testing/temp_dir.h"
#include "platform/clock/manual_clock.h"
#include "tv/ui/keys/key_handler.h"
#include "tv/ui/keys/testing/fake_key_host.h"
#include "tv/ui/panel/control_panel.h"
#include "tv/ui/panel/headless_panel_window.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace {

using namespace tv::ui;

// Consumes the input in order. Past the end Byte() returns 0, so a short input still yields
// defined values.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Builds the value big-endian from four bytes: 01 02 03 04 gives 0x01020304. With only AB CD
    // left it gives 0xABCD0000.
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return static_cast<int32_t>(v);
    }
};

// Answers every message box with OK.
class OkBoxes : public platform::IMessageBox {
public:
    int Show(platform::NativeWindow*, std::string_view, const char*, unsigned) override {
        return platform::IDOK;
    }
};

// The main window and tuner: channels 1-125, three groups.
class FakeMain : public IPanelHost {
public:
    // Each run starts on channel 3, with channel 1 as the previous one, at volume 16, with sound
    // mode 0.
    int source = 0, channel = 3, previous = 1, volume = 16, soundMode = 0, mode = 0;
    bool muted = false;
    int VideoSource() const override { return source; }
    void SwitchVideoSource(int s) override { source = s; }
    void RedrawFrame() override {}
    bool HasTuner() const override { return true; }
    int CurrentChannel() const override { return channel; }
    std::string ChannelName() const override { return "Station"; }
    std::string GroupName() const override { return "TV-Air"; }
    // Values outside 1..125 are refused and leave both channel and previous unchanged.
    bool TuneChannel(int n) override {
        if (n < 1 || n > 125) return false;
        previous = channel;
        channel = n;
        return true;
    }
    // Wraps within 1..125: from 125 a step of +1 gives (124+1+125)%125+1 = 1, and from 1 a step of
    // -1 gives (0-1+125)%125+1 = 125.
    void StepChannel(int direction) override { channel = (channel - 1 + direction + 125) % 125 + 1; }
    void PreviousChannel() override { std::swap(channel, previous); }
    void NextGroup() override {}
    bool Muted() const override { return muted; }
    void SetMuted(bool on) override { muted = on; }
    int Volume() const override { return volume; }
    void StepVolume(int direction) override { volume = std::clamp(volume + direction, 0, 32); }
    int SoundModeShown() const override { return soundMode; }
    bool SoundSwitchable() const override { return true; }
    // Cycles through 0..8.
    void NextSoundMode() override { soundMode = (soundMode + 1) % 9; }
    int SoundType() const override { return 1; }
    void CycleWindowSize() override {}
    void SetWindowSize(int) override {}
    void ToggleFullScreen() override {}
    void SetAlwaysOnTop(bool) override {}
    void ShowMain() override {}
    void HideMain() override {}
    bool PanelWanted() const override { return true; }
    void CloseMain() override {}
    void ShowOsd(int) override {}
    void StoreVcrGeometry() override {}
    void RestoreVcrGeometry() override {}
    void RunAbout() override {}
    void OpenHelp() override {}
    void ClearSleepTime() override {}
    void PanelModeChanged(int m) override { mode = m; }
};

// The key host's panel operations carried out by the real panel, as the main frame does.
class PanelKeyHost : public testing::FakeKeyHost {
public:
    // Holds a reference to the panel, so the panel must outlive this host. In the fuzz entry point
    // the panel is declared first and so is destroyed after the host.
    explicit PanelKeyHost(CControlPanel& panel) : m_panel(panel) {}
    int PanelMode() override { return m_panel.Mode(); }
    bool AlbumBusy() override { return m_panel.AlbumBusy(); }
    void VolumeStep(int direction) override { m_panel.VolumeStep(direction); }
    void ToggleMute() override { m_panel.MuteToggle(); }
    // Any direction that is not positive, including 0, steps down.
    void ChannelStep(int direction) override { direction > 0 ? m_panel.ChannelUp() : m_panel.ChannelDown(); }
    // A positive direction sends button command 55; anything else sends 56.
    void FmPresetStep(int direction) override { m_panel.ButtonCommand(direction > 0 ? 55 : 56); }
    void TvDigit(int digit) override { m_panel.TvDigit(digit); }
    void FmDigit(int digit) override { m_panel.FmDigit(digit); }
    void AudioSwitch() override { m_panel.AudioSwitch(); }
    void SelectInput(int input) override { m_panel.SelectInput(input); }
    void LoopChannel() override { m_panel.PreviousChannel(); }
    void FmLoop() override { m_panel.ButtonCommand(51); }
    void EnterTvMode() override { m_panel.EnterTvMode(); }
    void EnterFmMode() override { m_panel.EnterFmMode(); }
    void EnterVcrMode() override { m_panel.EnterVcrMode(); }
    void HandOverToCdPlayer() override { m_panel.OpenCdPlayer(); }
    void AlbumDone() override { m_panel.ClearAlbumBusy(); }
    void FilePlayerEnded() override { m_panel.SetLatched(34, false); }
    void TurnOff() override { m_panel.TurnOff(); }
    void StopFmScan() override { m_panel.StopFmScan(); }

private:
    CControlPanel& m_panel;
};

}  // namespace

// Everything except the static folders is rebuilt on each run. Clock, message boxes and main
// window are declared before the panel, which refers to them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The panel writes its position when it goes: into a private folder.
    static zem::testing::PrivateSuiteDirs dirs;
    // Input suspension is shared state outside these objects. It is cleared here and again at the
    // end so an earlier run cannot leave it set.
    SetInputSuspended(false);
    Reader in{data, size};
    platform::ManualClock clock;
    OkBoxes boxes;
    FakeMain main;
    CHeadlessPanelWindow window;
    CControlPanel panel(PanelServices{clock, boxes, main});
    PanelSettings settings;
    // The first two bytes pick the panel layout and the starting video source. An empty input
    // gives 0 for both.
    settings.fmLayout = in.Byte() & 1;
    main.source = in.Byte() % 3;
    // A panel that cannot be created ends the run as a failure, since no later step would mean
    // anything.
    if (!panel.Create(&window, settings)) std::abort();
    PanelKeyHost host(panel);
    CKeyHandler keys(host);
    while (in.More()) {
        // Each step reads one selector byte, then the operand bytes of its case. Selector values
        // 0-9 pick a case, and 10 lands in the default.
        switch (in.Byte() % 11) {
            case 0:
                keys.OnKeyDown(in.Byte());
                break;
            case 1:
                keys.OnKeyUp(in.Byte());
                // Whatever key goes up, the handler must report no repeats afterwards.
                if (keys.RepeatCount() != 0) std::abort();
                break;
            case 2: {
                // A zero byte selects kBringToFront and consumes only that byte. Otherwise a
                // second byte picks 3009 + byte % 112, a code in 3009..3120: bytes 05 0A give 3009
                // + 10 = 3019.
                const uint32_t code =
                    in.Byte() == 0 ? zem::ids::cmd::kBringToFront : 3009u + in.Byte() % 112u;
                const int32_t lParam = in.Int();
                const bool before = IsInputSuspended();
                // Every command, known or not, must be answered with 1.
                if (keys.OnCommand(code, lParam) != 1) std::abort();
                // Only the suspend command may set suspension, and only the resume and
                // file-player-ended commands may clear it. Any other code must leave it as it was
                // before the call.
                const bool expected =
                    code == zem::ids::cmd::kSuspendInput                                             ? true
                    : code == zem::ids::cmd::kResumeInput || code == zem::ids::cmd::kFilePlayerEnded ? false
                                                                                                     : before;
                if (IsInputSuspended() != expected) std::abort();
                break;
            }
            case 3:
                keys.OnGraphEvent(1000u + in.Byte() % 5u);
                break;
            case 4:
                keys.OnVideoLeftButton();
                break;
            case 5:
                keys.OnVideoRightButton();
                break;
            case 6: {
                // x is twice the byte modulo 480, so it is always even and lies in 0..478; a byte
                // of 255 gives 510 % 480 = 30. y lies in 0..129.
                const Point p{in.Byte() * 2 % 480, in.Byte() % 130};
                panel.OnPointerMove(p);
                panel.OnButtonDown(p);
                panel.OnButtonUp(p);
                break;
            }
            case 7:
                panel.ButtonCommand(in.Byte() % 120);
                break;
            case 8:
                // Advances the clock by 0 to 5100 units in steps of 20.
                clock.Advance(in.Byte() * 20u);
                break;
            case 9:
                main.source = in.Byte() % 3;
                break;
            // The flags byte is split into single bits; the bit with value 8 is not read.
            default: {
                const uint8_t flags = in.Byte();
                host.busy = flags & 1;
                host.fullScreen = flags & 2;
                host.preview = flags & 4;
                host.frozen = flags & 16;
                host.recording = flags & 32;
                host.osdOpen = flags & 64;
                host.fmScan = flags & 128;
                break;
            }
        }
        // The host's recorded calls are cleared after every step so the list does not grow across
        // a long input.
        host.calls.clear();
        if (panel.Mode() < 0 || panel.Mode() > 6) std::abort();
    }
    // The panel is destroyed explicitly while the window, services and folders it uses still
    // exist.
    panel.Destroy();
    SetInputSuspended(false);
    return 0;
}
