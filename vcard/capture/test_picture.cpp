/*
 * Paints the virtual card's test pictures straight into an RGB555, RGB24, YUY2 or YV12 frame. The
 * eight bar colours are converted to YUV once per picture and adjusted by the colour controls. A
 * Painter then gives each pixel's colour for the chosen source. Each format's loop packs those
 * colours into its own layout. Rows the Painter reports as equal to the row above are copied
 * rather than repainted.
 */
#include "vcard/capture/test_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zem::vcard {
namespace {

using namespace platform::media;

// One colour in studio-range YUV, with Y nominally 16 to 235 and chroma centred on 128.
struct Yuv {
    int y, u, v;
};

// Eight RGB triples whose channels are each either 235 or 16, in the order the station bars use.
constexpr std::array<std::array<int, 3>, 8> kBars{{{235, 235, 235},
                                                   {235, 235, 16},
                                                   {16, 235, 235},
                                                   {16, 235, 16},
                                                   {235, 16, 235},
                                                   {235, 16, 16},
                                                   {16, 16, 235},
                                                   {16, 16, 16}}};

int Clamp(int v) {
    return std::clamp(v, 0, 255);
}

Yuv ToYuv(int r, int g, int b) {
    // Example: grey (235, 235, 235) gives Y = (220 * 235 + 128) / 256 + 16 = 218, and both chroma
    // sums are zero, giving 128.
    return {Clamp((66 * r + 129 * g + 25 * b + 128) / 256 + 16),
            Clamp((-38 * r - 74 * g + 112 * b + 128) / 256 + 128),
            Clamp((112 * r - 94 * g - 18 * b + 128) / 256 + 128)};
}

void ToRgb(Yuv c, int& r, int& g, int& b) {
    const int y = c.y - 16;
    const int u = c.u - 128;
    const int v = c.v - 128;
    // Inverse of ToYuv in integers. Y 218 gives (298 * 202 + 128) >> 8 = 235, so the greys come
    // back unchanged.
    r = Clamp((298 * y + 409 * v + 128) >> 8);
    g = Clamp((298 * y - 100 * u - 208 * v + 128) >> 8);
    b = Clamp((298 * y + 516 * u + 128) >> 8);
}

Yuv Adjust(Yuv c, const ColorControls& k) {
    // Brightness moves Y by up to about 128 either way. For example, 1200 gives (1200 - 5000) *
    // 128 / 5000 = -97.
    const int brightness = static_cast<int>((k.brightness - 5000) * 128 / 5000);
    const int contrast = static_cast<int>(k.contrast);
    const int saturation = static_cast<int>(k.saturation);
    // Contrast and saturation scale the distance from black and from neutral, with 5000 as unity;
    // 10000 doubles it.
    int y = (c.y - 16) * contrast / 5000 + 16 + brightness;
    int u = (c.u - 128) * saturation / 5000;
    int v = (c.v - 128) * saturation / 5000;
    if (k.hue != 5000) {  // a quarter turn of the colour plane per 5000 steps, approximated
        const int t = static_cast<int>((k.hue - 5000) * 256 / 5000);
        // An integer blend rather than a true rotation. At hue 0, t = -256, so nu = v and nv = -u,
        // which is exactly a quarter turn.
        const int nu = (u * (256 - std::abs(t)) - v * t) / 256;
        const int nv = (v * (256 - std::abs(t)) + u * t) / 256;
        u = nu;
        v = nv;
    }
    return {Clamp(y), Clamp(u + 128), Clamp(v + 128)};
}

// The colour of pixel (x, y) of the picture.
struct Painter {
    PictureSource source;
    uint32_t seed;
    uint64_t frame;
    int width;
    int height;
    std::array<Yuv, 8> bars;
    uint32_t noise;

    // Rows with the same key are identical (snow: every row differs).
    int RowKey(int y) const {
        switch (source) {
            case PictureSource::Station:
            case PictureSource::Composite:
                return 0;
            case PictureSource::SVideo:
                return y / 16;
            case PictureSource::Snow:
                break;
        }
        return y;
    }
    // Row 0 is always painted, since there is nothing above it to copy.
    bool SameAsRowAbove(int y) const { return y > 0 && RowKey(y) == RowKey(y - 1); }

    Yuv At(int x, int y) {
        switch (source) {
            case PictureSource::Station: {
                // The bars scroll 4 pixels per frame. Example: width 320, frame 10 gives shift 40,
                // so x = 0 falls in bar 1, and seed 3 turns it into bar 4.
                const int shift = static_cast<int>((frame * 4) % static_cast<uint64_t>(width));
                const int bar = (((x + shift) % width) * 8 / width + static_cast<int>(seed % 8)) % 8;
                return bars[static_cast<size_t>(bar)];
            }
            case PictureSource::Composite:
                // A grey ramp from Y 16 at the left edge to just under 235 at the right edge.
                return Yuv{16 + x * 219 / width, 128, 128};
            case PictureSource::SVideo:
                // 16-pixel squares alternate between the first and last bar colours.
                return (((x / 16) + (y / 16)) % 2) != 0 ? bars[0] : bars[7];
            case PictureSource::Snow:
                // Linear congruential step; noise changes on every call, so pixel order matters
                // and the calls are made left to right and top to bottom.
                noise = noise * 1664525u + 1013904223u;
                // The top byte reduced mod 220 keeps Y within 16 to 235.
                return {static_cast<int>(16 + (noise >> 24) % 220), 128, 128};
        }
        return {};
    }
};

}  // namespace

bool DrawTestPicture(const MediaType& type, PictureSource source, uint32_t stationSeed, uint64_t frame,
                     const ColorControls& controls, uint8_t* out, size_t size) {
    const int width = type.video.bmiHeader.width;
    const int rawHeight = type.video.bmiHeader.height;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const uint32_t bytes = VideoFrameBytes(type.subtype, width, rawHeight);
    // Fails on a null buffer, a type with no frame size, or a buffer shorter than one frame;
    // otherwise the whole frame is written.
    if (out == nullptr || bytes == 0 || size < bytes) return false;
    Painter painter{
        source, stationSeed, frame, width, height, {}, static_cast<uint32_t>(frame * 2654435761u)};
    for (size_t i = 0; i < kBars.size(); ++i)
        painter.bars[i] = Adjust(ToYuv(kBars[i][0], kBars[i][1], kBars[i][2]), controls);

    if (type.subtype == MEDIASUBTYPE_YUY2) {
        const size_t stride = static_cast<size_t>(width) * 2;
        for (int y = 0; y < height; ++y) {
            uint8_t* row = out + static_cast<size_t>(y) * stride;
            if (painter.SameAsRowAbove(y)) {
                // The row above was written just before, one stride back in this top-down layout.
                std::memcpy(row, row - stride, stride);
                continue;
            }
            for (int x = 0; x < width; x += 2) {
                const Yuv a = painter.At(x, y);
                const Yuv b = painter.At(x + 1, y);
                row[x * 2] = static_cast<uint8_t>(a.y);
                row[x * 2 + 1] = static_cast<uint8_t>(a.u);
                row[x * 2 + 2] = static_cast<uint8_t>(b.y);
                // Each pair carries the first pixel's chroma; the second pixel's chroma is
                // dropped.
                row[x * 2 + 3] = static_cast<uint8_t>(a.v);
            }
        }
        return true;
    }
    if (type.subtype == MEDIASUBTYPE_YV12) {
        const size_t luma = static_cast<size_t>(width) * static_cast<size_t>(height);
        uint8_t* vPlane = out + luma;
        // V comes first, then U, each a quarter of the luma size.
        uint8_t* uPlane = vPlane + luma / 4;
        const size_t w = static_cast<size_t>(width);
        for (int y = 0; y < height; ++y) {
            uint8_t* lumaRow = out + static_cast<size_t>(y) * w;
            if (painter.SameAsRowAbove(y)) {
                std::memcpy(lumaRow, lumaRow - w, w);
                // Chroma has one row per two picture rows, so only even rows copy the previous
                // chroma row. Odd rows share the chroma row written by the even row before them.
                if ((y % 2) == 0) {
                    const size_t at = static_cast<size_t>(y / 2) * (w / 2);
                    std::memcpy(uPlane + at, uPlane + at - w / 2, w / 2);
                    std::memcpy(vPlane + at, vPlane + at - w / 2, w / 2);
                }
                continue;
            }
            for (int x = 0; x < width; ++x) {
                const Yuv c = painter.At(x, y);
                out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    static_cast<uint8_t>(c.y);
                // The chroma sample is taken from the top-left pixel of each 2 x 2 block.
                if ((x % 2) == 0 && (y % 2) == 0) {
                    const size_t at = static_cast<size_t>(y / 2) * static_cast<size_t>(width / 2) +
                                      static_cast<size_t>(x / 2);
                    uPlane[at] = static_cast<uint8_t>(c.u);
                    vPlane[at] = static_cast<uint8_t>(c.v);
                }
            }
        }
        return true;
    }
    // RGB: bottom-up rows for a positive height.
    const size_t stride = bytes / static_cast<uint32_t>(height);
    const bool rgb24 = type.subtype == MEDIASUBTYPE_RGB24;
    const uint8_t* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        // With a positive height, picture row 0 is the last row in memory.
        const int stored = rawHeight > 0 ? height - 1 - y : y;
        uint8_t* row = out + static_cast<size_t>(stored) * stride;
        // In bottom-up storage the row above is not one stride before, so the last written row is
        // tracked in previous.
        if (previous != nullptr && painter.SameAsRowAbove(y)) {
            std::memcpy(row, previous, stride);
            previous = row;
            continue;
        }
        previous = row;
        for (int x = 0; x < width; ++x) {
            int r = 0;
            int g = 0;
            int b = 0;
            ToRgb(painter.At(x, y), r, g, b);
            if (rgb24) {
                // RGB24 is stored blue, green, red.
                row[x * 3] = static_cast<uint8_t>(b);
                row[x * 3 + 1] = static_cast<uint8_t>(g);
                row[x * 3 + 2] = static_cast<uint8_t>(r);
            } else {
                // Each channel keeps its top 5 bits, red at bits 10 to 14; for example, 255
                // becomes 31, giving 0x7FFF for white.
                const uint16_t p = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                row[x * 2] = static_cast<uint8_t>(p & 0xFF);
                row[x * 2 + 1] = static_cast<uint8_t>(p >> 8);
            }
        }
    }
    return true;
}

}  // namespace zem::vcard
