/*
 * Adapts CSkinSurface to a QWidget: Qt mouse events become surface pointer calls, and the
 * surface's ISurfaceHost requests become Qt repaints, mouse grabs and window moves. The focus or
 * pressed look is kept as one m_overlay, drawn in paintEvent after the face and the dynamic
 * drawing, and dropped when its rectangle is invalidated. Window drags use the platform's system
 * move when it starts; otherwise the widget moves the window itself until the left button is
 * released.
 */
#include "tv/ui/toolkit/skin_surface_widget.h"

#include "tv/ui/toolkit/surface_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>

namespace tv::ui {
namespace {
Point ToPoint(const QPointF& p) {
    // Truncates toward zero, so a fractional position maps to the pixel it falls in for
    // non-negative coordinates.
    return Point{static_cast<int>(p.x()), static_cast<int>(p.y())};
}
QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
}  // namespace

CSkinSurfaceWidget::CSkinSurfaceWidget(const zem::skin::CSkinImages& images, platform::IClock& clock,
                                       CPButton buttons, Rules rules, QWidget* parent)
    : QWidget(parent),
      m_images(images),
      m_rules(std::move(rules)),
      m_surface(std::make_unique<CSkinSurface>(*this, clock, std::move(buttons))) {
    // Mouse tracking delivers moves without a pressed button, which hover and the tool tips need.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CSkinSurfaceWidget::ButtonEnabled(unsigned id) const {
    // With no rule, every button is enabled, and so is the face drag (id 0).
    return m_rules.enabled ? m_rules.enabled(id) : true;
}

void CSkinSurfaceWidget::ButtonCommand(unsigned id) {
    if (m_rules.command) m_rules.command(id);
}

void CSkinSurfaceWidget::RepeatCommand(unsigned id) {
    if (m_rules.repeat)
        m_rules.repeat(id);
    else
        ButtonCommand(id);
}

void CSkinSurfaceWidget::Invalidate(const Rect& rect) {
    // The overlay is dropped only on an exact rectangle match; the repaint then shows the normal
    // face there.
    if (m_overlay && m_overlay->rect == rect) m_overlay.reset();
    update(ToQRect(rect));
}

void CSkinSurfaceWidget::ShowImagePart(unsigned imageId, const Rect& rect, Point origin) {
    m_overlay = Overlay{imageId, rect, origin};
    // repaint calls paintEvent synchronously, so the look appears before the next pointer event.
    repaint(ToQRect(rect));  // at once, without waiting for the event loop
}

void CSkinSurfaceWidget::SetPointerCapture(bool on) {
    if (on)
        grabMouse();
    else
        releaseMouse();
}

void CSkinSurfaceWidget::BeginWindowDrag(Point pressPoint) {
    QWindow* handle = window()->windowHandle();
    // When there is no window handle or startSystemMove fails, the press point is stored and
    // mouseMoveEvent moves the window by hand.
    if (handle == nullptr || !handle->startSystemMove()) m_manualDrag = QPoint(pressPoint.x, pressPoint.y);
}

void CSkinSurfaceWidget::HideToolTip() {
    QToolTip::hideText();
}

void CSkinSurfaceWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintFace(p, *m_surface, m_images);
    if (m_rules.paintDynamic) m_rules.paintDynamic(p);
    if (m_overlay) PaintImagePart(p, m_images.Image(m_overlay->imageId), m_overlay->rect, m_overlay->origin);
}

void CSkinSurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_manualDrag) {
        // During a manual drag, moves go to the window only, never to the surface or the tool
        // tips; the window is placed at the global pointer position minus the press point.
        window()->move(event->globalPosition().toPoint() - *m_manualDrag);
        return;
    }
    const Point p = ToPoint(event->position());
    m_surface->OnPointerMove(p);
    if (const std::string* text = m_tips.TextAt(p))
        QToolTip::showText(event->globalPosition().toPoint(), QString::fromStdString(*text), this);
    else
        QToolTip::hideText();
}

void CSkinSurfaceWidget::mousePressEvent(QMouseEvent* event) {
    // Only the left button reaches the surface.
    if (event->button() == Qt::LeftButton) m_surface->OnButtonDown(ToPoint(event->position()));
}

void CSkinSurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The manual drag ends before the surface sees the release.
    m_manualDrag.reset();
    m_surface->OnButtonUp(ToPoint(event->position()));
}

}  // namespace tv::ui
