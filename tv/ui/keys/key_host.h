// What the TV program's key handler reads and asks of the program: the main window,
// the control panel and the operations of later features. The main frame implements
// it by forwarding to the panel and the window; tests use a recording fake.
#pragma once

namespace tv::ui {

// The kinds of on-screen display the keys open.
enum class OsdType { Channel = 0, Volume = 1, Sound = 2, All = 3 };

class IKeyHost {
public:
    virtual ~IKeyHost() = default;

    // State.
    virtual int PanelMode() = 0;     // 0-6
    virtual int VideoInput() = 0;    // 0 tuner, 1 composite, 2 S-Video
    virtual bool CaptureBusy() = 0;  // recording, time shift or interactive recording
    virtual bool FullScreen() = 0;
    virtual bool PreviewOpen() = 0;  // the 16-channel preview
    virtual bool AlbumBusy() = 0;    // a sequence capture is handed to the album
    virtual bool Frozen() = 0;
    virtual bool RecordingRuns() = 0;  // a recording (not time shift) is running
    virtual bool TimeShiftPlaying() = 0;
    virtual bool FmScanRunning() = 0;
    virtual bool ChannelScanRunning() = 0;
    virtual bool BuiltInGroupSelected() = 0;  // one of the two groups the scans fill
    virtual bool CdPlayerRunning() = 0;       // its window exists
    virtual bool FullScreenPanelExists() = 0;
    virtual bool FullScreenPanelShown() = 0;
    virtual bool OsdOpen() = 0;
    virtual OsdType OsdShown() = 0;  // meaningful while OsdOpen()

    // Main window.
    virtual void SetFullScreen(bool on) = 0;
    virtual void ToggleDisplayStyle() = 0;  // framed / frameless
    virtual void RestoreMainWindow() = 0;   // un-minimise, show and raise
    virtual void ShowMainWindow() = 0;
    virtual void ReapplyWindowSize() = 0;
    virtual void ShowMenu() = 0;  // the right-click menu at the pointer
    virtual void SetPointerVisible(bool visible) = 0;
    virtual void TurnOff() = 0;  // asks first in time shift, then closes the main window
    virtual void EndFreeze() = 0;
    virtual void ToggleFreeze() = 0;

    // Sound.
    virtual void VolumeStep(int direction) = 0;  // +1 up, -1 down
    virtual void ToggleMute() = 0;
    virtual void TakeOverVolume() = 0;  // the level the CD player left, then applied
    virtual void UnmuteAfterCdPlayer() = 0;

    // Control panel.
    virtual void ChannelStep(int direction) = 0;
    virtual void FmPresetStep(int direction) = 0;
    virtual void TvDigit(int digit) = 0;
    virtual void FmDigit(int digit) = 0;
    virtual void AudioSwitch() = 0;
    virtual void SelectInput(int input) = 0;
    virtual void LoopChannel() = 0;
    virtual void FmLoop() = 0;
    virtual void EnterTvMode() = 0;
    virtual void EnterFmMode() = 0;
    virtual void EnterVcrMode() = 0;
    virtual void HandOverToCdPlayer() = 0;
    // Shows (and restores) the panel; with onlyIfUserShows only when the user's choice
    // is to show it.
    virtual void ShowPanel(bool onlyIfUserShows) = 0;
    // The user's choice of showing the panel, as the main window keeps it.
    virtual void MarkPanelShown(bool shown) = 0;
    virtual void RepaintPanel() = 0;
    virtual void AlbumDone() = 0;        // album-busy cleared, panel laid out, frame redrawn
    virtual void FilePlayerEnded() = 0;  // window size, mute and the Play latch put back

    // Later features: recording, time shift, capture, caption, FM, scans, preview, OSD.
    virtual void ClosedCaption() = 0;
    virtual void TimeShift() = 0;
    virtual void TimeShiftPlay() = 0;  // play, or forward skip while playing
    virtual void SkipToEnd() = 0;
    virtual void PauseRecording() = 0;  // pause or resume
    virtual void StopRecording() = 0;
    virtual void StartRecording() = 0;
    virtual void RecordAborted() = 0;  // the record graph failed: tell the user, stop
    virtual void InteractivePause() = 0;
    virtual void EndInteractiveRecord() = 0;
    virtual void StartFilePlayer() = 0;
    virtual void SequenceCapture(bool fullScreenPanel) = 0;
    virtual void FmAutoScan() = 0;
    virtual void StopFmScan() = 0;
    virtual void StartChannelScan() = 0;
    virtual void StopChannelScan() = 0;
    virtual void OpenPreview() = 0;
    virtual void PreviewKey(unsigned key) = 0;  // a key-down sent to the open preview
    virtual void ToggleFullScreenPanel() = 0;   // created and shown when absent
    virtual void HideFullScreenPanel() = 0;
    virtual void ShowOsd(OsdType type) = 0;
    virtual void CloseOsd() = 0;
    virtual void RestartCaptureOutput() = 0;
};

}  // namespace tv::ui
