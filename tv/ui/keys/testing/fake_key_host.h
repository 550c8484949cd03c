// A key host that records every call as a short line ("VolumeStep +1") and answers
// the state questions from plain fields, for the key handler's tests and fuzz target.
#pragma once

#include <string>
#include <vector>

#include "tv/ui/keys/key_host.h"

namespace tv::ui::testing {

// SetFullScreen, EndFreeze, ToggleFreeze and SelectInput also change the field they match, so a
// later read by the handler sees the change. Every other action only appends its line, so in those
// cases the state stays as the test's setup left it.
class FakeKeyHost : public IKeyHost {
public:
    // State the handler reads.
    int mode = 0;
    int input = 0;
    bool busy = false;
    bool fullScreen = false;
    bool preview = false;
    bool albumBusy = false;
    bool frozen = false;
    bool recording = false;
    bool timeShiftPlaying = false;
    bool fmScan = false;
    bool channelScan = false;
    // True by default, so scan commands act unless a case clears it, as the ScanNeedsBuiltInGroup
    // row does.
    bool builtInGroup = true;
    bool cdPlayer = false;
    bool fsPanelExists = false;
    bool fsPanelShown = false;
    bool osdOpen = false;
    // Read only while osdOpen reports an open display.
    OsdType osdType = OsdType::Channel;

    // Appended in call order, and the tests compare the whole vector, so both the order and the
    // number of calls matter.
    std::vector<std::string> calls;

    // The calls recorded since the last Take, cleared.
    std::vector<std::string> Take() {
        // Swapping with an empty vector hands over the log and leaves calls empty in one step, so
        // each Take returns only what came after the previous one.
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    int PanelMode() override { return mode; }
    int VideoInput() override { return input; }
    bool CaptureBusy() override { return busy; }
    bool FullScreen() override { return fullScreen; }
    bool PreviewOpen() override { return preview; }
    bool AlbumBusy() override { return albumBusy; }
    bool Frozen() override { return frozen; }
    bool RecordingRuns() override { return recording; }
    bool TimeShiftPlaying() override { return timeShiftPlaying; }
    bool FmScanRunning() override { return fmScan; }
    bool ChannelScanRunning() override { return channelScan; }
    bool BuiltInGroupSelected() override { return builtInGroup; }
    bool CdPlayerRunning() override { return cdPlayer; }
    bool FullScreenPanelExists() override { return fsPanelExists; }
    bool FullScreenPanelShown() override { return fsPanelShown; }
    bool OsdOpen() override { return osdOpen; }
    OsdType OsdShown() override { return osdType; }

    void SetFullScreen(bool on) override {
        // The field is set before logging, so a handler that reads FullScreen right after its own
        // call sees the new value.
        fullScreen = on;
        Log(on ? "FullScreen on" : "FullScreen off");
    }
    void ToggleDisplayStyle() override { Log("ToggleDisplayStyle"); }
    void RestoreMainWindow() override { Log("RestoreMainWindow"); }
    void ShowMainWindow() override { Log("ShowMainWindow"); }
    void ReapplyWindowSize() override { Log("ReapplyWindowSize"); }
    void ShowMenu() override { Log("ShowMenu"); }
    void SetPointerVisible(bool visible) override { Log(visible ? "Pointer on" : "Pointer off"); }
    void TurnOff() override { Log("TurnOff"); }
    void EndFreeze() override {
        frozen = false;
        Log("EndFreeze");
    }
    void ToggleFreeze() override {
        // Flips the field, so two toggles leave frozen as it was.
        frozen = !frozen;
        Log("ToggleFreeze");
    }
    // Only the sign counts: any positive direction logs +1, and zero or any negative value logs
    // -1.
    void VolumeStep(int direction) override { Log(direction > 0 ? "Volume +1" : "Volume -1"); }
    void ToggleMute() override { Log("ToggleMute"); }
    void TakeOverVolume() override { Log("TakeOverVolume"); }
    void UnmuteAfterCdPlayer() override { Log("UnmuteAfterCdPlayer"); }
    void ChannelStep(int direction) override { Log(direction > 0 ? "Channel +1" : "Channel -1"); }
    void FmPresetStep(int direction) override { Log(direction > 0 ? "FmPreset +1" : "FmPreset -1"); }
    // The digit is written in decimal, for example TvDigit 7.
    void TvDigit(int digit) override { Log("TvDigit " + std::to_string(digit)); }
    void FmDigit(int digit) override { Log("FmDigit " + std::to_string(digit)); }
    void AudioSwitch() override { Log("AudioSwitch"); }
    void SelectInput(int n) override {
        // Stored so that the next VideoInput read returns the new input; KeyV starts from input 0
        // and expects SelectInput 1.
        input = n;
        Log("SelectInput " + std::to_string(n));
    }
    void LoopChannel() override { Log("LoopChannel"); }
    void FmLoop() override { Log("FmLoop"); }
    void EnterTvMode() override { Log("EnterTvMode"); }
    void EnterFmMode() override { Log("EnterFmMode"); }
    void EnterVcrMode() override { Log("EnterVcrMode"); }
    void HandOverToCdPlayer() override { Log("HandOverToCdPlayer"); }
    void ShowPanel(bool onlyIfUserShows) override {
        // The two kinds log different lines, so tests can tell an unconditional show from one that
        // depends on the user's choice.
        Log(onlyIfUserShows ? "ShowPanel if shown" : "ShowPanel");
    }
    void MarkPanelShown(bool shown) override { Log(shown ? "PanelShown on" : "PanelShown off"); }
    void RepaintPanel() override { Log("RepaintPanel"); }
    void AlbumDone() override { Log("AlbumDone"); }
    void FilePlayerEnded() override { Log("FilePlayerEnded"); }
    void ClosedCaption() override { Log("ClosedCaption"); }
    void TimeShift() override { Log("TimeShift"); }
    void TimeShiftPlay() override { Log("TimeShiftPlay"); }
    void SkipToEnd() override { Log("SkipToEnd"); }
    void PauseRecording() override { Log("PauseRecording"); }
    void StopRecording() override { Log("StopRecording"); }
    void StartRecording() override { Log("StartRecording"); }
    void RecordAborted() override { Log("RecordAborted"); }
    void InteractivePause() override { Log("InteractivePause"); }
    void EndInteractiveRecord() override { Log("EndInteractiveRecord"); }
    void StartFilePlayer() override { Log("StartFilePlayer"); }
    void SequenceCapture(bool fullScreenPanel) override {
        Log(fullScreenPanel ? "SequenceCapture full screen" : "SequenceCapture");
    }
    void FmAutoScan() override { Log("FmAutoScan"); }
    void StopFmScan() override { Log("StopFmScan"); }
    void StartChannelScan() override { Log("StartChannelScan"); }
    void StopChannelScan() override { Log("StopChannelScan"); }
    void OpenPreview() override { Log("OpenPreview"); }
    // The key code is logged in decimal, which is how the preview tests build their expected lines
    // from the vk constants.
    void PreviewKey(unsigned key) override { Log("PreviewKey " + std::to_string(key)); }
    void ToggleFullScreenPanel() override { Log("ToggleFullScreenPanel"); }
    void HideFullScreenPanel() override { Log("HideFullScreenPanel"); }
    // Logs the enum's underlying value: Channel 0, Volume 1, Sound 2, All 3. So Osd 1 in an
    // expectation means the volume display.
    void ShowOsd(OsdType type) override { Log("Osd " + std::to_string(static_cast<int>(type))); }
    void CloseOsd() override { Log("CloseOsd"); }
    void RestartCaptureOutput() override { Log("RestartCaptureOutput"); }

private:
    // Takes the line by value and moves it into the vector, so a temporary built with + moves
    // straight in.
    void Log(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace tv::ui::testing
