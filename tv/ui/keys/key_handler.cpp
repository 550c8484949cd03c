/*
 * Turns key presses, commands and graph events into calls on m_host, which owns the TV program's
 * state and actions. OnKeyDown filters each key by input suspension, whether a capture is busy,
 * the panel mode, the video input and the repeat counter m_nRepeat. OnKeyUp clears that counter;
 * Once lets a held key act a single time and EveryNth paces auto-repeat. Many of the commands
 * OnCommand receives become a synthetic Press, so they obey the same key rules. Play and Stop
 * commands reuse OnGraphEvent. Panel modes below 2 form the TV group, 2 and 3 the VCR group, and
 * 4, 5 and 6 are review, FM and time shift.
 */
#include "tv/ui/keys/key_handler.h"

#include "common/ids/ids.h"
#include "tv/ui/keys/key_codes.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace tv::ui {
namespace {

namespace cmd = zem::ids::cmd;

// Compared with m_host.PanelMode(); TvGroup treats every value below kModeVcrTuner as TV.
constexpr int kModeVcrTuner = 2;
constexpr int kModeVcrExternal = 3;
constexpr int kModeReview = 4;
constexpr int kModeFm = 5;
constexpr int kModeTimeShift = 6;

// Keys the open 16-channel preview gets for a remote digit (up to two each).
struct PreviewMove {
    unsigned first;
    unsigned second;
};
// Indexed by the remote digit, with 0 meaning no key. Digit 5 sends nothing, 0 sends Return, and
// the others move the cursor in the grid direction of their digit: 1 sends Left then Up, 9 sends
// Down then Right.
constexpr PreviewMove kPreviewMoves[10] = {
    {vk::kReturn, 0}, {vk::kLeft, vk::kUp},   {vk::kUp, 0},   {vk::kUp, vk::kRight},   {vk::kLeft, 0}, {0, 0},
    {vk::kRight, 0},  {vk::kDown, vk::kLeft}, {vk::kDown, 0}, {vk::kDown, vk::kRight},
};

}  // namespace

bool CKeyHandler::TvGroup() {
    return m_host.PanelMode() < kModeVcrTuner;
}

bool CKeyHandler::VcrGroup() {
    const int mode = m_host.PanelMode();
    return mode == kModeVcrTuner || mode == kModeVcrExternal;
}

// True only for the first press after a key up. Setting m_nRepeat to 1 makes every auto-repeat of
// the held key return false until OnKeyUp clears it.
bool CKeyHandler::Once() {
    if (m_nRepeat != 0) return false;
    m_nRepeat = 1;
    return true;
}

// True when the count is a multiple of n, so with n = 3 a held key acts on counts 0, 3, 6 and so
// on, the first press included. The count rises on every call, due or not.
bool CKeyHandler::EveryNth(int n) {
    const bool due = m_nRepeat % n == 0;
    ++m_nRepeat;
    return due;
}

void CKeyHandler::OnKeyDown(unsigned key) {
    if (IsInputSuspended()) return;
    const bool busy = m_host.CaptureBusy();
    // A still picture ends with any key but freeze and capture, unless capture runs.
    if (key != vk::kF && key != vk::kS && !busy && m_host.Frozen()) m_host.EndFreeze();
    const int mode = m_host.PanelMode();
    const bool tuner = m_host.VideoInput() == 0;

    // Main-block and numeric-pad digits act once per press. In FM mode they go to the FM tuner.
    // Otherwise only the tuner input (input 0) tunes, but the channel OSD opens on any input.
    if (const int digit = vk::DigitOf(key); digit >= 0) {
        if (busy || !Once()) return;
        if (mode == kModeFm) {
            m_host.FmDigit(digit);
            return;
        }
        if (tuner) m_host.TvDigit(digit);
        m_host.ShowOsd(OsdType::Channel);
        return;
    }

    switch (key) {
        case vk::kEscape:
            if (busy || !Once()) return;
            if (m_host.FullScreen()) m_host.SetFullScreen(false);
            if (m_host.FmScanRunning()) m_host.StopFmScan();
            return;
        case vk::kLeft:
        case vk::kRight:
            // Volume is not blocked by a busy capture or by a panel mode; a held key steps on
            // every third repeat.
            if (!EveryNth(3)) return;
            m_host.VolumeStep(key == vk::kRight ? 1 : -1);
            m_host.ShowOsd(OsdType::Volume);
            return;
        case vk::kUp:
        case vk::kDown: {
            if (busy) return;
            const int direction = key == vk::kUp ? 1 : -1;
            // Counted even when the step is skipped, so pacing holds across repeats. Outside FM,
            // the channel OSD is shown on every repeat, not only on due ones.
            const bool due = EveryNth(5);
            if (mode == kModeFm) {
                if (due) m_host.FmPresetStep(direction);
                return;
            }
            if (due && tuner) m_host.ChannelStep(direction);
            m_host.ShowOsd(OsdType::Channel);
            return;
        }
        case vk::kA:
            // Only in the TV or VCR groups, only on the tuner input, and once per press.
            if (!(TvGroup() || VcrGroup()) || !tuner || !Once()) return;
            m_host.AudioSwitch();
            m_host.ShowOsd(OsdType::Sound);
            return;
        case vk::kD:
            m_host.ToggleDisplayStyle();
            return;
        case vk::kF:
            if (busy || m_host.PreviewOpen() || !Once()) return;
            if (TvGroup()) m_host.ToggleFreeze();
            return;
        case vk::kM:
            if (mode == kModeReview || mode == kModeTimeShift || !Once()) return;
            m_host.ToggleMute();
            m_host.ShowOsd(OsdType::Volume);
            return;
        case vk::kS:
            if (busy || !TvGroup()) return;
            // There is no Once guard here, so each repeat that finds the capture idle may start
            // another sequence capture. The flag tells the host whether full screen or a
            // full-screen panel is present.
            m_host.SequenceCapture(m_host.FullScreen() || m_host.FullScreenPanelExists());
            return;
        case vk::kV:
            if (busy || !Once() || !(TvGroup() || VcrGroup())) return;
            // Cycles through inputs 0, 1 and 2, so input 2 wraps to 0.
            m_host.SelectInput((m_host.VideoInput() + 1) % 3);
            m_host.ShowOsd(OsdType::Channel);
            return;
        case vk::kF1:
        case vk::kF2:
            // Any open OSD is closed, whatever its type; only a closed one opens the channel (F1)
            // or volume (F2) view.
            if (m_host.OsdOpen())
                m_host.CloseOsd();
            else
                m_host.ShowOsd(key == vk::kF1 ? OsdType::Channel : OsdType::Volume);
            return;
        case vk::kF5:
            if (busy || m_host.PreviewOpen() || !Once()) return;
            if (TvGroup()) m_host.SetFullScreen(!m_host.FullScreen());
            return;
        case vk::kF6:
            // Closes only when the All view is shown; any other open OSD is replaced by All.
            if (m_host.OsdOpen() && m_host.OsdShown() == OsdType::All)
                m_host.CloseOsd();
            else
                m_host.ShowOsd(OsdType::All);
            return;
        default:
            return;
    }
}

void CKeyHandler::OnKeyUp(unsigned) {
    // Also while input is suspended: a key released then must not block the next press.
    m_nRepeat = 0;
}

// Sends a key down and then a key up, so a command never leaves the repeat counter set. If a
// physical key is still held, a Once-guarded key sent this way finds the counter non-zero and does
// nothing, and the key up still clears the counter.
void CKeyHandler::Press(unsigned key) {
    OnKeyDown(key);
    OnKeyUp(key);
}

// digit must be 0 to 9; the kDigit command checks the range before calling this.
void CKeyHandler::PreviewDigit(int digit) {
    const PreviewMove& move = kPreviewMoves[digit];
    if (move.first) m_host.PreviewKey(move.first);
    if (move.second) m_host.PreviewKey(move.second);
}

void CKeyHandler::ComingBack(bool alwaysPanel) {
    m_host.ShowPanel(!alwaysPanel);
    m_host.TakeOverVolume();
}

// Always returns 1, whether the command acted, was refused or was unknown.
std::intptr_t CKeyHandler::OnCommand(std::uint32_t code, std::int32_t lParam) {
    // Commands that tune, change mode or start a graph wait for input to be taken again.
    const bool suspended = IsInputSuspended();
    const auto leaveFullScreen = [this] {
        if (m_host.FullScreen()) m_host.SetFullScreen(false);
    };
    switch (code) {
        case cmd::kClosedCaption:
            if (suspended || m_host.PreviewOpen() || m_host.CaptureBusy()) break;
            m_host.ClosedCaption();
            break;
        case cmd::kTvMode:
            // ComingBack runs before the suspension check, so a return signalled by lParam 1
            // restores the panel and volume even while input waits.
            if (lParam == 1) ComingBack(false);
            if (suspended || m_host.PreviewOpen() || m_host.CaptureBusy()) break;
            leaveFullScreen();
            if (!TvGroup()) m_host.EnterTvMode();
            break;
        case cmd::kFmMode:
            if (lParam == 1) ComingBack(true);
            if (suspended || m_host.PreviewOpen() || m_host.CaptureBusy() || m_host.AlbumBusy()) break;
            leaveFullScreen();
            if (m_host.PanelMode() != kModeFm) {
                m_host.MarkPanelShown(true);
                m_host.EnterFmMode();
            }
            break;
        case cmd::kHandOverToCdPlayer:
            // The CD player asks this at its start; it steps in even while input waits.
            if (suspended && !m_host.CdPlayerRunning()) break;
            if (m_host.PreviewOpen() || m_host.CaptureBusy() || m_host.AlbumBusy() ||
                m_host.ChannelScanRunning())
                break;
            leaveFullScreen();
            m_host.HandOverToCdPlayer();
            break;
        case cmd::kVcrMode:
            // Restores the window and panel before any check, like the TV and FM returns, so a
            // return still takes effect while input is suspended or the preview is open.
            if (lParam == 1) {
                m_host.RestoreMainWindow();
                ComingBack(false);
            }
            if (suspended || m_host.PreviewOpen()) break;
            if (!VcrGroup()) m_host.EnterVcrMode();
            break;
        case cmd::kTurnOff:
            m_host.TurnOff();
            break;
        // Runs even while input is suspended. FM mode keeps its main window as it is, and the
        // panel is marked shown before it is shown.
        case cmd::kCdPlayerEnded:
            m_host.UnmuteAfterCdPlayer();
            if (m_host.PanelMode() != kModeFm) m_host.ShowMainWindow();
            m_host.MarkPanelShown(true);
            m_host.ShowPanel(false);
            break;
        case cmd::kFilePlayerEnded:
            // Input resumes before the host is told, so whatever FilePlayerEnded starts can take
            // keys.
            SetInputSuspended(false);
            m_host.FilePlayerEnded();
            break;
        case cmd::kAlbumDone:
            m_host.AlbumDone();
            break;
        case cmd::kTimeShiftOrPause:
            if (suspended || m_host.PreviewOpen() || m_host.AlbumBusy()) break;
            leaveFullScreen();
            // In the TV group this starts time shift. Outside it, a running recording is paused
            // first, review mode pauses interactively, and any other mode does nothing.
            if (TvGroup())
                m_host.TimeShift();
            else if (m_host.RecordingRuns())
                m_host.PauseRecording();
            else if (m_host.PanelMode() == kModeReview)
                m_host.InteractivePause();
            break;
        case cmd::kPlay:
            if (!suspended) OnGraphEvent(zem::ids::kGraphEventPlay);
            break;
        case cmd::kStop:
            if (!suspended) OnGraphEvent(zem::ids::kGraphEventStop);
            break;
        case cmd::kRecord:
            if (suspended || m_host.PreviewOpen() || m_host.AlbumBusy()) break;
            // In the VCR group this starts recording; elsewhere it only switches to VCR mode, and
            // only when no capture is busy.
            if (VcrGroup()) {
                m_host.StartRecording();
            } else if (!m_host.CaptureBusy()) {
                m_host.MarkPanelShown(true);
                m_host.ShowPanel(false);
                leaveFullScreen();
                m_host.EnterVcrMode();
            }
            break;
        case cmd::kScan: {
            if (m_host.PreviewOpen() || m_host.CaptureBusy()) break;
            const bool fm = m_host.PanelMode() == kModeFm;
            const bool scanning = fm ? m_host.FmScanRunning() : m_host.ChannelScanRunning();
            if (suspended && !scanning) break;  // a running scan may still be stopped
            if (m_host.Frozen()) m_host.EndFreeze();
            if (fm) {
                if (scanning)
                    m_host.StopFmScan();
                else
                    m_host.FmAutoScan();
            } else if (TvGroup() && m_host.BuiltInGroupSelected()) {
                if (scanning)
                    m_host.StopChannelScan();
                else
                    m_host.StartChannelScan();
            }
            break;
        }
        case cmd::kLoopChannel: {
            const int mode = m_host.PanelMode();
            if (suspended || mode == kModeReview || mode == kModeTimeShift || m_host.PreviewOpen()) break;
            if (mode == kModeFm)
                m_host.FmLoop();
            else
                m_host.LoopChannel();
            // The channel OSD after a loop is shown only in full screen.
            if (m_host.FullScreen()) m_host.ShowOsd(OsdType::Channel);
            break;
        }
        case cmd::kNextVideoInput:
            if (!m_host.PreviewOpen()) Press(vk::kV);
            break;
        case cmd::kAudioSwitch:
            if (!m_host.PreviewOpen()) Press(vk::kA);
            break;
        case cmd::kMute:
            Press(vk::kM);
            break;
        case cmd::kVolume:
            // lParam 0 raises the volume; any other value lowers it.
            if (!m_host.PreviewOpen()) Press(lParam == 0 ? vk::kRight : vk::kLeft);
            break;
        case cmd::kChannel:
            if (m_host.PreviewOpen()) break;
            if (lParam == 0) Press(vk::kUp);
            if (lParam == 1) Press(vk::kDown);
            // lParam 2 and 3 step the channel directly, skipping the busy, tuner and repeat rules
            // that 0 and 1 get through Press. Other values do nothing.
            if ((lParam == 2 || lParam == 3) && !suspended) m_host.ChannelStep(lParam == 2 ? 1 : -1);
            break;
        case cmd::kShowAllInfo:
            if (!m_host.PreviewOpen()) Press(vk::kF6);
            break;
        case cmd::kFreeze:
            Press(vk::kF);
            break;
        case cmd::kSnapshot:
            Press(vk::kS);
            break;
        case cmd::kFullScreen:
            Press(vk::kF5);
            break;
        case cmd::kChannelPreview:
            // The preview opens only from the TV group on the tuner input, windowed, with no
            // capture or album work running. When it is already open, Escape is sent to it
            // instead, so the command toggles.
            if (suspended || m_host.CaptureBusy() || m_host.AlbumBusy() || m_host.FullScreen() ||
                m_host.VideoInput() != 0 || !TvGroup())
                break;
            if (m_host.PreviewOpen()) {
                m_host.PreviewKey(vk::kEscape);
            } else {
                if (m_host.Frozen()) m_host.EndFreeze();
                m_host.OpenPreview();
            }
            break;
        case cmd::kDigit:
            // Out-of-range digits are dropped here, which keeps PreviewDigit's table index in
            // bounds.
            if (lParam < 0 || lParam > 9) break;
            if (m_host.PreviewOpen())
                PreviewDigit(lParam);
            else
                Press(vk::k0 + static_cast<unsigned>(lParam));
            break;
        case cmd::kSuspendInput:
            SetInputSuspended(true);
            break;
        case cmd::kResumeInput:
            SetInputSuspended(false);
            break;
        case cmd::kRefreshOutput:
            if (m_host.PanelMode() == kModeFm)
                m_host.RestartCaptureOutput();
            else
                m_host.ReapplyWindowSize();
            m_host.RepaintPanel();
            break;
        case cmd::kBringToFront:
            switch (m_host.PanelMode()) {
                case kModeFm:
                    m_host.ShowPanel(false);
                    break;
                case kModeVcrTuner:
                case kModeVcrExternal:
                case kModeReview:
                case kModeTimeShift:
                    m_host.RestoreMainWindow();
                    break;
                default:
                    m_host.ShowPanel(true);
                    m_host.RestoreMainWindow();
                    break;
            }
            break;
        default:
            break;
    }
    return 1;
}

// Always returns 0. Stop tries its cases in order: a running recording stops first, then review
// ends its interactive record, then a playing time shift skips to its end.
std::intptr_t CKeyHandler::OnGraphEvent(std::uint32_t code) {
    const int mode = m_host.PanelMode();
    switch (code) {
        case zem::ids::kGraphEventStop:
            if (m_host.RecordingRuns())
                m_host.StopRecording();
            else if (mode == kModeReview)
                m_host.EndInteractiveRecord();
            else if (mode == kModeTimeShift && m_host.TimeShiftPlaying())
                m_host.SkipToEnd();
            break;
        case zem::ids::kGraphEventPlay:
            if (mode == kModeTimeShift)
                m_host.TimeShiftPlay();
            else if (VcrGroup() && !m_host.CaptureBusy())
                m_host.StartFilePlayer();
            break;
        case zem::ids::kGraphEventDiskFull:
            // Only the record graph's own report counts; without a recording it is stray.
            if (m_host.RecordingRuns()) m_host.RecordAborted();
            break;
        default:
            break;
    }
    return 0;
}

bool CKeyHandler::OnVideoLeftButton() {
    // Returns false outside full screen, so the caller handles the click itself.
    if (!m_host.FullScreen()) return false;
    // Hiding the full-screen panel hides the pointer; showing or creating it shows it.
    const bool wasShown = m_host.FullScreenPanelExists() && m_host.FullScreenPanelShown();
    m_host.ToggleFullScreenPanel();
    // A panel that was shown is now hidden, so the pointer hides. A missing or hidden panel was
    // just shown or created, so the pointer shows.
    m_host.SetPointerVisible(!wasShown);
    return true;
}

void CKeyHandler::OnVideoRightButton() {
    if (m_host.FullScreen()) {
        if (m_host.FullScreenPanelShown()) {
            m_host.SetPointerVisible(false);
            m_host.HideFullScreenPanel();
        }
        m_host.SetFullScreen(false);
        return;
    }
    // Outside full screen, only the TV group opens the menu, closing any OSD first.
    if (!TvGroup()) return;
    if (m_host.OsdOpen()) m_host.CloseOsd();
    m_host.ShowMenu();
}

}  // namespace tv::ui
