/*
 * Computes the byte size of one uncompressed picture for the four video subtypes known here.
 */
#include "platform/media/base/media_types.h"

namespace platform::media {

uint32_t VideoFrameBytes(const GUID& subtype, int32_t width, int32_t height) {
    // Height may be negative (top-down rows) but not zero; both sides are capped at 8192.
    if (width <= 0 || height == 0 || width > 8192 || height > 8192 || height < -8192) return 0;
    const uint64_t w = static_cast<uint64_t>(width);
    const uint64_t h = static_cast<uint64_t>(height < 0 ? -height : height);
    uint64_t bytes = 0;
    if (subtype == MEDIASUBTYPE_RGB24) {
        // Width 641 gives 1923 bytes per row, padded to 1924.
        bytes = ((w * 3 + 3) & ~uint64_t{3}) * h;  // rows padded to 4 bytes
    } else if (subtype == MEDIASUBTYPE_RGB555) {
        bytes = ((w * 2 + 3) & ~uint64_t{3}) * h;
    } else if (subtype == MEDIASUBTYPE_YUY2) {
        if (w % 2 != 0) return 0;
        bytes = w * 2 * h;
    } else if (subtype == MEDIASUBTYPE_YV12) {
        if (w % 2 != 0 || h % 2 != 0) return 0;
        // 640 by 480 gives 460800 bytes; any unknown subtype leaves 0.
        bytes = w * h * 3 / 2;
    }
    return static_cast<uint32_t>(bytes);
}

}  // namespace platform::media
