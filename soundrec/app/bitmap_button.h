// A transport button drawn from bitmaps: its four looks (normal, pushed, focused,
// disabled) are painted once when the button is made, so a repaint is only a blit.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <array>

namespace audora {

class CBitmapButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Glyph { Play, Stop, Record, SeekStart, SeekEnd };
    enum Look { kNormal, kPushed, kFocused, kDisabled, kLookCount };

    CBitmapButton(Glyph glyph, const QString& toolTip, QWidget* parent = nullptr);

    // The look the button's state calls for: disabled before pushed before focused.
    Look CurrentLook() const;
    const QPixmap& LookPixmap(Look look) const { return m_looks[look]; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QPixmap, kLookCount> m_looks;
};

}  // namespace audora
