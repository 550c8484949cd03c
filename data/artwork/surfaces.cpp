/*
 * Draws every built-in skin bitmap with QPainter, choosing the picture by bitmap id. RenderBitmap
 * matches the id to a painter: frame bars, frame state sheets, side columns, left and right
 * control-panel faces, number strip, full-screen panel, splash frames, or a small extra. Each
 * painter starts from NewImage, a black image sized from the skin's bitmap table. It draws the
 * background with the shared Paint helpers and then a button layout built by At. Only the buttons
 * depend on the ButtonState, so the normal, focus and pressed images of one surface share the same
 * background.
 */
#include "data/artwork/surfaces.h"

#include "common/skin/skin_ids.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace artwork {
namespace {

using zem::skin::FindBitmapInfo;
using Buttons = std::vector<ButtonArt>;

// Rectangles in surface coordinates (left, top, right, bottom; exclusive), moved by
// the origin of the image they are drawn into.
ButtonArt At(int l, int t, int r, int b, Glyph g, QString text = {}, QPoint origin = {}) {
    // QRect's corners are inclusive, so the exclusive right and bottom lose one: At(459, 8, 474,
    // 22) covers x 459 to 473 and y 8 to 21, a 15 by 14 rectangle, before the origin is
    // subtracted.
    return ButtonArt{
        QRect(QPoint(l - origin.x(), t - origin.y()), QPoint(r - 1 - origin.x(), b - 1 - origin.y())), g,
        std::move(text)};
}

QImage NewImage(unsigned id) {
    // The id must be one the table knows, since the result is dereferenced. RenderBitmap returns
    // early for unknown ids before any painter runs. The black fill gives every pixel a defined
    // colour in this alpha-free format.
    const zem::skin::BitmapInfo* bitmap = FindBitmapInfo(id);
    QImage image(bitmap->width, bitmap->height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void PaintButtons(QPainter& p, const Buttons& buttons, ButtonState state, const Palette& pal) {
    // A whole image shows one state: every button of the layout is painted in the state the caller
    // picked.
    for (const ButtonArt& b : buttons) PaintButton(p, b, state, pal);
}

// --- main window frame -------------------------------------------------------

Buttons FrameTopButtons(int yOffset) {
    // yOffset moves the whole row vertically. Both callers pass 0, since the top bar always sits
    // at the top of its image.
    return {At(459, 8 + yOffset, 474, 22 + yOffset, Glyph::Minimize),
            At(475, 8 + yOffset, 490, 22 + yOffset, Glyph::FullScreen),
            At(493, 8 + yOffset, 509, 22 + yOffset, Glyph::Close)};
}

Buttons FrameBottomButtons(int yOffset) {
    // Every bottom-bar button shares this top row. With yOffset 30, as FrameStates passes, the
    // PANEL button covers rows 36 to 56.
    const int y = 6 + yOffset;
    return {At(18, y, 63, y + 21, Glyph::Text, "PANEL"), At(317, y, 342, y + 18, Glyph::Mute),
            At(348, y, 372, y + 19, Glyph::Minus),       At(388, y, 412, y + 19, Glyph::Plus),
            At(417, y, 440, y + 19, Glyph::Down),        At(457, y, 480, y + 19, Glyph::Up),
            At(486, y, 511, y + 19, Glyph::Power)};
}

void PaintTopBar(QPainter& p, int y, const Palette& pal) {
    // The bar covers rows y to y + 29 across all 528 columns. The light edge runs along its first
    // row and the dark edge along its last, inset 21 and 22 pixels from the ends.
    const QRect bar(0, y, 528, 30);
    PaintBody(p, bar, pal, false);
    p.setPen(pal.edgeLight);
    p.drawLine(0, y, 527, y);
    p.setPen(pal.edgeDark);
    p.drawLine(21, y + 29, 505, y + 29);
    // The stretched middle (columns 104-458) carries only horizontal bands.
    p.fillRect(QRect(104, y + 13, 355, 2), pal.accent.darker(160));
    // Icon and caption stay in the fixed left part, before column 104 where the stretched middle
    // begins.
    PaintGlyph(p, QRectF(8, y + 6, 18, 18), Glyph::Tv, {}, pal.accent, pal);
    PaintCaption(p, QRect(30, y + 4, 74, 22), "Zemtuvo", pal.glyph, 13, Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintBottomBar(QPainter& p, int y, const Palette& pal) {
    // The bottom bar is 32 rows, with its dark edge on row y + 31 and its light edge on row y, the
    // reverse of the top bar.
    const QRect bar(0, y, 528, 32);
    PaintBody(p, bar, pal, false);
    p.setPen(pal.edgeDark);
    p.drawLine(0, y + 31, 527, y + 31);
    p.setPen(pal.edgeLight);
    p.drawLine(22, y, 504, y);
    // The band runs from column 65 to 315, between the PANEL button, which ends at 62, and the
    // mute button, which starts at 317.
    p.fillRect(QRect(65, y + 15, 251, 2), pal.accent.darker(160));
    // The V caption fills columns 372 to 387, between minus and plus. CH fills 440 to 456, between
    // down and up.
    PaintCaption(p, QRect(372, y + 6, 16, 19), "V", pal.glyphDim, 9);
    PaintCaption(p, QRect(440, y + 6, 17, 19), "CH", pal.glyphDim, 8);
}

QImage FrameBar(unsigned id, const Palette& pal) {
    QImage image = NewImage(id);
    QPainter p(&image);
    // RenderBitmap sends only kFrameTop and kFrameBottom here, so every other id means the bottom
    // bar. Either bar is drawn at row 0 with Normal buttons.
    if (id == zem::skin::kFrameTop) {
        PaintTopBar(p, 0, pal);
        PaintButtons(p, FrameTopButtons(0), ButtonState::Normal, pal);
    } else {
        PaintBottomBar(p, 0, pal);
        PaintButtons(p, FrameBottomButtons(0), ButtonState::Normal, pal);
    }
    return image;
}

QImage FrameStates(unsigned id, const Palette& pal) {
    // RenderBitmap sends only kFrameHover and kFramePressed here. Hover draws Focus buttons and
    // the other id draws Pressed ones.
    const ButtonState state = id == zem::skin::kFrameHover ? ButtonState::Focus : ButtonState::Pressed;
    QImage image = NewImage(id);
    QPainter p(&image);
    // The top bar takes rows 0 to 29 and the bottom bar starts at row 30. The bottom layout
    // therefore gets the same offset of 30 so its buttons line up with their bar.
    PaintTopBar(p, 0, pal);
    PaintBottomBar(p, 30, pal);
    PaintButtons(p, FrameTopButtons(0), state, pal);
    PaintButtons(p, FrameBottomButtons(30), state, pal);
    return image;
}

QImage FrameSides(const Palette& pal) {
    QImage image = NewImage(zem::skin::kFrameSides);
    QPainter p(&image);
    // Columns only: the bars are stretched vertically.
    auto side = [&](int x0, int width, bool left) {
        // The left column runs from bodyBottom at its outer edge, through bodyTop at 55%, to a
        // darker bodyBottom at its inner edge. The right column mirrors these stops. Both columns
        // are 362 rows high, with an accent band at column 9 of the left and column 12 of the
        // right.
        QLinearGradient g(QPointF(x0, 0), QPointF(x0 + width, 0));
        g.setColorAt(left ? 0.0 : 1.0, pal.bodyBottom);
        g.setColorAt(0.55, pal.bodyTop);
        g.setColorAt(left ? 1.0 : 0.0, pal.bodyBottom.darker(130));
        p.fillRect(QRect(x0, 0, width, 362), g);
        p.fillRect(QRect(left ? x0 + 9 : x0 + 12, 0, 2, 362), pal.accent.darker(160));
        p.fillRect(QRect(left ? x0 + width - 1 : x0, 0, 1, 362), pal.edgeDark);
        p.fillRect(QRect(left ? x0 : x0 + width - 1, 0, 1, 362), left ? pal.edgeLight : pal.edgeDark);
    };
    // The left column covers x 0 to 21 and the right column x 22 to 44, side by side in one image.
    // The inner edges are dark, the left column's outer edge is light and the right column's outer
    // edge is dark.
    side(0, 22, true);
    side(22, 23, false);
    return image;
}

// --- control panel -------------------------------------------------------------

Buttons LeftFaceButtons(bool fm) {
    // With fm set, CD moves from x 82 to x 104, and an FM button at x 60 is appended after the
    // other buttons.
    Buttons b = {
        At(15, 66, 54, 82, Glyph::Text, "TV"),
        fm ? At(104, 66, 144, 82, Glyph::Text, "CD") : At(82, 66, 122, 82, Glyph::Text, "CD"),
        At(147, 66, 188, 82, Glyph::Text, "VCR"),
        At(222, 9, 247, 26, Glyph::Power),
        At(203, 32, 214, 43, Glyph::Minimize),
        At(219, 32, 230, 43, Glyph::Text, "i"),
        At(235, 32, 246, 43, Glyph::Text, "?"),
        At(201, 49, 246, 64, Glyph::Text, "MUTE"),
        At(201, 69, 217, 83, Glyph::Minus),
        At(231, 69, 247, 83, Glyph::Plus),
    };
    if (fm) b.push_back(At(60, 66, 100, 82, Glyph::Text, "FM"));
    return b;
}

QImage LeftFace(unsigned id, bool fm, ButtonState state, const Palette& pal) {
    QImage image = NewImage(id);
    QPainter p(&image);
    // The face body is 257 by 93, and its last column, x 256, gets a dark edge. The right face's
    // layouts use the origin (257, 0), so it begins right where this face ends.
    PaintBody(p, QRect(0, 0, 257, 93), pal);
    PaintLcd(p, QRect(13, 12, 178, 45), pal);
    PaintGlyph(p, QRectF(218, 70, 12, 12), Glyph::Speaker, {}, pal.glyphDim, pal);
    PaintCaption(p, QRect(195, 9, 26, 18), "ZT", pal.accent, 11);
    PaintCaption(p, QRect(15, 83, 173, 9), "ZEMTUVO", pal.glyphDim, 7, Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRect(256, 0, 1, 93), pal.edgeDark);
    PaintButtons(p, LeftFaceButtons(fm), state, pal);
    return image;
}

// This is the surface position of the right face's top-left pixel. Subtracting it turns the
// surface coordinates below into coordinates of the face's own image.
constexpr QPoint kRightOrigin(257, 0);

Buttons RightFaceButtons(int mode) {
    // at() is At with kRightOrigin fixed, so at(289, 38, 311, 59) yields a 22 by 21 rectangle
    // starting at image x 32.
    auto at = [](int l, int t, int r, int b, Glyph g, QString text = {}) {
        return At(l, t, r, b, g, std::move(text), kRightOrigin);
    };
    // mode is the index of the id's triple in kRightFace. Modes 0 to 5 have their own layouts, and
    // every other mode gets the three-button default.
    switch (mode) {
        case 0:
            return {at(264, 38, 286, 59, Glyph::Resize),      at(289, 38, 311, 59, Glyph::Gear),
                    at(314, 38, 336, 59, Glyph::Text, "A/B"), at(314, 62, 336, 84, Glyph::Text, "AV"),
                    at(289, 62, 311, 84, Glyph::Tv),          at(264, 62, 286, 84, Glyph::Text, "S"),
                    at(342, 38, 364, 59, Glyph::FullScreen),  at(367, 38, 389, 59, Glyph::Clock),
                    at(392, 38, 414, 59, Glyph::Grid16),      at(342, 62, 364, 84, Glyph::Camera),
                    at(367, 62, 389, 84, Glyph::Text, "CC"),  at(392, 62, 414, 84, Glyph::Pin),
                    at(421, 38, 443, 59, Glyph::Loop),        at(421, 62, 443, 84, Glyph::Keypad),
                    at(450, 40, 471, 56, Glyph::Up),          at(450, 66, 471, 82, Glyph::Down)};
        case 1:
            return {at(264, 38, 287, 59, Glyph::Resize),      at(289, 38, 311, 59, Glyph::Gear),
                    at(314, 38, 336, 59, Glyph::Text, "A/B"), at(314, 62, 336, 84, Glyph::Text, "AV"),
                    at(289, 62, 311, 84, Glyph::Tv),          at(264, 62, 287, 84, Glyph::Text, "S"),
                    at(360, 38, 382, 59, Glyph::FullScreen),  at(385, 38, 407, 59, Glyph::Clock),
                    at(360, 62, 382, 83, Glyph::Camera),      at(385, 62, 407, 83, Glyph::Text, "CC"),
                    at(410, 62, 432, 83, Glyph::Pin)};
        case 2:
            return {at(265, 38, 287, 59, Glyph::Resize),      at(289, 38, 311, 59, Glyph::Gear),
                    at(314, 38, 336, 59, Glyph::Text, "A/B"), at(314, 62, 336, 84, Glyph::Text, "AV"),
                    at(289, 62, 311, 84, Glyph::Tv),          at(265, 62, 287, 84, Glyph::Text, "S"),
                    at(342, 38, 364, 59, Glyph::Play),        at(367, 38, 389, 59, Glyph::Record),
                    at(392, 38, 414, 59, Glyph::RecordPause), at(342, 62, 389, 84, Glyph::Pause),
                    at(392, 62, 414, 84, Glyph::Stop),        at(422, 38, 443, 59, Glyph::Loop),
                    at(421, 62, 444, 84, Glyph::Keypad),      at(451, 40, 471, 56, Glyph::Up),
                    at(451, 66, 471, 82, Glyph::Down)};
        case 3:
            return {at(265, 38, 287, 59, Glyph::Resize),      at(289, 38, 311, 59, Glyph::Gear),
                    at(314, 38, 336, 59, Glyph::Text, "A/B"), at(314, 62, 336, 84, Glyph::Text, "AV"),
                    at(289, 62, 311, 84, Glyph::Tv),          at(265, 62, 287, 84, Glyph::Text, "S"),
                    at(359, 38, 381, 59, Glyph::Play),        at(384, 38, 406, 59, Glyph::Record),
                    at(409, 38, 431, 59, Glyph::RecordPause), at(359, 62, 406, 83, Glyph::Pause),
                    at(409, 62, 431, 83, Glyph::Stop)};
        case 4:
            return {at(264, 36, 286, 57, Glyph::SkipBack), at(289, 36, 311, 57, Glyph::SkipForward),
                    at(325, 36, 347, 57, Glyph::FastBack), at(350, 36, 372, 57, Glyph::FastForward),
                    at(385, 36, 407, 57, Glyph::ToStart),  at(410, 36, 432, 57, Glyph::ToEnd),
                    at(448, 36, 470, 57, Glyph::Pause),    at(448, 11, 470, 32, Glyph::Stop)};
        case 5:
            return {at(264, 38, 286, 59, Glyph::Gear),        at(264, 62, 286, 83, Glyph::Text, "M"),
                    at(347, 38, 369, 59, Glyph::Scan),        at(372, 38, 394, 59, Glyph::Loop),
                    at(347, 62, 369, 83, Glyph::Left),        at(372, 62, 394, 83, Glyph::Right),
                    at(421, 38, 443, 59, Glyph::Text, "MHz"), at(450, 40, 471, 56, Glyph::Up),
                    at(450, 66, 471, 82, Glyph::Down),        at(292, 38, 314, 59, Glyph::Record),
                    at(292, 62, 314, 84, Glyph::Play),        at(421, 62, 444, 84, Glyph::Keypad)};
        default:
            return {at(264, 36, 286, 57, Glyph::Play), at(289, 36, 311, 57, Glyph::SkipForward),
                    at(314, 36, 336, 57, Glyph::ToEnd)};
    }
}

QImage RightFace(unsigned id, int mode, ButtonState state, const Palette& pal) {
    QImage image = NewImage(id);
    QPainter p(&image);
    // The body spans the image's full width, which varies with each mode's bitmap, but only 93
    // rows. The first column gets a light edge.
    PaintBody(p, QRect(0, 0, image.width(), 93), pal);
    p.fillRect(QRect(0, 0, 1, 93), pal.edgeLight);
    // Mode 6 has no LCD, only two captions. Mode 4 has a 176-wide LCD and a slider track. All
    // other modes get a 196-wide LCD and a caption chosen by mode.
    if (mode == 6) {
        PaintCaption(p, QRect(4, 6, 84, 12), "TIME SHIFT", pal.accent, 9);
        PaintCaption(p, QRect(4, 62, 84, 22), "LIVE PAUSED", pal.glyphDim, 8);
    } else if (mode == 4) {
        PaintLcd(p, QRect(12, 13, 176, 18), pal);
        // Slider track (display rectangle 12); the program draws the fill and thumb.
        p.fillRect(QRect(11, 70, 198, 7), pal.edgeDark);
        p.fillRect(QRect(12, 71, 196, 5), pal.bodyBottom.darker(150));
        PaintCaption(p, QRect(11, 78, 198, 10), "REVIEW", pal.glyphDim, 7);
    } else {
        PaintLcd(p, QRect(12, 13, 196, 18), pal);
        // This array is indexed by mode. Only modes 0, 1, 2, 3 and 5 reach this branch, so entry 4
        // is never drawn.
        static const char* const kCaptions[] = {"TV", "TV · EXT", "VCR", "VCR · EXT", "", "FM RADIO"};
        PaintCaption(p, QRect(12, 84, 200, 9), kCaptions[mode], pal.glyphDim, 7,
                     Qt::AlignRight | Qt::AlignVCenter);
    }
    PaintButtons(p, RightFaceButtons(mode), state, pal);
    return image;
}

Buttons StripButtons() {
    // These are the left and exclusive right edges of the ten strip buttons in surface
    // coordinates. The strip lies at surface y 93 and below, hence the origin (0, 93).
    static constexpr int kLeft[] = {61, 96, 131, 166, 202, 238, 274, 311, 347, 384};
    static constexpr int kRight[] = {93, 128, 163, 198, 234, 270, 306, 343, 379, 416};
    Buttons b;
    // The labels run 1 to 9 and then 0, because (i + 1) % 10 is 0 for the tenth button. Surface
    // rows 96 to 114 become image rows 3 to 21.
    for (int i = 0; i < 10; ++i)
        b.push_back(
            At(kLeft[i], 96, kRight[i], 115, Glyph::Text, QString::number((i + 1) % 10), QPoint(0, 93)));
    return b;
}

QImage NumberStrip(unsigned id, ButtonState state, const Palette& pal) {
    QImage image = NewImage(id);
    QPainter p(&image);
    // The strip is 480 by 37. Its CH and 0 - 9 captions sit left and right of the ten buttons.
    PaintBody(p, QRect(0, 0, 480, 37), pal);
    PaintCaption(p, QRect(8, 3, 48, 19), "CH", pal.glyphDim, 10);
    PaintCaption(p, QRect(420, 3, 56, 19), "0 - 9", pal.glyphDim, 9);
    PaintButtons(p, StripButtons(), state, pal);
    return image;
}

// --- panel extras ----------------------------------------------------------------

QImage Extra(unsigned id, const Palette& pal) {
    QImage image = NewImage(id);
    QPainter p(&image);
    // Antialiasing smooths the glyphs and gradients. An id not listed in the switch keeps the
    // black image NewImage made, still at its listed size.
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRect all = image.rect();
    switch (id) {
        case zem::skin::kVolumeFill: {
            // A dark accent on the left shades to accentLight on the right, in an 8-row band at y
            // 2. Black one-pixel gaps every 6 columns from x 5 (5, 11, 17 and so on) then cut it
            // into segments over the full height.
            QLinearGradient g(0, 0, all.width(), 0);
            g.setColorAt(0.0, pal.accent.darker(130));
            g.setColorAt(1.0, pal.accentLight);
            p.fillRect(QRect(0, 2, all.width(), 8), g);
            for (int x = 5; x < all.width(); x += 6) p.fillRect(QRect(x, 0, 1, all.height()), Qt::black);
            break;
        }
        case zem::skin::kVolumeBack:
            PaintGlyph(p, QRectF(0, 1, 11, 10), Glyph::Speaker, {}, pal.glyphDim, pal);
            // The speaker takes x 0 to 10. The dark-grey trough spans 73 columns from x 11 on the
            // same rows 2 to 9 as the volume fill's band.
            p.fillRect(QRect(11, 2, 73, 8), QColor(0x20, 0x20, 0x20));
            break;
        case zem::skin::kTimeShiftMark:
            PaintGlyph(p, QRectF(all), Glyph::Clock, {}, QColor(242, 194, 0), pal);
            break;
        case zem::skin::kRecordMark:
            PaintGlyph(p, QRectF(all), Glyph::Record, {}, pal.record, pal);
            break;
        case zem::skin::kReviewProgress:
            p.fillRect(all, pal.accent);
            break;
        case zem::skin::kReviewThumb:
        case zem::skin::kReviewThumbFocus:
            // The thumb and the focused thumb are the same "|" button covering the whole image,
            // differing only in Normal versus Focus state.
            PaintButton(p, ButtonArt{all, Glyph::Text, "|"},
                        id == zem::skin::kReviewThumb ? ButtonState::Normal : ButtonState::Focus, pal);
            break;
        case zem::skin::kPanelIcon:
            PaintGlyph(p, QRectF(all), Glyph::Tv, {}, pal.accentLight, pal);
            break;
        case zem::skin::kReviewLabel:
            // Three marks are stacked in a 15-pixel column: the record glyph at y 1, an L caption
            // at y 13 and the play glyph at y 28.
            PaintGlyph(p, QRectF(2, 1, 11, 11), Glyph::Record, {}, pal.record, pal);
            PaintCaption(p, QRect(0, 13, 15, 13), "L", QColor(242, 194, 0), 10);
            PaintGlyph(p, QRectF(2, 28, 11, 11), Glyph::Play, {}, QColor(242, 194, 0), pal);
            break;
        default:
            break;
    }
    return image;
}

// --- full-screen panel -------------------------------------------------------------

Buttons FullScreenButtons() {
    // Buttons are placed from the right edge of the 640-wide panel. W - 25 to W - 9 puts the
    // minimize button at x 615 to 630.
    constexpr int W = 640;
    return {At(W - 25, 10, W - 9, 26, Glyph::Minimize),      At(W - 63, 5, W - 33, 30, Glyph::Up),
            At(W - 110, 5, W - 81, 30, Glyph::Down),         At(W - 146, 5, W - 118, 30, Glyph::Plus),
            At(W - 194, 5, W - 164, 30, Glyph::Minus),       At(W - 228, 5, W - 199, 30, Glyph::Mute),
            At(W - 260, 6, W - 236, 30, Glyph::Loop),        At(W - 284, 6, W - 260, 30, Glyph::Text, "AV"),
            At(W - 308, 6, W - 284, 30, Glyph::Tv),          At(W - 334, 6, W - 310, 30, Glyph::Text, "S"),
            At(W - 359, 6, W - 335, 30, Glyph::Text, "A/B"), At(W - 384, 6, W - 360, 30, Glyph::Camera)};
}

QImage FullScreenPanel(unsigned id, ButtonState state, const Palette& pal) {
    QImage image = NewImage(id);
    QPainter p(&image);
    // The panel is 640 by 34 with a light top row. PaintBody's last argument is false here, as for
    // the frame bars.
    PaintBody(p, QRect(0, 0, 640, 34), pal, false);
    p.fillRect(QRect(0, 0, 640, 1), pal.edgeLight);
    // The left 220 columns are stretched across the screen: bands only.
    p.fillRect(QRect(0, 16, 232, 2), pal.accent.darker(160));
    // CH fills x 559 to 576, between down (ending at 558) and up (starting at 577). V fills 476 to
    // 493, between minus (ending at 475) and plus (starting at 494).
    PaintCaption(p, QRect(559, 5, 18, 25), "CH", pal.glyphDim, 8);
    PaintCaption(p, QRect(476, 5, 18, 25), "V", pal.glyphDim, 9);
    PaintButtons(p, FullScreenButtons(), state, pal);
    return image;
}

// --- splash -----------------------------------------------------------------------

QImage Splash(unsigned id, const Palette& pal) {
    // Frames count from 0 at kSplashFirst. RenderBitmap only sends ids below kSplashFirst +
    // kSplashFrames.
    const int frame = static_cast<int>(id - zem::skin::kSplashFirst);
    QImage image = NewImage(id);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A vertical gradient over 280 rows comes first. A translucent accent glow (alpha 70) centred
    // at (130, 130) with radius 150 then fades to transparent over it.
    QLinearGradient bg(0, 0, 0, 280);
    bg.setColorAt(0.0, pal.bodyTop.lighter(115));
    bg.setColorAt(1.0, pal.bodyBottom.darker(140));
    p.fillRect(image.rect(), bg);
    QRadialGradient glow(QPointF(130, 130), 150);
    QColor halo = pal.accent;
    halo.setAlpha(70);
    glow.setColorAt(0.0, halo);
    glow.setColorAt(1.0, Qt::transparent);
    p.fillRect(image.rect(), glow);
    // A TV set sending waves; frame k lights k + 1 of them.
    PaintGlyph(p, QRectF(60, 80, 120, 120), Glyph::Tv, {}, pal.glyph, pal);
    for (int w = 0; w < 4; ++w) {
        // From frame 4 on, all four waves stay lit. For frame 2, waves 0, 1 and 2 are lit and wave
        // 3 is dimmed to alpha 90.
        const bool lit = (frame % 4) >= w || frame >= 4;
        QColor c = lit ? pal.accentLight : pal.glyphDim;
        c.setAlpha(lit ? 255 : 90);
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        // The arcs share the centre (120, 60) with radii 22, 36, 50 and 64. drawArc takes
        // sixteenths of a degree, so each arc starts at 20 degrees and spans 50.
        const double r = 22 + w * 14;
        p.drawArc(QRectF(120 - r, 60 - r, 2 * r, 2 * r), 20 * 16, 50 * 16);
    }
    // Pixel sizes keep the title and subtitle the same size in the image whatever the display's
    // dot density.
    QFont title("DejaVu Sans");
    title.setPixelSize(48);
    title.setBold(true);
    p.setFont(title);
    p.setPen(pal.glyph);
    p.drawText(QRect(210, 70, 280, 60), Qt::AlignLeft | Qt::AlignVCenter, "Zemtuvo");
    QFont sub("DejaVu Sans");
    sub.setPixelSize(16);
    p.setFont(sub);
    p.setPen(pal.accentLight);
    p.drawText(QRect(212, 130, 280, 24), Qt::AlignLeft | Qt::AlignVCenter,
               "TV  \u00b7  FM radio  \u00b7  Recording");
    // Progress dots along the bottom.
    for (int d = 0; d < zem::skin::kSplashFrames; ++d) {
        p.setPen(Qt::NoPen);
        // Dot d is filled once frame reaches d, so frame 0 fills one dot. The dots are 9 pixels
        // wide and 16 apart, starting at x 190.
        p.setBrush(d <= frame ? pal.accent : pal.bodyTop.lighter(140));
        p.drawEllipse(QRectF(190 + d * 16, 235, 9, 9));
    }
    p.setPen(pal.edgeLight);
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset centres the outline on the outermost pixels of a 500 by 280 area.
    p.drawRect(QRectF(0.5, 0.5, 499, 279));
    return image;
}

}  // namespace

QImage RenderBitmap(unsigned id, const Palette& pal) {
    using namespace zem::skin;
    // An unknown id gives a null image. This check also guarantees that NewImage finds every id
    // passed on below.
    if (FindBitmapInfo(id) == nullptr) return {};
    switch (id) {
        case kFrameTop:
        case kFrameBottom:
            return FrameBar(id, pal);
        case kFrameHover:
        case kFramePressed:
            return FrameStates(id, pal);
        case kFrameSides:
            return FrameSides(pal);
        case kLeftFmNormal:
            return LeftFace(id, true, ButtonState::Normal, pal);
        case kLeftFmFocus:
            return LeftFace(id, true, ButtonState::Focus, pal);
        case kLeftFmPressed:
            return LeftFace(id, true, ButtonState::Pressed, pal);
        case kLeftNoFmNormal:
            return LeftFace(id, false, ButtonState::Normal, pal);
        case kLeftNoFmFocus:
            return LeftFace(id, false, ButtonState::Focus, pal);
        case kLeftNoFmPressed:
            return LeftFace(id, false, ButtonState::Pressed, pal);
        default:
            break;
    }
    // The position in kRightFace becomes the mode that RightFace and RightFaceButtons switch on,
    // so the table's order fixes each triple's layout.
    for (int mode = 0; mode < static_cast<int>(kRightFace.size()); ++mode) {
        const FaceTriple& t = kRightFace[static_cast<size_t>(mode)];
        if (id == t.normal) return RightFace(id, mode, ButtonState::Normal, pal);
        if (id == t.focus) return RightFace(id, mode, ButtonState::Focus, pal);
        if (id == t.pressed) return RightFace(id, mode, ButtonState::Pressed, pal);
    }
    if (id == kNumberStrip.normal) return NumberStrip(id, ButtonState::Normal, pal);
    if (id == kNumberStrip.focus) return NumberStrip(id, ButtonState::Focus, pal);
    if (id == kNumberStrip.pressed) return NumberStrip(id, ButtonState::Pressed, pal);
    if (id == kFullScreenPanel.normal) return FullScreenPanel(id, ButtonState::Normal, pal);
    if (id == kFullScreenPanel.focus) return FullScreenPanel(id, ButtonState::Focus, pal);
    if (id == kFullScreenPanel.pressed) return FullScreenPanel(id, ButtonState::Pressed, pal);
    if (id >= kSplashFirst && id < kSplashFirst + kSplashFrames) return Splash(id, pal);
    // Ids matched nowhere above go to Extra, which leaves any id it does not know as a plain black
    // image.
    return Extra(id, pal);
}

}  // namespace artwork
