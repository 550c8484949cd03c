// Drawing vocabulary of the artwork tool: palettes, button looks and glyphs.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

namespace artwork {

struct Palette {
    QString name;
    QColor bodyTop, bodyBottom;  // face body gradient
    QColor edgeLight, edgeDark;  // bevels
    QColor buttonTop, buttonBottom;
    QColor glyph, glyphDim;
    QColor accent, accentLight;  // hover rim and lit looks
    QColor pressedTop, pressedBottom;
    QColor record;  // red of record and power
    QColor lcdRim;
};

Palette DefaultPalette();
Palette GraphitePalette();

enum class ButtonState { Normal, Focus, Pressed };

enum class Glyph {
    Text,
    Play,
    Pause,
    Stop,
    Record,
    RecordPause,
    SkipBack,
    SkipForward,
    FastBack,
    FastForward,
    ToStart,
    ToEnd,
    Up,
    Down,
    Left,
    Right,
    Plus,
    Minus,
    Power,
    Minimize,
    Close,
    FullScreen,
    Speaker,
    Mute,
    Gear,
    Resize,
    Loop,
    Grid16,
    Camera,
    Pin,
    Keypad,
    Clock,
    Tv,
    Scan,
    Panel,
};

struct ButtonArt {
    QRect rect;  // in image coordinates, right and bottom exclusive
    Glyph glyph;
    QString text = {};  // for Glyph::Text
};

// The face body: vertical gradient with a bevelled edge.
void PaintBody(QPainter& p, const QRect& r, const Palette& pal, bool bevel = true);
// A black display window with a sunken rim.
void PaintLcd(QPainter& p, const QRect& r, const Palette& pal);
// A button in one of its three looks.
void PaintButton(QPainter& p, const ButtonArt& b, ButtonState state, const Palette& pal);
void PaintGlyph(QPainter& p, const QRectF& box, Glyph glyph, const QString& text, const QColor& color,
                const Palette& pal);
// A small engraved caption.
void PaintCaption(QPainter& p, const QRect& r, const QString& text, const QColor& color, int pixelSize,
                  int flags = Qt::AlignCenter);

}  // namespace artwork
