// The control panel's fixed geometry: its modes, the button ids with their
// rectangles per mode and face layout, the display rectangles, the three face
// regions and the tool-tip texts (string-table ids).
#pragma once

#include "tv/ui/toolkit/face_region.h"
#include "tv/ui/toolkit/rect.h"

#include <cstddef>
#include <vector>

namespace tv::ui {

// Panel modes: which right face is shown.
enum PanelMode : int {
    kModeTvTuner = 0,
    kModeTvExternal = 1,
    kModeVcrTuner = 2,
    kModeVcrExternal = 3,
    kModeReview = 4,  // interactive-record review
    kModeFm = 5,
    kModeTimeShift = 6,
};
inline constexpr int kModeCount = 7;

inline bool IsTvGroup(int mode) {
    return mode == kModeTvTuner || mode == kModeTvExternal;
}
inline bool IsVcrGroup(int mode) {
    return mode == kModeVcrTuner || mode == kModeVcrExternal;
}

// Button ids.
enum PanelButton : unsigned {
    kBtnTvMode = 1,
    kBtnFmMode = 2,
    kBtnCdPlayer = 3,
    kBtnVcrMode = 4,
    kBtnTurnOff = 5,
    kBtnMinimize = 6,
    kBtnAbout = 7,
    kBtnHelp = 8,
    kBtnMute = 9,
    kBtnVolumeDown = 11,
    kBtnVolumeUp = 12,
    kBtnResize = 13,
    kBtnSetup = 14,
    kBtnAudioSwitch = 15,
    kBtnComposite = 16,
    kBtnTvInput = 17,
    kBtnSVideo = 18,
    kBtnFullScreen = 19,
    kBtnTimeShift = 20,
    kBtnPreview16 = 21,
    kBtnSequenceCapture = 22,
    kBtnCaption = 23,
    kBtnAlwaysOnTop = 24,
    kBtnLoop = 25,
    kBtnNumbers = 26,
    kBtnChannelUp = 27,
    kBtnChannelDown = 28,
    kBtnTsPlay = 29,
    kBtnTsForwardSkip = 30,
    kBtnTsSkipToEnd = 31,
    kBtnVcrResize = 32,
    kBtnVcrSetup = 33,
    kBtnVcrPlay = 34,
    kBtnRecord = 35,
    kBtnInteractiveRecord = 36,
    kBtnPause = 37,
    kBtnStop = 38,
    kBtnIrBackwardSkip = 39,
    kBtnIrForwardSkip = 40,
    kBtnIrFastBackward = 41,
    kBtnIrFastForward = 42,
    kBtnIrToStart = 43,
    kBtnIrToCurrent = 44,
    kBtnIrPause = 45,
    kBtnIrStop = 46,
    kBtnIrThumb = 47,
    kBtnFmSetup = 48,
    kBtnFmMemory = 49,
    kBtnFmScan = 50,
    kBtnFmLoop = 51,
    kBtnFmTuneDown = 52,
    kBtnFmTuneUp = 53,
    kBtnFmSetFrequency = 54,
    kBtnFmPresetUp = 55,
    kBtnFmPresetDown = 56,
    kBtnFmRecord = 57,
    kBtnFmPlay = 58,
    kBtnTvDigitFirst = 100,  // digits 1..9, then 0
    kBtnTvDigitLast = 109,
    kBtnFmDigitFirst = 110,
    kBtnFmDigitLast = 119,
};

// The 78 ids of the button table: 1 to 58 and 100 to 119.
std::vector<unsigned> PanelButtonIds();
// The digit a strip button types (ids 100-109 and 110-119: 1..9, then 0); -1 otherwise.
int DigitOfButton(unsigned id);

// Where id sits in mode m; empty when the mode has no such button. fmLayout is the
// left face with the FM Mode button. Digit buttons are placed by the strip.
Rect ButtonRect(unsigned id, int mode, bool fmLayout);
// The strip button of digit index i (0..9, left to right) at the strip's row.
Rect DigitRect(int index);

// The ids mode m places on the right face, in table order.
const std::vector<unsigned>& ModeButtons(int mode);
// The ids placed on the left face in every mode (2 only with the FM layout).
const std::vector<unsigned>& LeftButtons();

// Display rectangles 0 to 12.
inline constexpr int kDisplayRectCount = 13;
Rect DisplayRect(int n);
// "Refresh part n" (0..8) names these display rectangles.
inline constexpr int kRefreshParts[] = {1, 3, 2, 4, 11, 5, 6, 7, 0};

// Tool-tip text ids (string table).
unsigned ButtonTipId(unsigned id, int mode);
enum PanelText : unsigned {
    IDS_TIP_DISPLAY_INFORMATION = 58060,
    IDS_TIP_CHANNEL_NAME = 58061,
    IDS_TIP_CHANNEL_NUMBER = 58062,
    IDS_TIP_CHANNEL_FREQUENCY_NUMBER = 58063,
    IDS_TIP_CHANNEL_SELECTION = 58064,
    IDS_TIP_RECORDING_TIME = 58065,
    IDS_TIP_REMAIN_TIME = 58066,
    IDS_TIP_PLAYING_TIME = 58067,
    IDS_TIP_VOLUME = 58068,
    IDS_TIP_REVIEW_SCROLL_BAR = 58069,
    IDS_NO_FM_FUNCTION = 58070,
    IDS_FM_CHANNEL_LABEL = 58071,
    IDS_RECORD_PAUSED = 58072,
    IDS_TIME_SHIFT_RUNNING = 61944,
};

// Panel sizes.
inline constexpr int kPanelWidth = 480;
inline constexpr int kPanelHeight = 93;
inline constexpr int kPanelStripHeight = 130;
inline constexpr int kTimeShiftWidth = 349;
inline constexpr int kLeftFaceWidth = 257;
inline constexpr int kRightFaceWidth = 223;
inline constexpr int kTimeShiftFaceWidth = 92;
inline constexpr int kStripTop = 93;

// The face regions, in hit order: left face, right face (mode 0's images), strip.
inline constexpr std::size_t kLeftRegion = 0, kRightRegion = 1, kStripRegion = 2;
FaceRegion LeftRegion(bool fmLayout);
FaceRegion RightRegion(int mode);
FaceRegion StripRegion(int mode);

}  // namespace tv::ui
