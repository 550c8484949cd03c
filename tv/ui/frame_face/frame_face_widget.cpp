/*
 * Hosts CFrameFace in a Qt widget. It loads the frame images and turns Qt mouse, leave and
 * tool-tip events into calls on the face. It is also the face's own listener: commands and drags
 * go on to the owner's listener, and invalidated rectangles become partial repaints. Painting
 * hands the face's state, the frozen picture and the card flag to PaintFrame.
 */
#include "tv/ui/frame_face/frame_face_widget.h"

#include "common/skin/skin_ids.h"
#include "tv/ui/frame_face/frame_painter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tv::ui {
namespace {

// Truncates Qt's fractional positions toward zero, so (12.7, -0.5) becomes (12, 0).
Point ToPoint(const QPointF& p) {
    return Point{static_cast<int>(p.x()), static_cast<int>(p.y())};
}

}  // namespace

const std::array<unsigned, 5>& CFrameFaceWidget::ImageIds() {
    static constexpr std::array<unsigned, 5> kIds{zem::skin::kFrameTop, zem::skin::kFrameBottom,
                                                  zem::skin::kFrameSides, zem::skin::kFrameHover,
                                                  zem::skin::kFramePressed};
    return kIds;
}

// m_face gets *this through the private listener base, so its callbacks reach the three overrides
// at the end before going on to listener.
CFrameFaceWidget::CFrameFaceWidget(IFrameFaceListener& listener, platform::IClock& clock,
                                   const std::string& shellFile, QWidget* parent)
    : QWidget(parent), m_listener(listener), m_face(*this, clock) {
    m_images.Load(shellFile, ImageIds());
    // Without tracking, moves would arrive only while a button is held, and hover looks would
    // never show.
    setMouseTracking(true);
    // The face paints every pixel it owns; the background erase draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_face.Layout(Size{width(), height()}, FaceMode{});
}

void CFrameFaceWidget::SetMode(const FaceMode& mode) {
    // An unchanged layout keeps a press in progress (a held channel button repeats
    // across the tuning it causes).
    if (mode == m_face.Mode() && m_face.ClientSize() == Size{width(), height()}) return;
    m_face.Layout(Size{width(), height()}, mode);
    update();
}

bool CFrameFaceWidget::ReloadSkin(const std::string& shellFile) {
    if (!m_images.Reload(shellFile, ImageIds())) return false;
    update();
    return true;
}

void CFrameFaceWidget::SetFrozenPicture(const QImage& picture) {
    m_frozen = picture;
    update();
}

void CFrameFaceWidget::SetCardPresent(bool present) {
    if (present == m_cardPresent) return;
    m_cardPresent = present;
    update();
}

void CFrameFaceWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintFrame(p, m_face, m_images, FramePaintState{m_frozen.isNull() ? nullptr : &m_frozen, m_cardPresent});
}

void CFrameFaceWidget::resizeEvent(QResizeEvent*) {
    // Keeps the mode but lays out again, which also ends any press in progress.
    m_face.Layout(Size{width(), height()}, m_face.Mode());
    update();
}

void CFrameFaceWidget::mouseMoveEvent(QMouseEvent* event) {
    m_face.OnPointerMove(ToPoint(event->position()), ToPoint(event->globalPosition()));
}

void CFrameFaceWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QToolTip::hideText();
    m_face.OnButtonDown(ToPoint(event->position()), ToPoint(event->globalPosition()));
}

void CFrameFaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_face.OnButtonUp(ToPoint(event->position()), ToPoint(event->globalPosition()));
}

void CFrameFaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Ignored, so Qt hands the double-click on to the parent. The release that follows still
    // reaches OnButtonUp, but the first click's release already cleared the press, so it runs no
    // command.
    event->ignore();  // the owner window's
}

void CFrameFaceWidget::leaveEvent(QEvent*) {
    m_face.OnPointerLeave();
}

bool CFrameFaceWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::string* text = m_face.ToolTips().TextAt(ToPoint(help->pos())))
            QToolTip::showText(help->globalPos(), QString::fromStdString(*text), this);
        else
            QToolTip::hideText();
        // Returning true marks the tool-tip event handled, whether a tip was shown or hidden.
        return true;
    }
    return QWidget::event(event);
}

void CFrameFaceWidget::OnFaceCommand(FaceCommand command) {
    m_listener.OnFaceCommand(command);
}

void CFrameFaceWidget::OnFaceDrag(Point topLeft) {
    m_listener.OnFaceDrag(topLeft);
}

void CFrameFaceWidget::OnFaceInvalidate(const Rect& rect) {
    // Converts the face's edge rectangle to Qt's origin-and-size form.
    update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

}  // namespace tv::ui
