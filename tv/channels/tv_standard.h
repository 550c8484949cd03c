// TV standard codes and the names stored for them in the settings file.
#pragma once

#include <string_view>

namespace zem {

inline constexpr int kStandardNtsc = 1;
inline constexpr int kStandardPalDk = 6;
inline constexpr int kStandardSecamDk = 8;

// The code for a stored standard name, 0 when none matches. Each name is compared
// over its own number of characters, in table order, so "SECAMDK" is found before
// "SECAM" and "PALMX" still reads as "PALM".
int StandardCodeFromName(std::string_view name);

// The settings key that holds the standard of a video source (0 tuner,
// 1 composite, 2 S-Video); nullptr for any other source.
const char* StandardKeyForVideoSource(int videoSource);

}  // namespace zem
