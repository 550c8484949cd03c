/*
 * Paints procedural artwork with QPainter: two colour palettes, a gradient face body with a bevel,
 * a sunken display window, captions and buttons. PaintButton draws a rounded gradient button whose
 * colours follow its state, then calls PaintGlyph for the symbol inside. Each glyph is built as a
 * path in a unit square and placed by FillUnit or StrokeUnit, which centre that square in the box
 * and scale it to a fraction of the box's shorter side. PaintGlyph turns antialiasing on, and
 * PaintButton turns it off again once the glyph is drawn.
 */
#include "data/artwork/art_style.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace artwork {

// Each palette sets all fifteen Palette fields, which the painters below read by role; any field
// left unset stays an invalid QColor.
Palette DefaultPalette() {
    Palette p;
    p.name = "Default";
    p.bodyTop = QColor(0x3a, 0x46, 0x58);
    p.bodyBottom = QColor(0x1d, 0x24, 0x30);
    p.edgeLight = QColor(0x6b, 0x7c, 0x94);
    p.edgeDark = QColor(0x0c, 0x10, 0x16);
    p.buttonTop = QColor(0x4e, 0x5d, 0x73);
    p.buttonBottom = QColor(0x2c, 0x36, 0x46);
    p.glyph = QColor(0xe4, 0xea, 0xf2);
    p.glyphDim = QColor(0x9a, 0xa8, 0xbc);
    p.accent = QColor(0x2f, 0xb8, 0xf0);
    p.accentLight = QColor(0xa8, 0xe6, 0xff);
    p.pressedTop = QColor(0x14, 0x4a, 0x6a);
    p.pressedBottom = QColor(0x1f, 0x6d, 0x98);
    p.record = QColor(0xf0, 0x3c, 0x3c);
    p.lcdRim = QColor(0x08, 0x0b, 0x10);
    return p;
}

// Its body, edge, button, glyph and rim colours have equal red, green and blue, so only the
// accent, pressed and record colours carry hue.
Palette GraphitePalette() {
    Palette p;
    p.name = "Graphite";
    p.bodyTop = QColor(0x4a, 0x4a, 0x4a);
    p.bodyBottom = QColor(0x22, 0x22, 0x22);
    p.edgeLight = QColor(0x80, 0x80, 0x80);
    p.edgeDark = QColor(0x0a, 0x0a, 0x0a);
    p.buttonTop = QColor(0x5c, 0x5c, 0x5c);
    p.buttonBottom = QColor(0x33, 0x33, 0x33);
    p.glyph = QColor(0xf0, 0xf0, 0xf0);
    p.glyphDim = QColor(0xb0, 0xb0, 0xb0);
    p.accent = QColor(0xff, 0x96, 0x20);
    p.accentLight = QColor(0xff, 0xd2, 0x9a);
    p.pressedTop = QColor(0x6a, 0x3a, 0x0a);
    p.pressedBottom = QColor(0x9a, 0x56, 0x12);
    p.record = QColor(0xe8, 0x30, 0x30);
    p.lcdRim = QColor(0x05, 0x05, 0x05);
    return p;
}

void PaintBody(QPainter& p, const QRect& r, const Palette& pal, bool bevel) {
    // The gradient runs from the top-left to the bottom-left corner, so the colour changes only
    // with height.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, pal.bodyTop);
    g.setColorAt(1.0, pal.bodyBottom);
    p.fillRect(r, g);
    if (!bevel) return;
    // Light lines go on the top and left edges and dark lines on the bottom and right, all on r's
    // own outermost pixels. Because the dark lines are drawn second, they take the bottom-left and
    // top-right corner pixels.
    p.setPen(pal.edgeLight);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(pal.edgeDark);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void PaintLcd(QPainter& p, const QRect& r, const Palette& pal) {
    // The rim reaches 2 pixels beyond r on every side. The light lines on its outer bottom and
    // right edges lie outside r, so the black fill drawn last covers only the window itself.
    p.fillRect(r.adjusted(-2, -2, 2, 2), pal.lcdRim);
    p.setPen(pal.edgeLight);
    p.drawLine(r.left() - 2, r.bottom() + 2, r.right() + 2, r.bottom() + 2);
    p.drawLine(r.right() + 2, r.top() - 2, r.right() + 2, r.bottom() + 2);
    p.fillRect(r, Qt::black);
}

void PaintCaption(QPainter& p, const QRect& r, const QString& text, const QColor& color, int pixelSize,
                  int flags) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, flags, text);
}

void PaintButton(QPainter& p, const ButtonArt& b, ButtonState state, const Palette& pal) {
    // QRect's right() is inclusive; the art rectangles are exclusive.
    const QRectF r(b.rect.left() + 0.5, b.rect.top() + 0.5, b.rect.width() - 1.0, b.rect.height() - 1.0);
    // For rect (10, 10, 20, 8), r is (10.5, 10.5, 19, 7), so a 1-pixel pen on its edge lands on
    // columns 10 and 29 and rows 10 and 17, the outermost pixels of the exclusive rectangle.
    const bool pressed = state == ButtonState::Pressed;
    const bool focus = state == ButtonState::Focus;
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (pressed) {
        g.setColorAt(0.0, pal.pressedTop);
        g.setColorAt(1.0, pal.pressedBottom);
    } else {
        // Focus keeps the normal gradient, but lighter(125) brightens both stops.
        g.setColorAt(0.0, focus ? pal.buttonTop.lighter(125) : pal.buttonTop);
        g.setColorAt(1.0, focus ? pal.buttonBottom.lighter(125) : pal.buttonBottom);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // Pressed and focus both take the accent rim; only the normal state uses the dark edge.
    p.setPen(QPen(pressed || focus ? pal.accent : pal.edgeDark, 1.0));
    p.setBrush(g);
    // The corner radius is at most 3 and at most a quarter of the shorter side; r of 19 by 7 gives
    // 1.75.
    const double radius = std::min(3.0, std::min(r.width(), r.height()) / 4.0);
    p.drawRoundedRect(r, radius, radius);
    // The highlight sits one pixel below the top edge and is inset by the radius so it stays off
    // the rounded corners; pressed buttons get none.
    if (!pressed) {
        p.setPen(QPen(focus ? pal.accentLight : pal.edgeLight, 1.0));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1), QPointF(r.right() - radius, r.top() + 1));
    }
    // The glyph gets a 2-pixel margin inside the outline, and pressing shifts it one pixel down
    // and right.
    QRectF box = r.adjusted(2, 2, -2, -2);
    if (pressed) box.translate(1, 1);
    // Both branches give accentLight for pressed and focus, so only the normal state uses the
    // plain glyph colour.
    const QColor color = pressed ? pal.accentLight : (focus ? pal.accentLight : pal.glyph);
    PaintGlyph(p, box, b.glyph, b.text, color, pal);
    // PaintGlyph leaves antialiasing on, so it is switched off here for whatever the caller paints
    // next.
    p.setRenderHint(QPainter::Antialiasing, false);
}

namespace {

// A path in a unit square, placed centred in box at the given fraction of its short side.
void FillUnit(QPainter& p, const QRectF& box, const QPainterPath& unit, const QColor& color, double scale) {
    // Example: a 20 by 12 box at scale 0.8 gives a side of 9.6, and the unit square maps to a 9.6
    // square centred in the box, so glyph proportions hold whatever the box's aspect ratio.
    const double side = std::min(box.width(), box.height()) * scale;
    QTransform t;
    t.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    t.scale(side, side);
    p.fillPath(t.map(unit), color);
}

void StrokeUnit(QPainter& p, const QRectF& box, const QPainterPath& unit, const QColor& color, double scale,
                double width) {
    // The path is mapped before it is stroked, so width is in device pixels rather than
    // unit-square fractions, and the line thickness does not grow with side.
    const double side = std::min(box.width(), box.height()) * scale;
    QTransform t;
    t.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    t.scale(side, side);
    p.strokePath(t.map(unit), QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QPainterPath Poly(std::initializer_list<QPointF> points) {
    QPainterPath path;
    // closeSubpath joins the last point back to the first, so callers list each corner once.
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath Triangle(double x0, double x1, bool right) {
    // A right-pointing triangle has its base at x0 and its tip at x1, and a left-pointing one puts
    // the base at x1 and the tip at x0. Both span 0.1 to 0.9 in height, the same as Bar, so the
    // two line up when united.
    return right ? Poly({{x0, 0.1}, {x1, 0.5}, {x0, 0.9}}) : Poly({{x1, 0.1}, {x0, 0.5}, {x1, 0.9}});
}

QPainterPath Bar(double x, double w) {
    QPainterPath path;
    path.addRect(QRectF(x, 0.1, w, 0.8));
    return path;
}

QPainterPath SpeakerPath() {
    // The box on the left and the cone that flares out to x = 0.5 leave the right half free for
    // the waves or the mute cross.
    return Poly({{0.05, 0.35}, {0.25, 0.35}, {0.5, 0.12}, {0.5, 0.88}, {0.25, 0.65}, {0.05, 0.65}});
}

}  // namespace

void PaintGlyph(QPainter& p, const QRectF& box, Glyph glyph, const QString& text, const QColor& color,
                const Palette& pal) {
    // Turned on and not restored here; PaintButton switches it off after its call.
    p.setRenderHint(QPainter::Antialiasing, true);
    // Stroke width for outline glyphs is a ninth of the shorter side, but at least 1.2 pixels: an
    // 18-pixel box gives 2.0 and a 9-pixel box gives 1.2.
    const double thin = std::max(1.2, std::min(box.width(), box.height()) / 9.0);
    // Every Glyph enumerator has a case and there is no default, so a new enumerator paints
    // nothing until a case is added.
    switch (glyph) {
        case Glyph::Text: {
            QFont font("DejaVu Sans Condensed");
            font.setBold(true);
            // Text height is 78% of the box height, truncated and clamped to 7..13 pixels; a
            // 14-pixel box gives 10, from 10.92.
            const int px = std::max(7, std::min(static_cast<int>(box.height() * 0.78), 13));
            font.setPixelSize(px);
            font.setHintingPreference(QFont::PreferFullHinting);
            p.setFont(font);
            p.setPen(color);
            p.drawText(box, Qt::AlignCenter, text);
            break;
        }
        case Glyph::Play:
            // Each scale leaves a margin around the glyph; Play fills 80% of the shorter side.
            FillUnit(p, box, Triangle(0.2, 0.9, true), color, 0.8);
            break;
        case Glyph::Pause:
            // united merges the two bars into one path, which is filled once.
            FillUnit(p, box, Bar(0.2, 0.22).united(Bar(0.58, 0.22)), color, 0.75);
            break;
        case Glyph::Stop:
            FillUnit(p, box, Poly({{0.15, 0.15}, {0.85, 0.15}, {0.85, 0.85}, {0.15, 0.85}}), color, 0.7);
            break;
        case Glyph::Record: {
            QPainterPath c;
            c.addEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
            // The dot is painted in pal.record whatever color is passed, so it keeps the palette's
            // record colour in every button state.
            FillUnit(p, box, c, pal.record, 0.75);
            break;
        }
        case Glyph::RecordPause: {
            QPainterPath c;
            c.addEllipse(QRectF(0.0, 0.2, 0.6, 0.6));
            FillUnit(p, box, c, pal.record, 0.9);
            // The circle takes the left 0.6 of the unit square and the thin bars sit at 0.68 and
            // 0.86; both calls use scale 0.9, so they share one placed square.
            FillUnit(p, box, Bar(0.68, 0.1).united(Bar(0.86, 0.1)), color, 0.9);
            break;
        }
        case Glyph::SkipBack:
            // A bar at the far left followed by a left-pointing triangle; SkipForward mirrors
            // this.
            FillUnit(p, box, Bar(0.1, 0.14).united(Triangle(0.3, 0.9, false)), color, 0.8);
            break;
        case Glyph::SkipForward:
            FillUnit(p, box, Triangle(0.1, 0.7, true).united(Bar(0.76, 0.14)), color, 0.8);
            break;
        case Glyph::FastBack:
            // Two triangles meet at 0.5, the tip of one touching the base of the other.
            FillUnit(p, box, Triangle(0.05, 0.5, false).united(Triangle(0.5, 0.95, false)), color, 0.85);
            break;
        case Glyph::FastForward:
            FillUnit(p, box, Triangle(0.05, 0.5, true).united(Triangle(0.5, 0.95, true)), color, 0.85);
            break;
        case Glyph::ToStart:
            // A bar, then triangles over 0.16..0.58 and 0.58..1.0; ToEnd mirrors this layout.
            FillUnit(p, box,
                     Bar(0.0, 0.12).united(Triangle(0.16, 0.58, false)).united(Triangle(0.58, 1.0, false)),
                     color, 0.85);
            break;
        case Glyph::ToEnd:
            FillUnit(p, box,
                     Triangle(0.0, 0.42, true).united(Triangle(0.42, 0.84, true)).united(Bar(0.88, 0.12)),
                     color, 0.85);
            break;
        case Glyph::Up:
            FillUnit(p, box, Poly({{0.1, 0.75}, {0.5, 0.2}, {0.9, 0.75}}), color, 0.85);
            break;
        case Glyph::Down:
            FillUnit(p, box, Poly({{0.1, 0.25}, {0.5, 0.8}, {0.9, 0.25}}), color, 0.85);
            break;
        case Glyph::Left:
            FillUnit(p, box, Triangle(0.2, 0.75, false), color, 0.75);
            break;
        case Glyph::Right:
            FillUnit(p, box, Triangle(0.25, 0.8, true), color, 0.75);
            break;
        case Glyph::Plus:
            FillUnit(p, box,
                     Poly({{0.1, 0.4}, {0.9, 0.4}, {0.9, 0.6}, {0.1, 0.6}})
                         .united(Poly({{0.4, 0.1}, {0.6, 0.1}, {0.6, 0.9}, {0.4, 0.9}})),
                     color, 0.8);
            break;
        case Glyph::Minus:
            FillUnit(p, box, Poly({{0.1, 0.4}, {0.9, 0.4}, {0.9, 0.6}, {0.1, 0.6}}), color, 0.8);
            break;
        case Glyph::Power: {
            QPainterPath path;
            path.arcMoveTo(QRectF(0.15, 0.2, 0.7, 0.7), 60);
            path.arcTo(QRectF(0.15, 0.2, 0.7, 0.7), 60, 300 - 60);
            path.moveTo(0.5, 0.08);
            path.lineTo(0.5, 0.52);
            // Power ignores color and strokes in a lighter record colour. The arc sweeps 240
            // degrees from 60, and moveTo starts the vertical line from 0.08 to 0.52 as a separate
            // subpath.
            StrokeUnit(p, box, path, pal.record.lighter(130), 0.9, thin);
            break;
        }
        case Glyph::Minimize:
            FillUnit(p, box, Poly({{0.15, 0.7}, {0.85, 0.7}, {0.85, 0.88}, {0.15, 0.88}}), color, 0.85);
            break;
        case Glyph::Close: {
            QPainterPath path;
            path.moveTo(0.2, 0.2);
            path.lineTo(0.8, 0.8);
            path.moveTo(0.8, 0.2);
            path.lineTo(0.2, 0.8);
            // Two crossing strokes, each its own subpath, slightly thicker than thin.
            StrokeUnit(p, box, path, color, 0.85, thin * 1.2);
            break;
        }
        case Glyph::FullScreen: {
            QPainterPath path;
            path.addRect(QRectF(0.12, 0.18, 0.76, 0.64));
            StrokeUnit(p, box, path, color, 0.9, thin);
            // An outline rectangle plus a filled strip from 0.18 to 0.34 across its top, both at
            // scale 0.9 so they coincide.
            FillUnit(p, box, Poly({{0.12, 0.18}, {0.88, 0.18}, {0.88, 0.34}, {0.12, 0.34}}), color, 0.9);
            break;
        }
        case Glyph::Speaker:
            FillUnit(p, box, SpeakerPath(), color, 0.85);
            {
                QPainterPath waves;
                // Two 100-degree arcs centred on 0 degrees, the right-hand side, at two radii;
                // each arcMoveTo starts a new subpath, so no line joins them.
                waves.arcMoveTo(QRectF(0.35, 0.25, 0.35, 0.5), -50);
                waves.arcTo(QRectF(0.35, 0.25, 0.35, 0.5), -50, 100);
                waves.arcMoveTo(QRectF(0.35, 0.1, 0.6, 0.8), -50);
                waves.arcTo(QRectF(0.35, 0.1, 0.6, 0.8), -50, 100);
                StrokeUnit(p, box, waves, color, 0.85, thin * 0.8);
            }
            break;
        case Glyph::Mute: {
            FillUnit(p, box, SpeakerPath(), color, 0.85);
            QPainterPath x;
            x.moveTo(0.62, 0.35);
            x.lineTo(0.92, 0.65);
            x.moveTo(0.92, 0.35);
            x.lineTo(0.62, 0.65);
            // The cross is its own two subpaths, stroked in a lighter record colour rather than
            // color.
            StrokeUnit(p, box, x, pal.record.lighter(120), 0.85, thin);
            break;
        }
        case Glyph::Gear: {
            QPainterPath gear;
            constexpr int kTeeth = 8;
            QPolygonF outline;
            // 32 outline points 11.25 degrees apart, in groups of four (two at radius 0.5, then
            // two at 0.38), give kTeeth flat-topped teeth.
            for (int i = 0; i < kTeeth * 4; ++i) {
                const double a = (i / (kTeeth * 4.0)) * 2 * M_PI;
                const double r = (i % 4 < 2) ? 0.5 : 0.38;
                outline << QPointF(0.5 + r * std::cos(a), 0.5 + r * std::sin(a));
            }
            gear.addPolygon(outline);
            gear.closeSubpath();
            QPainterPath hole;
            hole.addEllipse(QRectF(0.36, 0.36, 0.28, 0.28));
            // subtracted cuts the hole out, so the button beneath shows through instead of being
            // painted over.
            FillUnit(p, box, gear.subtracted(hole), color, 0.85);
            break;
        }
        case Glyph::Resize: {
            QPainterPath path;
            path.moveTo(0.2, 0.8);
            path.lineTo(0.8, 0.2);
            StrokeUnit(p, box, path, color, 0.85, thin);
            FillUnit(
                p, box,
                Poly({{0.5, 0.1}, {0.9, 0.1}, {0.9, 0.5}}).united(Poly({{0.1, 0.5}, {0.1, 0.9}, {0.5, 0.9}})),
                color, 0.85);
            break;
        }
        case Glyph::Loop: {
            QPainterPath arc;
            arc.arcMoveTo(QRectF(0.15, 0.15, 0.7, 0.7), 90);
            // A 270-degree arc starting at the top, with the triangle at the top acting as its
            // arrowhead.
            arc.arcTo(QRectF(0.15, 0.15, 0.7, 0.7), 90, 270);
            StrokeUnit(p, box, arc, color, 0.85, thin);
            FillUnit(p, box, Poly({{0.5, 0.0}, {0.78, 0.15}, {0.5, 0.3}}), color, 0.85);
            break;
        }
        case Glyph::Grid16: {
            QPainterPath grid;
            // 4 by 4 squares of 0.18 on a 0.24 pitch; the last ends at 0.05 + 3 × 0.24 + 0.18 =
            // 0.95, leaving equal 0.05 margins.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    grid.addRect(QRectF(0.05 + c * 0.24, 0.05 + r * 0.24, 0.18, 0.18));
            FillUnit(p, box, grid, color, 0.85);
            break;
        }
        case Glyph::Camera: {
            QPainterPath body;
            body.addRoundedRect(QRectF(0.05, 0.28, 0.9, 0.6), 0.08, 0.08);
            body.addRect(QRectF(0.3, 0.16, 0.3, 0.14));
            QPainterPath lens;
            lens.addEllipse(QRectF(0.33, 0.38, 0.34, 0.4));
            // The body and its raised top part form one path, and the lens ellipse is cut out of
            // it.
            FillUnit(p, box, body.subtracted(lens), color, 0.9);
            break;
        }
        case Glyph::Pin: {
            FillUnit(p, box, Poly({{0.1, 0.08}, {0.9, 0.08}, {0.9, 0.2}, {0.1, 0.2}}), color, 0.85);
            FillUnit(p, box,
                     Poly({{0.5, 0.28},
                           {0.85, 0.62},
                           {0.62, 0.62},
                           {0.62, 0.92},
                           {0.38, 0.92},
                           {0.38, 0.62},
                           {0.15, 0.62}}),
                     color, 0.85);
            break;
        }
        case Glyph::Keypad: {
            QPainterPath dots;
            // 3 by 3 dots of 0.24 on a 0.3 pitch, the last ending at 0.92.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    dots.addEllipse(QRectF(0.08 + c * 0.3, 0.08 + r * 0.3, 0.24, 0.24));
            FillUnit(p, box, dots, color, 0.85);
            break;
        }
        case Glyph::Clock: {
            QPainterPath face;
            face.addEllipse(QRectF(0.08, 0.08, 0.84, 0.84));
            // The two hands are separate subpaths started at the centre; the face and hands are
            // stroked, not filled.
            face.moveTo(0.5, 0.5);
            face.lineTo(0.5, 0.22);
            face.moveTo(0.5, 0.5);
            face.lineTo(0.72, 0.6);
            StrokeUnit(p, box, face, color, 0.85, thin);
            break;
        }
        case Glyph::Tv: {
            QPainterPath tv;
            tv.addRoundedRect(QRectF(0.05, 0.3, 0.9, 0.6), 0.1, 0.1);
            tv.moveTo(0.3, 0.05);
            tv.lineTo(0.5, 0.3);
            tv.lineTo(0.7, 0.05);
            StrokeUnit(p, box, tv, color, 0.9, thin);
            break;
        }
        case Glyph::Scan: {
            QPainterPath lens;
            lens.addEllipse(QRectF(0.08, 0.08, 0.55, 0.55));
            lens.moveTo(0.55, 0.55);
            lens.lineTo(0.9, 0.9);
            StrokeUnit(p, box, lens, color, 0.85, thin * 1.1);
            break;
        }
        case Glyph::Panel: {
            QPainterPath panel;
            panel.addRoundedRect(QRectF(0.0, 0.2, 1.0, 0.6), 0.08, 0.08);
            StrokeUnit(p, box, panel, color, 0.9, thin * 0.9);
            QPainterPath keys;
            // Four key rectangles of width 0.13 on a 0.2 pitch, filled inside the stroked outline
            // at the same scale.
            for (int c = 0; c < 4; ++c) keys.addRect(QRectF(0.12 + c * 0.2, 0.4, 0.13, 0.2));
            FillUnit(p, box, keys, color, 0.9);
            break;
        }
    }
}

}  // namespace artwork
