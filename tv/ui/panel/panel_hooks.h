// The control panel's calls into the parts of the TV program that own what its
// buttons start (recording, time shift, pictures, captions, the radio, the sibling
// programs, the setup dialog) and the state it asks of them. One named slot per
// operation; the main frame fills the slots of the parts it has. An empty slot does
// nothing: the button that would call it changes no mode and no latch, and an empty
// query answers "no" (or nothing to show).
#pragma once

#include <functional>
#include <string>

namespace tv::ui {

struct CPanelHooks {
    using Action = std::function<void()>;
    using Query = std::function<bool()>;

    // Recording (VCR mode).
    Action record;
    Action pause;
    Action stop;
    Action vcrConfiguration;           // modal; the panel then applies the chosen size
    std::function<int()> recordLimit;  // seconds the next recording may last
    // Time shift and interactive recording.
    Action timeShift;          // starts it; the owner then changes the panel to mode 6
    Action interactiveRecord;  // starts it; the owner then changes the panel to mode 4
    Action tsPlay, tsForwardSkip, tsSkipToEnd;
    Action irBackwardSkip, irForwardSkip, irFastBackward, irFastForward, irToStart, irToCurrent, irPause,
        irStop;
    // Pictures.
    Action sequenceCapture, freeze, snapshot;
    // Closed caption / teletext.
    Action closedCaption;      // starts or stops it; the owner latches id 23
    Action closedCaptionStop;  // stops it when it runs
    // FM radio.
    Action fmStart;  // creates the radio when absent and starts it
    Action fmStop;   // back to TV sound and picture
    Action fmScanStop;
    Action fmSetup, fmMemory, fmScan, fmLoop, fmTuneUp, fmTuneDown, fmPresetUp, fmPresetDown;
    std::function<void(int preset)> fmTunePreset;
    std::function<void(double mhz)> fmTuneFrequency;
    std::function<double()> fmFrequency;
    std::function<int()> fmPreset;
    std::function<std::string()> fmStationName;
    // Sibling programs.
    Action cdPlayer, filePlayer, soundRecorderRecord, soundRecorderPlay;
    // Other dialogs and windows.
    Action setup;      // channel setup dialog, modal
    Action preview16;  // 16-channel preview
    // State of the parts above.
    Query timeShiftAvailable;
    Query recording;
    Query recordPaused;
    Query fmScanning;
    Query recorderRunning;  // the sound recorder records FM started from the panel
    Query captionRunning;
    Query captionUnusable;
};

// Runs the slot when it is filled; true when it ran.
template <typename Slot, typename... Args>
bool RunHook(const Slot& slot, Args&&... args) {
    if (!slot) return false;
    slot(std::forward<Args>(args)...);
    return true;
}
// A query's answer; false for an empty slot.
inline bool Ask(const std::function<bool()>& query) {
    return query ? query() : false;
}

}  // namespace tv::ui
