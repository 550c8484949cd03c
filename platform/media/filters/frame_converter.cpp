/*
 * Converts one capture picture into a caller's buffer using libswscale. Convert first checks the
 * format, the source length and the destination stride and size. It then gets a context that is
 * reused while the size and both formats stay the same. It builds the plane pointers and strides,
 * using negative strides for bottom-up rows, and scales with point sampling at the same size. The
 * destructor frees the cached context.
 */
#include "platform/media/filters/frame_converter.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace platform::media {
namespace {

AVPixelFormat SourceFormat(const GUID& subtype) {
    // RGB24 maps to BGR24 because bitmap bytes are stored blue first. Any unknown subtype gives
    // AV_PIX_FMT_NONE, and Convert then refuses the picture.
    if (subtype == MEDIASUBTYPE_RGB555) return AV_PIX_FMT_RGB555LE;
    if (subtype == MEDIASUBTYPE_RGB24) return AV_PIX_FMT_BGR24;
    if (subtype == MEDIASUBTYPE_YUY2) return AV_PIX_FMT_YUYV422;
    if (subtype == MEDIASUBTYPE_YV12) return AV_PIX_FMT_YUV420P;
    return AV_PIX_FMT_NONE;
}

}  // namespace

CFrameConverter::~CFrameConverter() {
    sws_freeContext(m_context);
}

size_t CFrameConverter::TargetBytes(Target, int, int height, size_t stride) {
    // The target and width are ignored; the result is stride times height. For example, a stride
    // of 1920 and a height of 480 give 921600.
    return stride * static_cast<size_t>(height);
}

bool CFrameConverter::Convert(const MediaType& type, const uint8_t* src, size_t srcLength, Target target,
                              uint8_t* dst, size_t dstLength, size_t dstStride) {
    const int width = type.video.bmiHeader.width;
    const int rawHeight = type.video.bmiHeader.height;
    // A negative height marks top-down rows, so the row count is its absolute value; the raw value
    // still goes to VideoFrameBytes.
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const AVPixelFormat srcFormat = SourceFormat(type.subtype);
    const uint32_t needed = VideoFrameBytes(type.subtype, width, rawHeight);
    if (src == nullptr || dst == nullptr || srcFormat == AV_PIX_FMT_NONE || needed == 0 ||
        srcLength < needed) {
        return false;
    }
    // For example, a width of 640 needs at least 1920 bytes per row for 24-bit output and 2560 for
    // 32-bit output. The 1 << 20 cap keeps the stride within int range when it is negated below.
    const size_t minStride = static_cast<size_t>(width) * (target == Target::Bgr24BottomUp ? 3 : 4);
    if (dstStride < minStride || dstStride > (1u << 20) ||
        dstLength < dstStride * static_cast<size_t>(height)) {
        return false;
    }
    const AVPixelFormat dstFormat = target == Target::Bgr24BottomUp ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
    // sws_getCachedContext reuses the context when every parameter matches and rebuilds it
    // otherwise. Point sampling is enough because the size does not change.
    m_context = sws_getCachedContext(m_context, width, height, srcFormat, width, height, dstFormat, SWS_POINT,
                                     nullptr, nullptr, nullptr);
    if (m_context == nullptr) return false;

    const uint8_t* srcPlanes[4] = {};
    int srcStrides[4] = {};
    const bool rgb = type.subtype == MEDIASUBTYPE_RGB555 || type.subtype == MEDIASUBTYPE_RGB24;
    if (rgb) {
        // The row length is taken as the frame size divided by the row count, so rows are assumed
        // to be of equal, padded length.
        const int stride = static_cast<int>(needed / static_cast<uint32_t>(height));
        // Positive heights of RGB bitmaps are bottom-up: start at the last row.
        if (rawHeight > 0) {
            srcPlanes[0] = src + static_cast<size_t>(stride) * static_cast<size_t>(height - 1);
            srcStrides[0] = -stride;
        } else {
            srcPlanes[0] = src;
            srcStrides[0] = stride;
        }
    } else if (type.subtype == MEDIASUBTYPE_YUY2) {
        srcPlanes[0] = src;
        srcStrides[0] = width * 2;
    } else {  // YV12: Y, then V, then U
        const size_t luma = static_cast<size_t>(width) * static_cast<size_t>(height);
        srcPlanes[0] = src;
        // YV12 stores V before U, while libswscale's YUV420P wants U in plane 1 and V in plane 2.
        // For example, at 640 x 480 the luma plane is 307200 bytes, V starts at 307200 and U at
        // 384000.
        srcPlanes[2] = src + luma;
        srcPlanes[1] = src + luma + luma / 4;
        srcStrides[0] = width;
        srcStrides[1] = srcStrides[2] = width / 2;
    }
    uint8_t* dstPlanes[4] = {};
    int dstStrides[4] = {};
    if (target == Target::Bgr24BottomUp) {
        // Writing starts at the last row with a negative stride, so the picture lands bottom-up in
        // memory.
        dstPlanes[0] = dst + dstStride * static_cast<size_t>(height - 1);
        dstStrides[0] = -static_cast<int>(dstStride);
    } else {
        dstPlanes[0] = dst;
        dstStrides[0] = static_cast<int>(dstStride);
    }
    // Succeeds only when libswscale reports that every row was written.
    return sws_scale(m_context, srcPlanes, srcStrides, 0, height, dstPlanes, dstStrides) == height;
}

}  // namespace platform::media
