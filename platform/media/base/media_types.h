// Media types exchanged by pins: major type, subtype and a typed format block.
// Sizes and counts in a format come from another filter and are checked by the receiver.
#pragma once

#include "platform/com/guid.h"

#include <cstdint>

namespace platform::media {

// Stream times in 100 ns units.
using REFERENCE_TIME = int64_t;
inline constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;

// Major types.
inline constexpr GUID MEDIATYPE_NULL{};
inline constexpr GUID MEDIATYPE_Video{
    0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIATYPE_Audio{
    0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIATYPE_VBI{
    0xF72A76E1, 0xEB0A, 0x11D0, {0xAC, 0xE4, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA}};

// Subtypes.
inline constexpr GUID MEDIASUBTYPE_NULL{};
inline constexpr GUID MEDIASUBTYPE_RGB555{
    0xE436EB7C, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr GUID MEDIASUBTYPE_RGB24{
    0xE436EB7D, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr GUID MEDIASUBTYPE_YUY2{
    0x32595559, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIASUBTYPE_YV12{
    0x32315659, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIASUBTYPE_PCM{
    0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIASUBTYPE_RAW8{
    0xCA20D9A0, 0x3E3E, 0x11D1, {0x9B, 0xF9, 0x00, 0xC0, 0x4F, 0xBB, 0xDE, 0xBF}};

// Format types.
inline constexpr GUID FORMAT_None{};
inline constexpr GUID FORMAT_VideoInfo{
    0x05589F80, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr GUID FORMAT_WaveFormatEx{
    0x05589F81, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr GUID FORMAT_VBI{
    0xF72A76E0, 0xEB0A, 0x11D0, {0xAC, 0xE4, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA}};

inline constexpr uint32_t BI_RGB = 0;  // uncompressed RGB
// Four-character codes as bitmap compression values.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// The bitmap header of a video format. A positive height of an RGB format means
// bottom-up rows, as bitmaps keep them.
struct BitmapInfoHeader {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t sizeImage = 0;

    friend bool operator==(const BitmapInfoHeader&, const BitmapInfoHeader&) = default;
};

struct VideoInfo {
    REFERENCE_TIME avgTimePerFrame = 0;  // 100 ns per frame
    BitmapInfoHeader bmiHeader;

    friend bool operator==(const VideoInfo&, const VideoInfo&) = default;
};

// One raw VBI field: lineCount lines of samplesPerLine 8-bit samples each.
struct VbiInfo {
    uint32_t startLine = 0;
    uint32_t lineCount = 0;
    uint32_t samplesPerLine = 0;
    uint32_t samplingFrequency = 0;  // Hz
    REFERENCE_TIME avgTimePerField = 0;

    friend bool operator==(const VbiInfo&, const VbiInfo&) = default;
};

struct WaveFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0;

    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

// A media type with its format block; formatType says which of the blocks is meant.
struct MediaType {
    GUID majortype = MEDIATYPE_NULL;
    GUID subtype = MEDIASUBTYPE_NULL;
    GUID formattype = FORMAT_None;
    bool fixedSizeSamples = true;
    uint32_t sampleSize = 0;  // bytes per sample when fixed
    VideoInfo video;
    VbiInfo vbi;
    WaveFormat wave;

    friend bool operator==(const MediaType&, const MediaType&) = default;
};

// Bytes of one picture of this video format (0 for an unknown subtype or bad size).
uint32_t VideoFrameBytes(const GUID& subtype, int32_t width, int32_t height);

}  // namespace platform::media
