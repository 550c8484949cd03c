// Converts pictures of the capture formats (RGB555, RGB24 bottom-up; YUY2, YV12) into
// 24-bit bottom-up bitmap rows or 32-bit top-down rows for display. The conversion
// context is cached, so converting frames of an unchanged format allocates nothing.
#pragma once

#include "platform/media/base/media_types.h"

#include <cstddef>
#include <cstdint>

struct SwsContext;

namespace platform::media {

// Bytes per row of a 24-bit bitmap (rows padded to 4 bytes).
constexpr size_t Bitmap24Stride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
}

class CFrameConverter {
public:
    enum class Target { Bgr24BottomUp, Bgrx32TopDown };

    CFrameConverter() = default;
    CFrameConverter(const CFrameConverter&) = delete;
    CFrameConverter& operator=(const CFrameConverter&) = delete;
    ~CFrameConverter();

    // Converts one picture of type (which must describe exactly srcLength bytes or less)
    // into dst of dstLength bytes at width x height of the type. False for an unknown
    // format, a short source or a destination too small.
    bool Convert(const MediaType& type, const uint8_t* src, size_t srcLength, Target target, uint8_t* dst,
                 size_t dstLength, size_t dstStride);

    // Bytes the target needs for a picture of that size.
    static size_t TargetBytes(Target target, int width, int height, size_t stride);

private:
    SwsContext* m_context = nullptr;
};

}  // namespace platform::media
