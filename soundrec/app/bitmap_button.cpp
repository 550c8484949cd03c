/*
 * Draws the recorder's transport buttons. The constructor paints all four looks of a button into
 * pixmaps through DrawLook, which layers the bevel, an etched highlight for the disabled look, the
 * glyph and a focus ring for the focused look. paintEvent then only copies the pixmap that
 * CurrentLook picks from the button's state. Size, colours and glyph shapes are fixed constants,
 * and every look fills the whole 40 by 28 widget.
 */
#include "soundrec/app/bitmap_button.h"

#include <QPainter>
#include <QPainterPath>

namespace audora {

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 28;

const QColor kFace(0xD4, 0xD0, 0xC8);
const QColor kPushedFace(0xB4, 0xB0, 0xA8);
const QColor kLight(0xFF, 0xFF, 0xFF);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDark(0x40, 0x40, 0x40);
const QColor kFocusRing(0x1E, 0x5A, 0xC8);
const QColor kGlyph(0x10, 0x10, 0x10);
const QColor kRecordRed(0xD0, 0x10, 0x10);
const QColor kGreyGlyph(0xA0, 0x9C, 0x94);

// The raised or sunken frame around the face.
void DrawBevel(QPainter& p, bool sunken) {
    // For this rectangle, bottomRight is (39, 27), so the outer lines sit on the widget's last row
    // and column.
    const QRect r(0, 0, kWidth, kHeight);
    p.fillRect(r, sunken ? kPushedFace : kFace);
    const QColor topLeft = sunken ? kDark : kLight;
    const QColor bottomRight = sunken ? kLight : kDark;
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // A second line one pixel inside the bottom and right edges: shadow grey when raised, face
    // colour when sunken, so a pushed button loses its inner shadow.
    p.setPen(sunken ? kFace : kShadow);
    p.drawLine(1, kHeight - 2, kWidth - 2, kHeight - 2);
    p.drawLine(kWidth - 2, 1, kWidth - 2, kHeight - 2);
}

// A triangle pointing right, with its tip at `right` halfway between `top` and `bottom`. For
// example, (-5, 7, -7, 7) gives the play arrow, 12 wide and 14 high around the centre.
QPolygonF Triangle(qreal left, qreal right, qreal top, qreal bottom) {
    return QPolygonF({QPointF(left, top), QPointF(right, (top + bottom) / 2), QPointF(left, bottom)});
}

// The glyph centred in the face, shifted by `offset` pixels for the pushed look.
void DrawGlyph(QPainter& p, CBitmapButton::Glyph glyph, const QColor& color, int offset) {
    p.save();
    // Moves the origin to the face's centre (20, 14), plus the offset, so glyph coordinates are
    // relative to the centre.
    p.translate(kWidth / 2.0 + offset, kHeight / 2.0 + offset);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    switch (glyph) {
        case CBitmapButton::Glyph::Play:
            p.drawPolygon(Triangle(-5, 7, -7, 7));
            break;
        case CBitmapButton::Glyph::Stop:
            p.drawRect(QRectF(-6, -6, 12, 12));
            break;
        case CBitmapButton::Glyph::Record:
            p.drawEllipse(QPointF(0, 0), 6.5, 6.5);
            break;
        case CBitmapButton::Glyph::SeekStart:  // |<<
            p.drawRect(QRectF(-9, -6, 2, 12));
            // The mirror flips the two triangles so they point left, and Triangle(-1, 7) lands at
            // -7..1. The bar was drawn before the flip and stays at -9..-7 on the left.
            p.scale(-1, 1);
            p.drawPolygon(Triangle(-1, 7, -6, 6));
            p.drawPolygon(Triangle(-7, 1, -6, 6));
            break;
        case CBitmapButton::Glyph::SeekEnd:  // >>|
            p.drawPolygon(Triangle(-9, -1, -6, 6));
            p.drawPolygon(Triangle(-1, 7, -6, 6));
            p.drawRect(QRectF(7, -6, 2, 12));
            break;
    }
    // Undoes the translation, the mirror and the brush, so the next DrawGlyph call starts from the
    // face's own coordinates.
    p.restore();
}

QPixmap DrawLook(CBitmapButton::Glyph glyph, CBitmapButton::Look look) {
    QPixmap pixmap(kWidth, kHeight);
    QPainter p(&pixmap);
    DrawBevel(p, look == CBitmapButton::kPushed);
    // Antialiasing is switched on only after the bevel, so the frame lines stay one pixel sharp.
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = glyph == CBitmapButton::Glyph::Record ? kRecordRed : kGlyph;
    if (look == CBitmapButton::kDisabled) {
        color = kGreyGlyph;
        // An etched highlight under the grey glyph, as disabled controls show.
        DrawGlyph(p, glyph, kLight, 1);
    }
    // The pushed look moves the glyph one pixel right and down, matching the sunken bevel.
    DrawGlyph(p, glyph, color, look == CBitmapButton::kPushed ? 1 : 0);
    if (look == CBitmapButton::kFocused) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kFocusRing, 2));
        p.setBrush(Qt::NoBrush);
        // The ring is drawn without antialiasing and spans QRect(3, 3, 33, 21), inside the bevel.
        p.drawRoundedRect(QRect(3, 3, kWidth - 7, kHeight - 7), 3, 3);
    }
    return pixmap;
}

}  // namespace

CBitmapButton::CBitmapButton(Glyph glyph, const QString& toolTip, QWidget* parent) : QAbstractButton(parent) {
    // Relies on the enum order kNormal, kPushed, kFocused, kDisabled being 0 to 3, with kLookCount
    // as 4.
    for (int look = 0; look < kLookCount; ++look) m_looks[look] = DrawLook(glyph, static_cast<Look>(look));
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setFocusPolicy(Qt::StrongFocus);
    // The pixmap covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(kWidth, kHeight);
}

CBitmapButton::Look CBitmapButton::CurrentLook() const {
    if (!isEnabled()) return kDisabled;
    if (isDown()) return kPushed;
    if (hasFocus()) return kFocused;
    return kNormal;
}

QSize CBitmapButton::sizeHint() const {
    return QSize(kWidth, kHeight);
}

void CBitmapButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_looks[CurrentLook()]);
}

}  // namespace audora
