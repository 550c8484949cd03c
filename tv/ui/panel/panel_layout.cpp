/*
 * Holds the panel's geometry as constant tables and answers lookups on them. Left-face buttons
 * have one fixed rectangle each, chosen by a switch in ButtonRect; two of them move or vanish with
 * the FM layout. Every right-face button has one rectangle per mode in kRightButtons, and
 * ModeButtons derives each mode's button list from the same table, so a rectangle entered there
 * also puts the button in that mode. Digit buttons are in neither place: DigitRect sets them on
 * the strip's row. The region builders join the header's sizes with skin image ids to form the
 * three hit regions.
 */
#include "tv/ui/panel/panel_layout.h"

#include "common/skin/skin_ids.h"

#include <array>

namespace tv::ui {
namespace {

// An empty rectangle means "not in this mode" throughout; callers test it with IsEmpty.
constexpr Rect kNone{};

// Rectangles of the right-face buttons by mode 0..6 (empty: not in that mode).
struct ModeRects {
    // The button id this row places.
    unsigned id;
    // Indexed by mode 0..6; a non-empty entry is both the button's rectangle and its membership in
    // that mode's ModeButtons list.
    std::array<Rect, kModeCount> byMode;
};

// constexpr, so the tables below are built at compile time.
constexpr Rect R(int l, int t, int r, int b) {
    return Rect{l, t, r, b};
}

// clang-format off
constexpr ModeRects kRightButtons[] = {
    //                   mode 0                  mode 1                  mode 2                  mode 3                  mode 4                  mode 5                  mode 6
    {kBtnResize,        {R(264,38,286,59), R(264,38,287,59), kNone,             kNone,             kNone,             kNone,             kNone}},
    {kBtnSetup,         {R(289,38,311,59), R(289,38,311,59), kNone,             kNone,             kNone,             kNone,             kNone}},
    {kBtnAudioSwitch,   {R(314,38,336,59), R(314,38,336,59), R(314,38,336,59), R(314,38,336,59), kNone,             kNone,             kNone}},
    {kBtnComposite,     {R(314,62,336,84), R(314,62,336,84), R(314,62,336,84), R(314,62,336,84), kNone,             kNone,             kNone}},
    {kBtnTvInput,       {R(289,62,311,84), R(289,62,311,84), R(289,62,311,84), R(289,62,311,84), kNone,             kNone,             kNone}},
    {kBtnSVideo,        {R(264,62,286,84), R(264,62,287,84), R(265,62,287,84), R(265,62,287,84), kNone,             kNone,             kNone}},
    {kBtnFullScreen,    {R(342,38,364,59), R(360,38,382,59), kNone,             kNone,             kNone,             kNone,             kNone}},
    {kBtnTimeShift,     {R(367,38,389,59), R(385,38,407,59), kNone,             kNone,             kNone,             kNone,             kNone}},
    {kBtnPreview16,     {R(392,38,414,59), kNone,             kNone,             kNone,             kNone,             kNone,             kNone}},
    {kBtnSequenceCapture,{R(342,62,364,84), R(360,62,382,83), kNone,             kNone,             kNone,             kNone,             kNone}},
    {kBtnCaption,       {R(367,62,389,84), R(385,62,407,83), kNone,             kNone,             kNone,             kNone,             kNone}},
    {kBtnAlwaysOnTop,   {R(392,62,414,84), R(410,62,432,83), kNone,             kNone,             kNone,             kNone,             kNone}},
    {kBtnLoop,          {R(421,38,443,59), kNone,             R(422,38,443,59), kNone,             kNone,             kNone,             kNone}},
    {kBtnNumbers,       {R(421,62,443,84), kNone,             R(421,62,444,84), kNone,             kNone,             R(421,62,444,84), kNone}},
    {kBtnChannelUp,     {R(450,40,471,56), kNone,             R(451,40,471,56), kNone,             kNone,             kNone,             kNone}},
    {kBtnChannelDown,   {R(450,66,471,82), kNone,             R(451,66,471,82), kNone,             kNone,             kNone,             kNone}},
    {kBtnTsPlay,        {kNone,             kNone,             kNone,             kNone,             kNone,             kNone,             R(264,36,286,57)}},
    {kBtnTsForwardSkip, {kNone,             kNone,             kNone,             kNone,             kNone,             kNone,             R(289,36,311,57)}},
    {kBtnTsSkipToEnd,   {kNone,             kNone,             kNone,             kNone,             kNone,             kNone,             R(314,36,336,57)}},
    {kBtnVcrResize,     {kNone,             kNone,             R(265,38,287,59), R(265,38,287,59), kNone,             kNone,             kNone}},
    {kBtnVcrSetup,      {kNone,             kNone,             R(289,38,311,59), R(289,38,311,59), kNone,             kNone,             kNone}},
    {kBtnVcrPlay,       {kNone,             kNone,             R(342,38,364,59), R(359,38,381,59), kNone,             kNone,             kNone}},
    {kBtnRecord,        {kNone,             kNone,             R(367,38,389,59), R(384,38,406,59), kNone,             kNone,             kNone}},
    {kBtnInteractiveRecord,{kNone,          kNone,             R(392,38,414,59), R(409,38,431,59), kNone,             kNone,             kNone}},
    {kBtnPause,         {kNone,             kNone,             R(342,62,389,84), R(359,62,406,83), kNone,             kNone,             kNone}},
    {kBtnStop,          {kNone,             kNone,             R(392,62,414,84), R(409,62,431,83), kNone,             kNone,             kNone}},
    {kBtnIrBackwardSkip,{kNone,             kNone,             kNone,             kNone,             R(264,36,286,57), kNone,             kNone}},
    {kBtnIrForwardSkip, {kNone,             kNone,             kNone,             kNone,             R(289,36,311,57), kNone,             kNone}},
    {kBtnIrFastBackward,{kNone,             kNone,             kNone,             kNone,             R(325,36,347,57), kNone,             kNone}},
    {kBtnIrFastForward, {kNone,             kNone,             kNone,             kNone,             R(350,36,372,57), kNone,             kNone}},
    {kBtnIrToStart,     {kNone,             kNone,             kNone,             kNone,             R(385,36,407,57), kNone,             kNone}},
    {kBtnIrToCurrent,   {kNone,             kNone,             kNone,             kNone,             R(410,36,432,57), kNone,             kNone}},
    {kBtnIrPause,       {kNone,             kNone,             kNone,             kNone,             R(448,36,470,57), kNone,             kNone}},
    {kBtnIrStop,        {kNone,             kNone,             kNone,             kNone,             R(448,11,470,32), kNone,             kNone}},
    {kBtnIrThumb,       {kNone,             kNone,             kNone,             kNone,             R(268,64,279,85), kNone,             kNone}},
    {kBtnFmSetup,       {kNone,             kNone,             kNone,             kNone,             kNone,             R(264,38,286,59), kNone}},
    {kBtnFmMemory,      {kNone,             kNone,             kNone,             kNone,             kNone,             R(264,62,286,83), kNone}},
    {kBtnFmScan,        {kNone,             kNone,             kNone,             kNone,             kNone,             R(347,38,369,59), kNone}},
    {kBtnFmLoop,        {kNone,             kNone,             kNone,             kNone,             kNone,             R(372,38,394,59), kNone}},
    {kBtnFmTuneDown,    {kNone,             kNone,             kNone,             kNone,             kNone,             R(347,62,369,83), kNone}},
    {kBtnFmTuneUp,      {kNone,             kNone,             kNone,             kNone,             kNone,             R(372,62,394,83), kNone}},
    {kBtnFmSetFrequency,{kNone,             kNone,             kNone,             kNone,             kNone,             R(421,38,443,59), kNone}},
    {kBtnFmPresetUp,    {kNone,             kNone,             kNone,             kNone,             kNone,             R(450,40,471,56), kNone}},
    {kBtnFmPresetDown,  {kNone,             kNone,             kNone,             kNone,             kNone,             R(450,66,471,82), kNone}},
    {kBtnFmRecord,      {kNone,             kNone,             kNone,             kNone,             kNone,             R(292,38,314,59), kNone}},
    {kBtnFmPlay,        {kNone,             kNone,             kNone,             kNone,             kNone,             R(292,62,314,84), kNone}},
};
// clang-format on

constexpr int kDigitLeft[] = {61, 96, 131, 166, 202, 238, 274, 311, 347, 384};
// Paired with kDigitLeft: entry i gives the left and right edges of digit button i, so index 2
// spans x 131 to 163.
constexpr int kDigitRight[] = {93, 128, 163, 198, 234, 270, 306, 343, 379, 416};

// Indexed by display rectangle number; 11 is the volume bar, whose fill starts 11 pixels in at x
// 111, and 12 is the review slider's track, whose left edge 268 is also the thumb's left in mode
// 4's table.
constexpr Rect kDisplayRects[kDisplayRectCount] = {
    R(13, 12, 191, 57),  R(20, 12, 128, 28),  R(20, 26, 118, 44),  R(120, 12, 168, 40), R(20, 41, 100, 60),
    R(269, 13, 465, 31), R(143, 12, 183, 40), R(24, 12, 110, 40),  R(25, 15, 92, 28),   R(25, 29, 92, 42),
    R(25, 43, 92, 56),   R(100, 43, 184, 56), R(268, 64, 466, 85),
};

// Guards every index into the per-mode arrays; other values get empty results.
bool ValidMode(int mode) {
    return mode >= 0 && mode < kModeCount;
}

}  // namespace

// Ids 1 through 58, including 10, which no enum value names, then 100 through 119: 58 + 20 = 78
// ids. The bounds take kBtnFmPlay as the last right-face id and expect the FM digits to follow the
// TV digits.
std::vector<unsigned> PanelButtonIds() {
    std::vector<unsigned> ids;
    for (unsigned id = 1; id <= kBtnFmPlay; ++id) ids.push_back(id);
    for (unsigned id = kBtnTvDigitFirst; id <= kBtnFmDigitLast; ++id) ids.push_back(id);
    return ids;
}

int DigitOfButton(unsigned id) {
    unsigned index = 0;
    if (id >= kBtnTvDigitFirst && id <= kBtnTvDigitLast)
        index = id - kBtnTvDigitFirst;
    else if (id >= kBtnFmDigitFirst && id <= kBtnFmDigitLast)
        index = id - kBtnFmDigitFirst;
    else
        return -1;
    // Indices 0..8 type digits 1..9 and index 9 types 0: id 103 gives 4, 109 gives 0, 115 gives 6.
    return index == 9 ? 0 : static_cast<int>(index) + 1;
}

Rect ButtonRect(unsigned id, int mode, bool fmLayout) {
    // Left-face buttons do not depend on the mode and are answered here even for an invalid mode.
    switch (id) {
        case kBtnTvMode:
            return R(15, 66, 54, 82);
        case kBtnFmMode:
            // Without the FM layout the FM Mode button is absent, and CD Player moves left from x
            // 104 to x 82.
            return fmLayout ? R(60, 66, 100, 82) : kNone;
        case kBtnCdPlayer:
            return fmLayout ? R(104, 66, 144, 82) : R(82, 66, 122, 82);
        case kBtnVcrMode:
            return R(147, 66, 188, 82);
        case kBtnTurnOff:
            return R(222, 9, 247, 26);
        case kBtnMinimize:
            return R(203, 32, 214, 43);
        case kBtnAbout:
            return R(219, 32, 230, 43);
        case kBtnHelp:
            return R(235, 32, 246, 43);
        case kBtnMute:
            return R(201, 49, 246, 64);
        case kBtnVolumeDown:
            return R(201, 69, 217, 83);
        case kBtnVolumeUp:
            return R(231, 69, 247, 83);
        default:
            break;
    }
    // Only right-face, digit and unknown ids reach here; an invalid mode makes them all absent.
    if (!ValidMode(mode)) return kNone;
    // Linear search; digit ids and unknown ids match no row and get kNone.
    for (const ModeRects& b : kRightButtons)
        if (b.id == id) return b.byMode[static_cast<std::size_t>(mode)];
    return kNone;
}

Rect DigitRect(int index) {
    // Indices outside 0..9 give an empty rectangle.
    if (index < 0 || index > 9) return kNone;
    // All ten digit buttons share the row y 96 to 115, inside the strip that starts at kStripTop
    // 93.
    return R(kDigitLeft[index], 96, kDigitRight[index], 115);
}

const std::vector<unsigned>& ModeButtons(int mode) {
    // Built on the first call through function-local static initialisation; each mode's list keeps
    // the table's row order.
    static const auto kTable = [] {
        std::array<std::vector<unsigned>, kModeCount> table;
        for (int m = 0; m < kModeCount; ++m)
            for (const ModeRects& b : kRightButtons)
                if (!b.byMode[static_cast<std::size_t>(m)].IsEmpty())
                    table[static_cast<std::size_t>(m)].push_back(b.id);
        return table;
    }();
    static const std::vector<unsigned> kEmpty;
    // An invalid mode gets a reference to a shared empty list; both kinds of reference stay valid
    // for the whole program.
    return ValidMode(mode) ? kTable[static_cast<std::size_t>(mode)] : kEmpty;
}

const std::vector<unsigned>& LeftButtons() {
    // kBtnFmMode is always listed; without the FM layout ButtonRect gives it an empty rectangle.
    static const std::vector<unsigned> kIds{kBtnTvMode,  kBtnFmMode,     kBtnCdPlayer, kBtnVcrMode,
                                            kBtnTurnOff, kBtnMinimize,   kBtnAbout,    kBtnHelp,
                                            kBtnMute,    kBtnVolumeDown, kBtnVolumeUp};
    return kIds;
}

Rect DisplayRect(int n) {
    // An out-of-range n gives an empty rectangle.
    return n >= 0 && n < kDisplayRectCount ? kDisplayRects[n] : kNone;
}

unsigned ButtonTipId(unsigned id, int mode) {
    constexpr unsigned kMute = 57366;
    constexpr unsigned kSVideo = 57441;
    // The checks run in order, so these ids, the FM-mode Numbers tip and the digit tips are
    // settled before the generic offset rule below.
    if (id == kBtnMute) return kMute;
    if (id == kBtnSVideo) return kSVideo;
    if (id == kBtnNumbers && mode == kModeFm) return IDS_TIP_CHANNEL_SELECTION;
    if (id >= kBtnTvDigitFirst && id <= kBtnTvDigitLast) return IDS_TIP_CHANNEL_NUMBER;
    if (id >= kBtnFmDigitFirst && id <= kBtnFmDigitLast) return IDS_TIP_CHANNEL_FREQUENCY_NUMBER;
    // The thumb, id 10, id 0 and any id past 58 that is not a digit (59-99, above 119) have no
    // tip.
    if (id == kBtnIrThumb || id == 10 || id == 0 || id > kBtnFmPlay) return 0;  // no tip
    // The remaining ids map by offset: id 13 gives 58013, and the largest, id 58, gives 58058,
    // below the IDS_ texts that start at 58060.
    return 58000 + id;
}

FaceRegion LeftRegion(bool fmLayout) {
    const zem::skin::FaceTriple& t = fmLayout ? zem::skin::kLeftFm : zem::skin::kLeftNoFm;
    FaceRegion r;
    // Covers x 0 to 257 over the full 93-pixel height; ids 1 to 12 belong to this face.
    r.hit = R(0, 0, kLeftFaceWidth, kPanelHeight);
    r.origin = Point{0, 0};
    r.firstId = kBtnTvMode;
    r.lastId = kBtnVolumeUp;
    r.normalImage = t.normal;
    r.focusImage = t.focus;
    r.pressedImage = t.pressed;
    r.onImage = zem::skin::kLeftFmFocus;  // latched looks come from the FM layout's focus image
    return r;
}

FaceRegion RightRegion(int mode) {
    // An invalid mode falls back to mode 0's images.
    const zem::skin::FaceTriple& t =
        zem::skin::kRightFace[static_cast<std::size_t>(ValidMode(mode) ? mode : 0)];
    FaceRegion r;
    // Only mode 6 narrows the face to 92 pixels, so the hit area ends at x 349 (kTimeShiftWidth)
    // instead of 480.
    const int width = mode == kModeTimeShift ? kTimeShiftFaceWidth : kRightFaceWidth;
    r.hit = R(kLeftFaceWidth, 0, kLeftFaceWidth + width, kPanelHeight);
    r.origin = Point{kLeftFaceWidth, 0};
    // The range 13..58 spans every right-face id; which of them a mode shows depends on its
    // rectangles in kRightButtons.
    r.firstId = kBtnResize;
    r.lastId = kBtnFmPlay;
    r.normalImage = t.normal;
    r.focusImage = t.focus;
    r.pressedImage = t.pressed;
    // Latched buttons are drawn with the pressed image.
    r.onImage = t.pressed;
    return r;
}

FaceRegion StripRegion(int mode) {
    FaceRegion r;
    // Spans the full width from y 93 down to 130, the panel's height with the strip open.
    r.hit = R(0, kStripTop, kPanelWidth, kPanelStripHeight);
    r.origin = Point{0, kStripTop};
    // FM mode gives the strip ids 110-119; every other mode uses 100-109.
    r.firstId = mode == kModeFm ? kBtnFmDigitFirst : kBtnTvDigitFirst;
    r.lastId = mode == kModeFm ? kBtnFmDigitLast : kBtnTvDigitLast;
    r.normalImage = zem::skin::kNumberStrip.normal;
    r.focusImage = zem::skin::kNumberStrip.focus;
    r.pressedImage = zem::skin::kNumberStrip.pressed;
    r.onImage = zem::skin::kNumberStrip.pressed;
    // The strip region starts hidden.
    r.shown = false;
    return r;
}

}  // namespace tv::ui
