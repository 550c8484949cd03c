/*
 * Wraps the main frame as the key handler's host, so keys and remote commands can read its state
 * and act on it. Queries read the frame's own fields, its capture object and tuner, or the control
 * panel and its hooks. Most actions go to the panel when one exists. Some fall back to the frame
 * or its window without a panel, and the rest then do nothing. Panel() and Hooks() stay null until
 * CreatePanel succeeds, so every caller checks them before use. Shared panel buttons are reached
 * through ButtonCommand with the button numbers defined below.
 */
#include "tv/app/tv_frame_keys.h"

#include "common/ids/ids.h"
#include "tv/app/tv_frame.h"

namespace zem::tv {
namespace {

using ::tv::ui::Ask;
using ::tv::ui::RunHook;

// Message id that RecordAborted passes to the frame's Ask.
constexpr unsigned IDS_DISK_FULL = 61950;
// Panel buttons whose commands the keys and remote commands share.
constexpr unsigned kPlayButton = 34;
constexpr unsigned kFmLoopButton = 51;
constexpr unsigned kFmPresetUpButton = 55;
constexpr unsigned kFmPresetDownButton = 56;
// Part numbers for the panel's RefreshPart; the frame's RefreshSoundDisplay refreshes the same
// part 2 for the sound display.
constexpr int kVolumeBarPart = 4;
constexpr int kSoundModePart = 2;

}  // namespace

::tv::ui::CControlPanel* CTVFrameKeys::Panel() {
    return m_frame.m_pPanel.get();
}

::tv::ui::CPanelHooks* CTVFrameKeys::Hooks() {
    // Null without a panel, so each hook action below becomes a no-op until the panel is created,
    // or after CreatePanel has reset it on failure.
    return m_frame.m_pPanel ? &m_frame.m_pPanel->Hooks() : nullptr;
}

int CTVFrameKeys::PanelMode() {
    // Without a panel, the mode last stored by the frame's PanelModeChanged is reported.
    return Panel() ? Panel()->Mode() : m_frame.m_nPanelMode;
}

int CTVFrameKeys::VideoInput() {
    return m_frame.m_nVideoSource;
}

bool CTVFrameKeys::CaptureBusy() {
    const int state = m_frame.m_pDSC ? m_frame.m_pDSC->State() : kNoGraph;
    // A missing capture object reads as kNoGraph; the range test then decides, counting every
    // state from kRecordRunning to kTimeShiftBuilt inclusive as busy.
    return state >= kRecordRunning && state <= kTimeShiftBuilt;
}

bool CTVFrameKeys::FullScreen() {
    return m_frame.m_bFullScreen;
}

bool CTVFrameKeys::AlbumBusy() {
    return Panel() && Panel()->AlbumBusy();
}

bool CTVFrameKeys::RecordingRuns() {
    const int state = m_frame.m_pDSC ? m_frame.m_pDSC->State() : kNoGraph;
    // Either the capture object reports a running or paused recording, or the panel's recording
    // hook answers yes.
    return state == kRecordRunning || state == kRecordPaused || (Hooks() && Ask(Hooks()->recording));
}

bool CTVFrameKeys::FmScanRunning() {
    return Hooks() && Ask(Hooks()->fmScanning);
}

bool CTVFrameKeys::BuiltInGroupSelected() {
    // False without a tuner; otherwise true unless a user group is current.
    return m_frame.m_pTuner && !m_frame.m_pTuner->Groups().IsUserGroupCurrent();
}

bool CTVFrameKeys::CdPlayerRunning() {
    // Running means the message bus finds a window with the CD player's class name and title.
    return m_frame.m_services.bus.FindWindowA(ids::kCdPlayer.className, ids::kCdPlayer.title) !=
           platform::bus::kNoWindow;
}

void CTVFrameKeys::SetFullScreen(bool on) {
    m_frame.SetFullScreen(on);
}

void CTVFrameKeys::ToggleDisplayStyle() {
    // Ignored in full screen; otherwise the frame style flips, and OnClientResized then lays the
    // client out for the new style.
    if (m_frame.m_bFullScreen) return;
    m_frame.SetFramed(!m_frame.m_bFramed);
    m_frame.OnClientResized();
}

void CTVFrameKeys::RestoreMainWindow() {
    m_frame.m_window.BringToFront();
}

void CTVFrameKeys::ShowMainWindow() {
    m_frame.m_window.ShowFrame();
}

void CTVFrameKeys::ReapplyWindowSize() {
    // Full screen keeps its own size; windowed, the stored video buffer size is applied again.
    if (!m_frame.m_bFullScreen) m_frame.SetBufferSize(m_frame.m_nVideoBuffer);
}

void CTVFrameKeys::ShowMenu() {
    m_frame.m_window.ShowMenu();
}

void CTVFrameKeys::SetPointerVisible(bool visible) {
    m_frame.m_window.SetPointerVisible(visible);
}

void CTVFrameKeys::TurnOff() {
    // Once the frame is closing, further turn-off requests are dropped.
    if (m_frame.m_bClosing) return;
    if (Panel())
        Panel()->TurnOff();  // asks first in time shift
    else
        m_frame.m_window.RequestClose();
}

void CTVFrameKeys::ToggleFreeze() {
    if (Hooks()) RunHook(Hooks()->freeze);
}

void CTVFrameKeys::VolumeStep(int direction) {
    if (Panel())
        Panel()->VolumeStep(direction);
    else
        m_frame.StepVolume(direction);
}

void CTVFrameKeys::ToggleMute() {
    if (Panel())
        Panel()->MuteToggle();
    else
        m_frame.SetMuted(!m_frame.Muted());
}

void CTVFrameKeys::TakeOverVolume() {
    // The volume is reloaded first so the volume bar part then redraws with the new level.
    if (m_frame.m_pVolume) m_frame.m_pVolume->Reload();
    if (Panel()) Panel()->RefreshPart(kVolumeBarPart);
}

void CTVFrameKeys::UnmuteAfterCdPlayer() {
    // Only one mute is cleared per call: the speakers' mixer mute if the mixer reports 1,
    // otherwise the tuner's mute through the frame.
    if (m_frame.m_mixer.GetMute(kMixerSpeakers) == 1)
        m_frame.m_mixer.SetMute(kMixerSpeakers, false);
    else
        m_frame.SetMuted(false);
    if (Panel()) Panel()->RefreshPart(kSoundModePart);
}

void CTVFrameKeys::ChannelStep(int direction) {
    // Channel keys do nothing without a panel. A positive direction steps up; zero or a negative
    // direction steps down.
    if (!Panel()) return;
    if (direction > 0)
        Panel()->ChannelUp();
    else
        Panel()->ChannelDown();
}

void CTVFrameKeys::FmPresetStep(int direction) {
    // A positive direction presses preset up; any other value presses preset down.
    if (Panel()) Panel()->ButtonCommand(direction > 0 ? kFmPresetUpButton : kFmPresetDownButton);
}

void CTVFrameKeys::TvDigit(int digit) {
    if (Panel()) Panel()->TvDigit(digit);
}

void CTVFrameKeys::FmDigit(int digit) {
    if (Panel()) Panel()->FmDigit(digit);
}

void CTVFrameKeys::AudioSwitch() {
    if (Panel()) Panel()->AudioSwitch();
}

void CTVFrameKeys::SelectInput(int input) {
    if (Panel()) Panel()->SelectInput(input);
}

void CTVFrameKeys::LoopChannel() {
    if (Panel()) Panel()->PreviousChannel();
}

void CTVFrameKeys::FmLoop() {
    if (Panel()) Panel()->ButtonCommand(kFmLoopButton);
}

void CTVFrameKeys::EnterTvMode() {
    if (Panel()) Panel()->EnterTvMode();
}

void CTVFrameKeys::EnterFmMode() {
    if (Panel()) Panel()->EnterFmMode();
}

void CTVFrameKeys::EnterVcrMode() {
    if (Panel()) Panel()->EnterVcrMode();
}

void CTVFrameKeys::HandOverToCdPlayer() {
    if (Panel()) Panel()->OpenCdPlayer();
}

void CTVFrameKeys::ShowPanel(bool onlyIfUserShows) {
    // With onlyIfUserShows set, the panel comes back only if MarkPanelShown last recorded it as
    // wanted.
    if (onlyIfUserShows && !m_frame.m_bPanelWanted) return;
    m_frame.SetPanelShown(true);
}

void CTVFrameKeys::MarkPanelShown(bool shown) {
    m_frame.m_bPanelWanted = shown;
}

void CTVFrameKeys::RepaintPanel() {
    if (m_frame.m_pPanelWindow) m_frame.m_pPanelWindow->Invalidate({});
}

void CTVFrameKeys::AlbumDone() {
    // Without a panel, only the frame's face is updated.
    if (Panel())
        Panel()->ClearAlbumBusy();  // lays the panel out and redraws the frame
    else
        m_frame.UpdateFace();
}

void CTVFrameKeys::FilePlayerEnded() {
    // Releases the latched Play button once file playback ends.
    if (Panel()) Panel()->SetLatched(kPlayButton, false);
}

void CTVFrameKeys::ClosedCaption() {
    if (Hooks()) RunHook(Hooks()->closedCaption);
}

void CTVFrameKeys::TimeShift() {
    if (Hooks()) RunHook(Hooks()->timeShift);
}

void CTVFrameKeys::TimeShiftPlay() {
    if (Hooks()) RunHook(Hooks()->tsPlay);
}

void CTVFrameKeys::SkipToEnd() {
    if (Hooks()) RunHook(Hooks()->tsSkipToEnd);
}

void CTVFrameKeys::PauseRecording() {
    if (Hooks()) RunHook(Hooks()->pause);
}

void CTVFrameKeys::StopRecording() {
    if (Hooks()) RunHook(Hooks()->stop);
}

void CTVFrameKeys::StartRecording() {
    if (Hooks()) RunHook(Hooks()->record);
}

void CTVFrameKeys::RecordAborted() {
    // The disk-full message is shown before the stop hook runs.
    m_frame.Ask(IDS_DISK_FULL, platform::MB_OK | platform::MB_ICONERROR);
    StopRecording();
}

void CTVFrameKeys::InteractivePause() {
    if (Hooks()) RunHook(Hooks()->irPause);
}

void CTVFrameKeys::EndInteractiveRecord() {
    if (Hooks()) RunHook(Hooks()->irStop);
}

void CTVFrameKeys::StartFilePlayer() {
    if (Hooks()) RunHook(Hooks()->filePlayer);
}

void CTVFrameKeys::SequenceCapture(bool) {
    // The full-screen panel's capture comes with that panel; both start the same capture.
    if (Hooks()) RunHook(Hooks()->sequenceCapture);
}

void CTVFrameKeys::FmAutoScan() {
    if (Hooks()) RunHook(Hooks()->fmScan);
}

void CTVFrameKeys::StopFmScan() {
    if (Panel()) Panel()->StopFmScan();
}

void CTVFrameKeys::OpenPreview() {
    if (Hooks()) RunHook(Hooks()->preview16);
}

void CTVFrameKeys::ShowOsd(::tv::ui::OsdType type) {
    // The type is passed on as an int; the frame's ShowOsd currently ignores it.
    m_frame.ShowOsd(static_cast<int>(type));
}

void CTVFrameKeys::RestartCaptureOutput() {
    // The capture output is restarted by the frame's resume-from-suspend handling.
    m_frame.OnResumeFromSuspend();
}

}  // namespace zem::tv
