// Sizes of the main window: the video buffer sizes per TV standard, the size-index
// cycle, the frame's margins, the start position check and the window size limits.
#pragma once

#include "tv/ui/frame_face/frame_geometry.h"

namespace zem::tv {

// One point, size and set of frame margins for the program's window and its face.
using ::tv::ui::Point;
using ::tv::ui::Size;
using ::tv::ui::kFrameExtraHeight;  // framed: client height = video + 62
using ::tv::ui::kFrameExtraWidth;   // framed: client width = video + 45

inline constexpr int kBufferSizeCount = 6;
inline constexpr int kNextBufferIndex = 9;  // "the next size" in the size cycle
inline constexpr int kColorFormatOverlay = 2;

// Codes 1, 2, 3 and 7 (NTSC, NTSCJ, PALM, PALN) are the 525-line group.
bool Is525LineStandard(int standard);
// The buffer size of a size index (clamped to 0-5) under a standard.
Size VideoBufferSize(int standard, int index);
// Index 9 of the size command: framed 1 -> 2 -> 4 -> 5 -> 1 (3 is skipped, and 0 or
// 3 continue with the next of the cycle); frameless 0 to 5 and round to 0.
int NextBufferIndex(int index, bool framed);

// The saved client position, or (0, 0) when it would put the window off the screen:
// left or top at or beyond the screen's size (saved on a larger screen), or the window
// wholly left of or above the screen.
Point StartPosition(Point saved, Size client, Size screen);
// After a size change: a left edge less than -80 moves to 0, a negative top to 0.
Point KeepOnScreen(Point position);

// Panel modes as the control panel numbers them.
inline constexpr int kPanelTvTuner = 0;
inline constexpr int kPanelTvExternal = 1;
inline constexpr int kPanelVcrTuner = 2;
inline constexpr int kPanelVcrExternal = 3;
inline constexpr int kPanelIRecordReview = 4;
inline constexpr int kPanelFm = 5;
inline constexpr int kPanelTimeShift = 6;

struct SizeLimits {
    Size minimum;
    Size maximum;  // 0 x 0: no maximum of the program's own
};

struct SizeLimitInput {
    int panelMode = kPanelTvTuner;
    int colorFormat = kColorFormatOverlay;
    bool framed = true;
    bool panelExists = true;
    int standard = 1;
    Size client;
    Size buffer;
    Size screen;
};

// Client size limits of the main window by panel mode, colour format and frame.
SizeLimits ComputeSizeLimits(const SizeLimitInput& in);

}  // namespace zem::tv
