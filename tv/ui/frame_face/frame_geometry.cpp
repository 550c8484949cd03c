#include "tv/ui/frame_face/frame_geometry.h"

namespace tv::ui {
namespace {

// Remainder in 0..3 for negative values too, so positions left of or above the screen
// land on the same grid as the others.
int Mod4(int v) {
    const int r = v % 4;
    return r < 0 ? r + 4 : r;
}

// Moves v to the nearest value that is `target` modulo 4 (a tie moves up).
int ToGrid(int v, int target) {
    const int delta = Mod4(target - v);  // 0..3 upwards
    return delta <= 2 ? v + delta : v + delta - 4;
}

}  // namespace

Rect VideoArea(Size client, bool framed) {
    if (!framed) return Rect{0, 0, client.width, client.height};
    return Rect{kFrameBarLeft, kFrameBarTop, client.width - kFrameBarRight, client.height - kFrameBarBottom};
}

Point AlignWindowPosition(Point position, bool framed, int panelMode) {
    if (panelMode != kPanelModeInteractiveReview && panelMode != kPanelModeTimeShift) return position;
    // Framed, the video sits at (22, 30), both 2 modulo 4, so the window goes to 2 modulo 4.
    const int target = framed ? 2 : 0;
    return Point{ToGrid(position.x, target), ToGrid(position.y, target)};
}

std::optional<Size> AlignClientSize(Size client, bool framed) {
    // Framed the frame adds 45 x 62, so the video is a multiple of 4 when the width is
    // 1 and the height 2 modulo 4.
    const Size aligned{ToGrid(client.width, framed ? 1 : 0), ToGrid(client.height, framed ? 2 : 0)};
    if (aligned.width < kMinClientWidth || aligned.height < kMinClientHeight) return std::nullopt;
    return aligned;
}

}  // namespace tv::ui
