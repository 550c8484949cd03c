// The string-table texts of the panel's sound display.
#pragma once

#include <string>

namespace zem {

inline constexpr unsigned IDS_MUTE = 57366;
inline constexpr unsigned IDS_MONO = 57431;
inline constexpr unsigned IDS_STEREO = 57432;
inline constexpr unsigned IDS_STEREO_DBX = 57433;
inline constexpr unsigned IDS_SAP = 57434;
inline constexpr unsigned IDS_DUALA = 57435;
inline constexpr unsigned IDS_DUALB = 57436;
inline constexpr unsigned IDS_FMMONO = 57437;
inline constexpr unsigned IDS_MAIN = 57438;
inline constexpr unsigned IDS_TVAUDIO = 57439;
inline constexpr unsigned IDS_EXT = 57440;
inline constexpr unsigned IDS_SVIDEO = 57441;
inline constexpr unsigned IDS_SUB = 62038;

// The text id for a shown-mode code; "Mute" while muted. Code 0 reads "MONO" with
// a stereo decoder and "TVAUDIO" without; unknown codes read as code 0.
unsigned SoundModeTextId(int shownCode, int soundType, bool muted);
std::string SoundModeText(int shownCode, int soundType, bool muted);

// The text shown instead of a channel for an external video input (1 composite,
// 2 S-Video); 0 for the tuner.
unsigned ExternalInputTextId(int videoSource);

}  // namespace zem
