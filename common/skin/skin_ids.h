// Bitmap ids of the TV program's skinned surfaces and their fixed sizes. A skin
// holds images under these ids; each must have the size given here.
#pragma once

#include <array>

namespace zem::skin {

struct BitmapInfo {
    unsigned id;
    int width;
    int height;
    bool skinnable;  // false: always the program's own image, whatever the skin
};

// Main window frame.
inline constexpr unsigned kFrameTop = 152;      // 528 x 30
inline constexpr unsigned kFrameBottom = 151;   // 528 x 32
inline constexpr unsigned kFrameSides = 321;    // 45 x 362: left 22 columns, right 23
inline constexpr unsigned kFrameHover = 306;    // 528 x 62: top bar over bottom bar, hover/lit
inline constexpr unsigned kFramePressed = 305;  // 528 x 62: pressed looks

// Control panel: left face (with / without the FM-mode button).
inline constexpr unsigned kLeftFmNormal = 267, kLeftFmFocus = 266, kLeftFmPressed = 265;
inline constexpr unsigned kLeftNoFmNormal = 291, kLeftNoFmFocus = 292, kLeftNoFmPressed = 293;
// Right face per panel mode 0..6: normal / focus / pressed.
struct FaceTriple {
    unsigned normal;
    unsigned focus;
    unsigned pressed;
};
inline constexpr std::array<FaceTriple, 7> kRightFace = {{
    {277, 276, 275},
    {285, 279, 278},
    {262, 280, 284},
    {283, 282, 281},
    {294, 295, 296},
    {271, 270, 269},
    {274, 273, 272},
}};
inline constexpr FaceTriple kLeftFm = {kLeftFmNormal, kLeftFmFocus, kLeftFmPressed};
inline constexpr FaceTriple kLeftNoFm = {kLeftNoFmNormal, kLeftNoFmFocus, kLeftNoFmPressed};
inline constexpr FaceTriple kNumberStrip = {264, 263, 286};
// Panel extras (never from a skin).
inline constexpr unsigned kVolumeFill = 297, kVolumeBack = 298, kTimeShiftMark = 303, kRecordMark = 318;
inline constexpr unsigned kReviewProgress = 316, kReviewThumb = 315, kReviewThumbFocus = 319,
                          kReviewLabel = 130;
// The control panel window's icon.
inline constexpr unsigned kPanelIcon = 157;

// Full-screen panel.
inline constexpr FaceTriple kFullScreenPanel = {227, 228, 229};

// Splash animation frames (the program's own artwork).
inline constexpr unsigned kSplashFirst = 600;
inline constexpr int kSplashFrames = 8;

inline constexpr auto kTvBitmaps = std::to_array<BitmapInfo>({
    {152, 528, 30, true},   {151, 528, 32, true},   {321, 45, 362, true},   {306, 528, 62, true},
    {305, 528, 62, true},   {267, 257, 93, true},   {266, 257, 93, true},   {265, 257, 93, true},
    {291, 257, 93, true},   {292, 257, 93, true},   {293, 257, 93, true},   {277, 223, 93, true},
    {276, 223, 93, false},  {275, 223, 93, false},  {285, 223, 93, true},   {279, 223, 93, false},
    {278, 223, 93, false},  {262, 223, 93, true},   {280, 223, 93, false},  {284, 223, 93, false},
    {283, 223, 93, true},   {282, 223, 93, false},  {281, 223, 93, false},  {294, 223, 93, true},
    {295, 223, 93, false},  {296, 223, 93, false},  {271, 223, 93, true},   {270, 223, 93, false},
    {269, 223, 93, false},  {274, 92, 93, true},    {273, 92, 93, false},   {272, 92, 93, false},
    {264, 480, 37, true},   {263, 480, 37, true},   {286, 480, 37, true},   {297, 116, 12, false},
    {298, 84, 12, false},   {303, 11, 11, false},   {318, 16, 16, false},   {316, 198, 3, false},
    {315, 11, 21, false},   {319, 11, 21, false},   {130, 15, 40, false},   {227, 640, 34, true},
    {228, 640, 34, true},   {229, 640, 34, true},   {600, 500, 280, false}, {601, 500, 280, false},
    {602, 500, 280, false}, {603, 500, 280, false}, {604, 500, 280, false}, {605, 500, 280, false},
    {606, 500, 280, false}, {607, 500, 280, false}, {157, 32, 32, false},
});

// The size of id in the table; nullptr for an id the TV program does not use.
constexpr const BitmapInfo* FindBitmapInfo(unsigned id) {
    for (const BitmapInfo& bitmap : kTvBitmaps)
        if (bitmap.id == id) return &bitmap;
    return nullptr;
}

}  // namespace zem::skin
