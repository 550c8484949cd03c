/*
 * Pure functions for the main window's geometry: buffer sizes per standard and size index, the
 * size-index cycle, the start position checks and the client size limits. ComputeSizeLimits reads
 * the buffer table through VideoBufferSize to find the framed maximum.
 */
#include "tv/app/frame_geometry.h"

#include <algorithm>

namespace zem::tv {
namespace {

// Both tables are indexed by size index 0 to 5; Is525LineStandard picks the table.
constexpr Size k525Line[kBufferSizeCount] = {{160, 120}, {240, 180}, {320, 240},
                                             {352, 240}, {640, 480}, {720, 480}};
constexpr Size k625Line[kBufferSizeCount] = {{176, 144}, {240, 176}, {352, 288},
                                             {384, 288}, {704, 576}, {720, 576}};

}  // namespace

bool Is525LineStandard(int standard) {
    return standard == 1 || standard == 2 || standard == 3 || standard == 7;
}

Size VideoBufferSize(int standard, int index) {
    // For example, index 9 becomes 5 and index -1 becomes 0.
    const int i = std::clamp(index, 0, kBufferSizeCount - 1);
    return Is525LineStandard(standard) ? k525Line[i] : k625Line[i];
}

int NextBufferIndex(int index, bool framed) {
    // Frameless: 5 wraps to 0, and negative or out-of-range indexes also go to 0.
    if (!framed) return index >= 0 && index < kBufferSizeCount - 1 ? index + 1 : 0;
    switch (index) {
        case 1:
            return 2;
        case 2:
        case 3:
            return 4;
        case 4:
            return 5;
        default:
            return 1;  // 5 wraps; 0 and out-of-range values enter the cycle
    }
}

Point StartPosition(Point saved, Size client, Size screen) {
    // For example, a saved x of 1900 on a screen 1280 wide gives (0, 0). An x of -300 with a
    // client 320 wide is kept, since 20 pixels stay on the screen.
    const bool offScreen = saved.x >= screen.width || saved.y >= screen.height ||
                           saved.x + client.width <= 0 || saved.y + client.height <= 0;
    return offScreen ? Point{0, 0} : saved;
}

Point KeepOnScreen(Point position) {
    if (position.x < -80) position.x = 0;
    if (position.y < 0) position.y = 0;
    return position;
}

SizeLimits ComputeSizeLimits(const SizeLimitInput& in) {
    const int mode = in.panelMode;
    // These modes fix the client at the buffer size: the minimum and maximum are the same.
    if (mode == kPanelVcrTuner || mode == kPanelVcrExternal || mode == kPanelIRecordReview)
        return {in.buffer, in.buffer};
    const bool tvGroup = mode == kPanelTvTuner || mode == kPanelTvExternal;
    // Time shift, and TV modes not using overlay, fix the client at its current size.
    if (mode == kPanelTimeShift || (tvGroup && in.colorFormat != kColorFormatOverlay))
        return {in.client, in.client};
    SizeLimits limits;
    limits.minimum = in.framed ? Size{277, 208} : Size{160, 120};
    if (in.framed) {
        // A maximum is set only when the framed index-2 size does not fit the screen; otherwise it
        // stays 0 x 0. For example, 525-line index 2 gives 320 + 45 by 240 + 62, which is 365 x
        // 302.
        const Size index2 = VideoBufferSize(in.standard, 2);
        const Size framedIndex2{index2.width + kFrameExtraWidth, index2.height + kFrameExtraHeight};
        if (framedIndex2.width > in.screen.width || framedIndex2.height > in.screen.height)
            limits.maximum = framedIndex2;
    }
    // Without a panel, a client larger than the screen raises the maximum to at least the client
    // size, so the window is not shrunk below it.
    if (!in.panelExists && (in.client.width > in.screen.width || in.client.height > in.screen.height)) {
        limits.maximum.width = std::max(limits.maximum.width, in.client.width);
        limits.maximum.height = std::max(limits.maximum.height, in.client.height);
    }
    return limits;
}

}  // namespace zem::tv
