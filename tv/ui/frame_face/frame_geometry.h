// Geometry of the TV window's skinned frame: a 30-pixel top bar, a 32-pixel bottom
// bar and 22- and 23-pixel side bars around the video, and the alignment that keeps
// the video on a 4-pixel screen grid.
#pragma once

#include "tv/ui/toolkit/rect.h"

#include <optional>

namespace tv::ui {

inline constexpr int kFrameBarLeft = 22;
inline constexpr int kFrameBarTop = 30;
inline constexpr int kFrameBarRight = 23;
inline constexpr int kFrameBarBottom = 32;
inline constexpr int kFrameExtraWidth = kFrameBarLeft + kFrameBarRight;   // 45
inline constexpr int kFrameExtraHeight = kFrameBarTop + kFrameBarBottom;  // 62

// Smallest client size the window accepts after alignment.
inline constexpr int kMinClientWidth = 160;
inline constexpr int kMinClientHeight = 120;

// Panel modes in which the video is kept on the 4-pixel grid while the window moves.
inline constexpr int kPanelModeInteractiveReview = 4;
inline constexpr int kPanelModeTimeShift = 6;

// The video area of a W x H client: (22, 30) to (W - 23, H - 32) framed, the whole
// client area frameless.
Rect VideoArea(Size client, bool framed);

// The client size for a video of the given size.
inline Size ClientSizeForVideo(Size video, bool framed) {
    return framed ? Size{video.width + kFrameExtraWidth, video.height + kFrameExtraHeight} : video;
}

// The corrected window position (screen position of the client area) after a move.
// In panel modes 4 and 6 the video's top-left corner is moved to the nearest multiple
// of 4 (framed: the window to 2 modulo 4, as the frame adds 22 and 30); in every other
// mode the position is returned unchanged. Negative positions follow the same grid.
Point AlignWindowPosition(Point position, bool framed, int panelMode);

// The corrected client size after a size change, so that the video area's width and
// height are multiples of 4 (framed: width 1 and height 2 modulo 4); nullopt when the
// corrected size is below 160 x 120.
std::optional<Size> AlignClientSize(Size client, bool framed);

}  // namespace tv::ui
