// The framework's own filters and their class identifiers.
#pragma once

#include "platform/com/guid.h"

namespace platform::media {

class CMediaSystem;

inline constexpr CLSID CLSID_SmartTee{
    0xCC58E280, 0x8AA1, 0x11D1, {0xB3, 0xF1, 0x00, 0xAA, 0x00, 0x37, 0x61, 0xC5}};
inline constexpr CLSID CLSID_VideoRenderer{
    0x70E102B0, 0x5556, 0x11CE, {0x97, 0xC0, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
inline constexpr CLSID CLSID_AudioRenderer{
    0xE30629D1, 0x27E5, 0x11CE, {0x87, 0x5D, 0x00, 0x60, 0x8C, 0xB7, 0x80, 0x66}};
// Not built in: intelligent connect uses it when a component library provides it.
inline constexpr CLSID CLSID_ColorConverter{
    0x1643E180, 0x90F5, 0x11CE, {0x97, 0xD5, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

// The tee, the video and audio renderers, and the card maker's renderer and pause-video
// filter stand-ins.
void RegisterBuiltinFilters(CMediaSystem& system);

}  // namespace platform::media
