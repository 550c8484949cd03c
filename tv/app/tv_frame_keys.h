// The main frame as the key handler's host: what the keys and remote commands read
// and ask of the program, forwarded to the control panel (its operations and its
// hooks into recording, time shift, the radio and the sibling programs), the frame and
// its window. Features the program does not have yet (on-screen display, full-screen
// panel, 16-channel preview) answer "no" and do nothing.
#pragma once

#include "tv/ui/keys/key_handler.h"
#include "tv/ui/keys/key_host.h"
#include "tv/ui/panel/control_panel.h"

namespace zem::tv {

class CTVFrame;

class CTVFrameKeys final : public ::tv::ui::IKeyHost {
public:
    explicit CTVFrameKeys(CTVFrame& frame) : m_frame(frame) {}
    ::tv::ui::CKeyHandler& Handler() { return m_handler; }

    int PanelMode() override;
    int VideoInput() override;
    bool CaptureBusy() override;
    bool FullScreen() override;
    bool PreviewOpen() override { return false; }
    bool AlbumBusy() override;
    bool Frozen() override { return false; }
    bool RecordingRuns() override;
    bool TimeShiftPlaying() override { return false; }
    bool FmScanRunning() override;
    bool ChannelScanRunning() override { return false; }
    bool BuiltInGroupSelected() override;
    bool CdPlayerRunning() override;
    bool FullScreenPanelExists() override { return false; }
    bool FullScreenPanelShown() override { return false; }
    bool OsdOpen() override { return false; }
    ::tv::ui::OsdType OsdShown() override { return ::tv::ui::OsdType::Channel; }

    void SetFullScreen(bool on) override;
    void ToggleDisplayStyle() override;
    void RestoreMainWindow() override;
    void ShowMainWindow() override;
    void ReapplyWindowSize() override;
    void ShowMenu() override;
    void SetPointerVisible(bool visible) override;
    void TurnOff() override;
    void EndFreeze() override {}
    void ToggleFreeze() override;

    void VolumeStep(int direction) override;
    void ToggleMute() override;
    void TakeOverVolume() override;
    void UnmuteAfterCdPlayer() override;

    void ChannelStep(int direction) override;
    void FmPresetStep(int direction) override;
    void TvDigit(int digit) override;
    void FmDigit(int digit) override;
    void AudioSwitch() override;
    void SelectInput(int input) override;
    void LoopChannel() override;
    void FmLoop() override;
    void EnterTvMode() override;
    void EnterFmMode() override;
    void EnterVcrMode() override;
    void HandOverToCdPlayer() override;
    void ShowPanel(bool onlyIfUserShows) override;
    void MarkPanelShown(bool shown) override;
    void RepaintPanel() override;
    void AlbumDone() override;
    void FilePlayerEnded() override;

    void ClosedCaption() override;
    void TimeShift() override;
    void TimeShiftPlay() override;
    void SkipToEnd() override;
    void PauseRecording() override;
    void StopRecording() override;
    void StartRecording() override;
    void RecordAborted() override;
    void InteractivePause() override;
    void EndInteractiveRecord() override;
    void StartFilePlayer() override;
    void SequenceCapture(bool fullScreenPanel) override;
    void FmAutoScan() override;
    void StopFmScan() override;
    // The channel scan of the built-in groups comes with the scan commands.
    void StartChannelScan() override {}
    void StopChannelScan() override {}
    void OpenPreview() override;
    void PreviewKey(unsigned) override {}
    void ToggleFullScreenPanel() override {}
    void HideFullScreenPanel() override {}
    void ShowOsd(::tv::ui::OsdType type) override;
    void CloseOsd() override {}
    void RestartCaptureOutput() override;

private:
    ::tv::ui::CControlPanel* Panel();
    ::tv::ui::CPanelHooks* Hooks();

    CTVFrame& m_frame;
    ::tv::ui::CKeyHandler m_handler{*this};
};

}  // namespace zem::tv
