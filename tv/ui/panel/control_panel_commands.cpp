// The buttons' commands and the mode changes.
#include "tv/ui/panel/control_panel.h"

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "platform/ui/string_table.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace tv::ui {

// Digit buttons go to digit entry and return before StopEntry, so typing a number keeps its
// pending entry. Every other button first cancels any channel, preset or frequency entry in
// progress. DigitOfButton gives a negative value for ids that are not digits. Ids at or above
// kBtnFmDigitFirst are FM digits and those below are TV digits.
void CControlPanel::ButtonCommand(unsigned id) {
    if (const int digit = DigitOfButton(id); digit >= 0) {
        if (id >= kBtnFmDigitFirst)
            FmDigit(digit);
        else
            TvDigit(digit);
        return;
    }
    StopEntry();
    IPanelHost& host = m_services.host;
    const CPanelHooks& h = m_hooks;
    switch (id) {
        case kBtnTvMode:
            EnterTvMode();
            break;
        case kBtnFmMode:
            EnterFmMode();
            break;
        case kBtnCdPlayer:
            OpenCdPlayer();
            break;
        case kBtnVcrMode:
            EnterVcrMode();
            break;
        case kBtnTurnOff:
            TurnOff();
            break;
        case kBtnMinimize:
            if (m_pWindow) m_pWindow->Minimize();
            break;
        case kBtnAbout: {
            // The scope lives until the end of this case block, so it covers the whole call to
            // RunAbout.
            InputSuspendedScope suspended;
            host.RunAbout();
            break;
        }
        case kBtnHelp:
            host.OpenHelp();
            break;
        case kBtnMute:
            // Mute is ignored in review and time-shift modes, while the volume steps below are
            // not.
            if (m_nMode != kModeReview && m_nMode != kModeTimeShift) MuteToggle();
            break;
        case kBtnVolumeDown:
            VolumeStep(-1);
            break;
        case kBtnVolumeUp:
            VolumeStep(+1);
            break;
        case kBtnResize:
            Resize();
            break;
        case kBtnSetup:
            // Without a setup hook the button does nothing. With one, the input-suspended scope
            // wraps just the hook call.
            if (h.setup) {
                InputSuspendedScope suspended;
                h.setup();
            }
            break;
        case kBtnAudioSwitch:
            AudioSwitch();
            break;
        case kBtnComposite:
            // SelectInput numbers the inputs 0 for the tuner (the TV input button), 1 for
            // composite and 2 for S-Video.
            SelectInput(1);
            break;
        case kBtnTvInput:
            SelectInput(0);
            break;
        case kBtnSVideo:
            SelectInput(2);
            break;
        case kBtnFullScreen:
            host.ToggleFullScreen();
            break;
        case kBtnTimeShift:
            RunHook(h.timeShift);
            break;
        case kBtnPreview16:
            RunHook(h.preview16);
            break;
        case kBtnSequenceCapture:
            RunHook(h.sequenceCapture);
            break;
        case kBtnCaption:
            RunHook(h.closedCaption);
            break;
        case kBtnAlwaysOnTop:
            // The flag is flipped first and then pushed to the host. SyncLatches runs afterwards,
            // so the latches are synced against the new value.
            m_bAlwaysOnTop = !m_bAlwaysOnTop;
            host.SetAlwaysOnTop(m_bAlwaysOnTop);
            SyncLatches();
            break;
        case kBtnLoop:
            PreviousChannel();
            break;
        case kBtnNumbers:
            // In FM mode this button toggles frequency entry instead of the number strip.
            // Elsewhere ShowNumberStrip gets the opposite of the strip's current state, and it
            // refuses in review and time-shift modes.
            if (m_nMode == kModeFm)
                ToggleFrequencyEntry();
            else
                ShowNumberStrip(!m_bStripOpen);
            break;
        case kBtnChannelUp:
            ChannelUp();
            break;
        case kBtnChannelDown:
            ChannelDown();
            break;
        case kBtnTsPlay:
            RunHook(h.tsPlay);
            break;
        case kBtnTsForwardSkip:
            RunHook(h.tsForwardSkip);
            break;
        case kBtnTsSkipToEnd:
            RunHook(h.tsSkipToEnd);
            break;
        case kBtnVcrResize:
            VcrResize();
            break;
        case kBtnVcrSetup:
            VcrConfiguration();
            break;
        case kBtnVcrPlay:
            RunHook(h.filePlayer);
            break;
        case kBtnRecord:
            RunHook(h.record);
            break;
        case kBtnInteractiveRecord:
            RunHook(h.interactiveRecord);
            break;
        case kBtnPause:
            RunHook(h.pause);
            break;
        case kBtnStop:
            RunHook(h.stop);
            break;
        case kBtnIrBackwardSkip:
            RunHook(h.irBackwardSkip);
            break;
        case kBtnIrForwardSkip:
            RunHook(h.irForwardSkip);
            break;
        case kBtnIrFastBackward:
            RunHook(h.irFastBackward);
            break;
        case kBtnIrFastForward:
            RunHook(h.irFastForward);
            break;
        case kBtnIrToStart:
            RunHook(h.irToStart);
            break;
        case kBtnIrToCurrent:
            RunHook(h.irToCurrent);
            break;
        case kBtnIrPause:
            RunHook(h.irPause);
            break;
        case kBtnIrStop:
            RunHook(h.irStop);
            break;
        case kBtnFmSetup:
            if (h.fmSetup) {
                InputSuspendedScope suspended;
                h.fmSetup();
            }
            break;
        case kBtnFmMemory:
            RunHook(h.fmMemory);
            break;
        case kBtnFmScan:
            RunHook(h.fmScan);
            break;
        case kBtnFmLoop:
            // The display areas are redrawn only when RunHook returns true. The loop, tune and
            // preset buttons all share this pattern.
            if (RunHook(h.fmLoop)) {
                InvalidateDisplay(5);
                InvalidateDisplay(6);
                InvalidateDisplay(7);
            }
            break;
        case kBtnFmTuneDown:
        case kBtnFmTuneUp:
            // One case serves both tune buttons and picks the hook from the id.
            if (RunHook(id == kBtnFmTuneUp ? h.fmTuneUp : h.fmTuneDown)) InvalidateDisplay(7);
            break;
        case kBtnFmSetFrequency:
            ToggleFrequencyEntry();
            break;
        case kBtnFmPresetUp:
        case kBtnFmPresetDown:
            if (RunHook(id == kBtnFmPresetUp ? h.fmPresetUp : h.fmPresetDown)) {
                InvalidateDisplay(5);
                InvalidateDisplay(6);
                InvalidateDisplay(7);
            }
            break;
        case kBtnFmRecord:
            RunHook(h.soundRecorderRecord);
            break;
        case kBtnFmPlay:
            RunHook(h.soundRecorderPlay);
            break;
        default:
            break;  // id 10 and the thumb have no command
    }
}

// A held button's repeat does exactly what a click does, digits included, so each repeat of a held
// digit enters that digit again.
void CControlPanel::RepeatCommand(unsigned id) {
    ButtonCommand(id);
}

void CControlPanel::EnterTvMode() {
    // When IsTvGroup accepts the current mode, the call does nothing and no slide is replayed.
    if (IsTvGroup(m_nMode)) return;
    // Interactive recording and time shift end through their owners, which change the mode.
    if (m_nMode == kModeReview) {
        RunHook(m_hooks.irStop);
        return;
    }
    if (m_nMode == kModeTimeShift) {
        RunHook(m_hooks.tsSkipToEnd);
        return;
    }
    IPanelHost& host = m_services.host;
    // Leaving FM stops the radio and its entry timer before the main window is shown again. The
    // panel is then hidden unless the host reports that it wants it.
    if (m_nMode == kModeFm) {
        LeaveFmSound();
        host.ShowMain();
        if (m_pWindow && !host.PanelWanted()) m_pWindow->ShowPanel(false);
    }
    // EnterVcrMode calls StoreVcrGeometry before it sets the video image size. This is the
    // matching restore, made on every entry from a mode outside the TV group, FM included.
    host.RestoreVcrGeometry();
    // The strip closes before AnimateTo. Because CPanelAnimation::Play appends frames to its
    // queue, the strip's closing frames play first and the face slide follows them.
    CloseStrip(true);
    // A nonzero video source is an external input, so source 2 gives kModeTvExternal and source 0
    // gives kModeTvTuner.
    AnimateTo(host.VideoSource() != 0 ? kModeTvExternal : kModeTvTuner);
    host.RedrawFrame();
}

void CControlPanel::EnterFmMode() {
    // The FM layout setting is checked before the current mode. With it off, only the message box
    // appears and no state changes.
    if (!m_settings.fmLayout) {
        m_services.messages.Show(nullptr, platform::LoadString(IDS_NO_FM_FUNCTION),
                                 zem::ids::kTvProgram.title, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    // Without a radio there is no FM mode to enter.
    if (m_nMode == kModeFm || !m_hooks.fmStart) return;
    // The strip closes and the face slides to FM, then the main window hides and the panel shows
    // before fmStart runs. Frequency entry is reset to preset selection. The strip then reopens,
    // with its frames queued after the slide. ShowNumberStrip refuses in FM mode, so this is the
    // point where the FM strip opens.
    CloseStrip(true);
    AnimateTo(kModeFm);
    m_services.host.HideMain();
    if (m_pWindow) m_pWindow->ShowPanel(true);
    m_hooks.fmStart();
    m_bFrequencyEntry = false;
    OpenStrip(true);
    m_services.host.RedrawFrame();
}

void CControlPanel::EnterVcrMode() {
    IPanelHost& host = m_services.host;
    // ShowMain runs before the group check, so pressing the VCR button while already in a VCR mode
    // still brings the main window back.
    host.ShowMain();
    if (IsVcrGroup(m_nMode)) return;
    if (m_nMode == kModeFm) LeaveFmSound();
    // Closed captions are stopped if running and the caption latch is dropped either way.
    // Always-on-top is then cleared in both the panel and the host.
    if (Ask(m_hooks.captionRunning)) RunHook(m_hooks.closedCaptionStop);
    m_ownerLatches.erase(kBtnCaption);
    if (m_bAlwaysOnTop) {
        m_bAlwaysOnTop = false;
        host.SetAlwaysOnTop(false);
    }
    CloseStrip(true);
    AnimateTo(host.VideoSource() != 0 ? kModeVcrExternal : kModeVcrTuner);
    // The geometry is stored after the mode change but before SetWindowSize replaces the size with
    // the configured video image size.
    host.StoreVcrGeometry();
    // The elapsed count restarts at zero on every entry, and the record limit is refreshed after
    // the size is set.
    m_nElapsed = 0;
    host.SetWindowSize(m_settings.videoImageSize);
    ApplyRecordLimit();
    host.RedrawFrame();
}

void CControlPanel::LeaveFmSound() {
    // The FM entry timer is stopped first, so a pending preset or frequency cannot tune after the
    // radio stops.
    StopFmTimer();
    RunHook(m_hooks.fmStop);
    // Back to TV picture and sound on the input that was selected.
    m_services.host.SwitchVideoSource(m_services.host.VideoSource());
}

void CControlPanel::ChangeMode(int mode) {
    // Out-of-range and unchanged modes are ignored, so -1, kModeCount or the current mode returns
    // at once.
    if (mode < 0 || mode >= kModeCount || mode == m_nMode) return;
    // Entering or leaving time shift closes the strip without animation, resizing directly, so
    // only the face slide is animated.
    if (mode == kModeTimeShift || m_nMode == kModeTimeShift) CloseStrip(false);
    AnimateTo(mode);
    m_services.host.RedrawFrame();
}

void CControlPanel::AnimateTo(int mode) {
    // The width is read before LayOut(mode), so the slide starts from the window's current width.
    // Time shift uses its own face and end widths, and every other mode uses the standard right
    // face and panel width.
    const int fromWidth = WindowWidth();
    LayOut(mode);
    if (mode == kModeTimeShift)
        m_animation.SlideRightFace(fromWidth, kTimeShiftFaceWidth, kTimeShiftWidth);
    else
        m_animation.SlideRightFace(fromWidth, kRightFaceWidth, kPanelWidth);
}

void CControlPanel::ShowNumberStrip(bool show) {
    if (m_nMode == kModeFm || m_nMode == kModeReview || m_nMode == kModeTimeShift) return;
    if (show)
        OpenStrip(true);
    else
        CloseStrip(true);
}

void CControlPanel::OpenStrip(bool animate) {
    // A strip already open returns before any layout or resize, so repeated calls are harmless.
    if (m_bStripOpen) return;
    m_bStripOpen = true;
    // The flag is set before LayOut, so the layout is computed with the strip state being moved
    // to.
    LayOut(m_nMode);
    if (animate)
        m_animation.OpenStrip();
    else if (m_pWindow)
        m_pWindow->Resize({kPanelWidth, kPanelStripHeight});
}

void CControlPanel::CloseStrip(bool animate) {
    if (!m_bStripOpen) return;
    m_bStripOpen = false;
    // Without animation the window keeps the current WindowWidth, whereas OpenStrip resizes to
    // kPanelWidth.
    LayOut(m_nMode);
    if (animate)
        m_animation.CloseStrip();
    else if (m_pWindow)
        m_pWindow->Resize({WindowWidth(), kPanelHeight});
}

void CControlPanel::SelectInput(int input) {
    // Only 0, 1 and 2 are accepted. Any other value returns without touching entry state or the
    // source.
    if (input < 0 || input > 2) return;
    IPanelHost& host = m_services.host;
    const int current = host.VideoSource();
    if (input == 0) {
        // Pressing the TV input while already on the tuner does not reselect it. It calls
        // NextGroup and redraws instead.
        if (current == 0) {
            host.NextGroup();
            InvalidateDisplay(1);
            InvalidateDisplay(3);
            InvalidateDisplay(5);
            return;
        }
        host.SwitchVideoSource(0);
        // Back on the tuner, the external variant of the TV or VCR mode maps to its tuner variant.
        // Any other mode stays and is only laid out again.
        const int mode = m_nMode == kModeTvExternal    ? kModeTvTuner
                         : m_nMode == kModeVcrExternal ? kModeVcrTuner
                                                       : m_nMode;
        if (mode != m_nMode)
            AnimateTo(mode);
        else
            LayOut(mode);
        host.RedrawFrame();
        return;
    }
    // Reselecting the current external input does nothing. Moving between the two external inputs
    // keeps the mode and only redraws one area.
    if (input == current) return;
    if (current != 0) {  // one external input to the other
        host.SwitchVideoSource(input);
        InvalidateDisplay(1);
        return;
    }
    // Going from the tuner to an external input cancels entry and closes the strip before the mode
    // changes. For example, kModeVcrTuner becomes kModeVcrExternal.
    StopEntry();
    host.SwitchVideoSource(input);
    CloseStrip(true);
    const int mode = m_nMode == kModeTvTuner    ? kModeTvExternal
                     : m_nMode == kModeVcrTuner ? kModeVcrExternal
                                                : m_nMode;
    if (mode != m_nMode)
        AnimateTo(mode);
    else
        LayOut(mode);
    host.RedrawFrame();
}

void CControlPanel::ChannelUp() {
    // Each channel change cancels any typed number before the host steps, so a half-typed channel
    // cannot tune afterwards. ChannelDown and PreviousChannel follow the same order.
    StopEntry();
    m_services.host.StepChannel(+1);
    InvalidateDisplay(3);
    InvalidateDisplay(5);
    m_services.host.ShowOsd(0);
}

void CControlPanel::ChannelDown() {
    StopEntry();
    m_services.host.StepChannel(-1);
    InvalidateDisplay(3);
    InvalidateDisplay(5);
    m_services.host.ShowOsd(0);
}

void CControlPanel::PreviousChannel() {
    StopEntry();
    m_services.host.PreviousChannel();
    InvalidateDisplay(3);
    InvalidateDisplay(5);
    m_services.host.ShowOsd(0);
}

void CControlPanel::AudioSwitch() {
    StopEntry();
    m_services.host.NextSoundMode();
    InvalidateDisplay(2);
}

void CControlPanel::MuteToggle() {
    IPanelHost& host = m_services.host;
    // Mute is toggled from the host's current state, and the latches are synced after it.
    host.SetMuted(!host.Muted());
    SyncLatches();
    InvalidateDisplay(2);
}

void CControlPanel::VolumeStep(int direction) {
    // Any negative direction steps down one, and anything else, zero included, steps up one. For
    // example, -5 gives -1 and 0 gives +1.
    m_services.host.StepVolume(direction < 0 ? -1 : 1);
    InvalidateDisplay(11);
    m_services.host.ShowOsd(1);
}

void CControlPanel::Resize() {
    // The caption is stopped before the window size cycles, and its latch is removed whether or
    // not it was running.
    if (Ask(m_hooks.captionRunning)) RunHook(m_hooks.closedCaptionStop);
    m_ownerLatches.erase(kBtnCaption);
    SyncLatches();
    m_services.host.CycleWindowSize();
}

void CControlPanel::VcrResize() {
    // Unlike Resize, this leaves captions alone, refreshes the record limit and restarts the
    // elapsed count.
    m_services.host.CycleWindowSize();
    ApplyRecordLimit();
    m_nElapsed = 0;
}

void CControlPanel::VcrConfiguration() {
    // Nothing happens while recording or when no configuration hook exists.
    if (Recording() || !m_hooks.vcrConfiguration) return;
    {
        InputSuspendedScope suspended;
        m_hooks.vcrConfiguration();
    }
    // The sheet may have chosen another size.
    m_settings.videoImageSize = LoadPanelSettings().videoImageSize;
    m_services.host.SetWindowSize(m_settings.videoImageSize);
    ApplyRecordLimit();
}

void CControlPanel::ApplyRecordLimit() {
    // Without a record-limit hook, m_nLimit keeps its value. A negative result is clamped, so -30
    // becomes 0. The display is redrawn either way.
    if (m_hooks.recordLimit) m_nLimit = std::max(0, m_hooks.recordLimit());
    InvalidateDisplay(4);
}

bool CControlPanel::TurnOff() {
    // Only time shift asks for confirmation. Any answer but OK returns false and leaves the main
    // window open, and ButtonCommand discards the result.
    if (m_nMode == kModeTimeShift) {
        const int answer = m_services.messages.Show(nullptr, platform::LoadString(IDS_TIME_SHIFT_RUNNING),
                                                    zem::ids::kTvProgram.title,
                                                    platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
        if (answer != platform::IDOK) return false;
    }
    m_services.host.CloseMain();
    return true;
}

void CControlPanel::OpenCdPlayer() {
    RunHook(m_hooks.cdPlayer);
}

void CControlPanel::StopFmScan() {
    RunHook(m_hooks.fmScanStop);
}

void CControlPanel::SetAlbumBusy(bool on) {
    // Setting the same value again does nothing, whereas ClearAlbumBusy always lays out and also
    // redraws the frame.
    if (m_bAlbumBusy == on) return;
    m_bAlbumBusy = on;
    LayOut(m_nMode);
}

void CControlPanel::ClearAlbumBusy() {
    m_bAlbumBusy = false;
    LayOut(m_nMode);
    m_services.host.RedrawFrame();
}

}  // namespace tv::ui
