// The virtual key codes the TV program's key handler works on: the keyboard's codes
// as the suite's programs name them, whatever window system delivered the key.
#pragma once

namespace tv::ui::vk {

inline constexpr unsigned kReturn = 0x0D;
inline constexpr unsigned kEscape = 0x1B;
inline constexpr unsigned kLeft = 0x25;
inline constexpr unsigned kUp = 0x26;
inline constexpr unsigned kRight = 0x27;
inline constexpr unsigned kDown = 0x28;
inline constexpr unsigned k0 = 0x30;  // '0' to '9' are 0x30 to 0x39
inline constexpr unsigned kA = 0x41;  // 'A' to 'Z' are 0x41 to 0x5A
inline constexpr unsigned kD = 0x44;
inline constexpr unsigned kF = 0x46;
inline constexpr unsigned kM = 0x4D;
inline constexpr unsigned kS = 0x53;
inline constexpr unsigned kV = 0x56;
inline constexpr unsigned kNumpad0 = 0x60;  // numeric pad 0 to 9 are 0x60 to 0x69
inline constexpr unsigned kF1 = 0x70;       // F1 to F24 are 0x70 to 0x87
inline constexpr unsigned kF2 = 0x71;
inline constexpr unsigned kF5 = 0x74;
inline constexpr unsigned kF6 = 0x75;

// The digit 0-9 of a digit key (main block or numeric pad), else -1.
constexpr int DigitOf(unsigned key) {
    if (key >= k0 && key <= k0 + 9) return static_cast<int>(key - k0);
    if (key >= kNumpad0 && key <= kNumpad0 + 9) return static_cast<int>(key - kNumpad0);
    return -1;
}

}  // namespace tv::ui::vk
