#include "tv/app/tv_frame_keys.h"

#include "common/ids/ids.h"
#include "tv/app/tv_frame.h"

namespace zem::tv {
namespace {

constexpr unsigned IDS_TIME_SHIFT_RUNNING = 61944;
constexpr unsigned IDS_DISK_FULL = 61950;

}  // namespace

int CTVFrameKeys::PanelMode() {
    return m_frame.m_nPanelMode;
}

int CTVFrameKeys::VideoInput() {
    return m_frame.m_nVideoSource;
}

bool CTVFrameKeys::CaptureBusy() {
    const int state = m_frame.m_pDSC ? m_frame.m_pDSC->State() : kNoGraph;
    return state >= kRecordRunning && state <= kTimeShiftBuilt;
}

bool CTVFrameKeys::FullScreen() {
    return m_frame.m_bFullScreen;
}

bool CTVFrameKeys::RecordingRuns() {
    const int state = m_frame.m_pDSC ? m_frame.m_pDSC->State() : kNoGraph;
    return state == kRecordRunning || state == kRecordPaused;
}

bool CTVFrameKeys::BuiltInGroupSelected() {
    return m_frame.m_pTuner && !m_frame.m_pTuner->Groups().IsUserGroupCurrent();
}

bool CTVFrameKeys::CdPlayerRunning() {
    return m_frame.m_services.bus.FindWindowA(ids::kCdPlayer.className, ids::kCdPlayer.title) !=
           platform::bus::kNoWindow;
}

void CTVFrameKeys::SetFullScreen(bool on) {
    m_frame.SetFullScreen(on);
}

void CTVFrameKeys::ToggleDisplayStyle() {
    if (m_frame.m_bFullScreen) return;
    m_frame.SetFramed(!m_frame.m_bFramed);
    m_frame.OnClientChanged();
}

void CTVFrameKeys::RestoreMainWindow() {
    m_frame.m_window.BringToFront();
}

void CTVFrameKeys::ShowMainWindow() {
    m_frame.m_window.ShowFrame();
}

void CTVFrameKeys::ReapplyWindowSize() {
    if (!m_frame.m_bFullScreen) m_frame.SetBufferSize(m_frame.m_nVideoBuffer);
}

void CTVFrameKeys::ShowMenu() {
    m_frame.m_window.ShowMenu();
}

void CTVFrameKeys::SetPointerVisible(bool visible) {
    m_frame.m_window.SetPointerVisible(visible);
}

void CTVFrameKeys::TurnOff() {
    if (m_frame.m_bClosing) return;
    if (m_frame.m_nPanelMode == ::tv::ui::kPanelModeTimeShift &&
        m_frame.Ask(IDS_TIME_SHIFT_RUNNING, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
        return;
    m_frame.m_window.RequestClose();
}

void CTVFrameKeys::VolumeStep(int direction) {
    if (!m_frame.m_pVolume) return;
    if (direction > 0)
        m_frame.m_pVolume->Up();
    else
        m_frame.m_pVolume->Down();
}

void CTVFrameKeys::ToggleMute() {
    m_frame.OnFaceCommand(::tv::ui::FaceCommand::MuteToggle);
}

void CTVFrameKeys::TakeOverVolume() {
    if (m_frame.m_pVolume) m_frame.m_pVolume->Reload();
}

void CTVFrameKeys::UnmuteAfterCdPlayer() {
    if (m_frame.m_mixer.GetMute(kMixerSpeakers) == 1)
        m_frame.m_mixer.SetMute(kMixerSpeakers, false);
    else if (m_frame.m_pTuner)
        m_frame.m_pTuner->Mute(false);
    m_frame.UpdateFace();
}

void CTVFrameKeys::ChannelStep(int direction) {
    m_frame.StepChannel(direction);
}

void CTVFrameKeys::RecordAborted() {
    m_frame.Ask(IDS_DISK_FULL, platform::MB_OK | platform::MB_ICONERROR);
}

void CTVFrameKeys::RestartCaptureOutput() {
    m_frame.OnResumeFromSuspend();
}

}  // namespace zem::tv
