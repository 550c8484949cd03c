/*
 * Hosts the control panel in a frameless Qt top-level window and implements IPanelWindow for
 * CControlPanel. Pointer, move, tool-tip and close events become panel calls, and keys go first to
 * the installed key handler. Painting is delegated to CPanelPainter, with at most one image
 * overlay drawn on top. Skinnable images come from the shell file and the rest from built-in
 * images. Until SetPanel is called, the pointer, move, tool-tip and close paths forward nothing
 * and painting fills black.
 */
#include "tv/ui/panel/control_panel_widget.h"

#include "common/ids/ids.h"
#include "common/skin/skin_ids.h"
#include "tv/ui/panel/panel_painter.h"
#include "tv/ui/toolkit/surface_painter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

namespace tv::ui {
namespace {

Point ToPoint(const QPointF& p) {
    return Point{static_cast<int>(p.x()), static_cast<int>(p.y())};
}
QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Collects ids from the left-face, number-strip and right-face tables, taking the normal, focus
// and pressed image of each, followed by the volume, mark and review images. Ids unknown to
// FindBitmapInfo are skipped, and skinnableOnly keeps only those flagged skinnable.
std::vector<unsigned> PanelImages(bool skinnableOnly) {
    std::vector<unsigned> ids;
    auto add = [&](unsigned id) {
        const zem::skin::BitmapInfo* info = zem::skin::FindBitmapInfo(id);
        if (info != nullptr && (!skinnableOnly || info->skinnable)) ids.push_back(id);
    };
    for (const auto& t : {zem::skin::kLeftFm, zem::skin::kLeftNoFm, zem::skin::kNumberStrip}) {
        add(t.normal);
        add(t.focus);
        add(t.pressed);
    }
    for (const auto& t : zem::skin::kRightFace) {
        add(t.normal);
        add(t.focus);
        add(t.pressed);
    }
    for (unsigned id : {zem::skin::kVolumeFill, zem::skin::kVolumeBack, zem::skin::kTimeShiftMark,
                        zem::skin::kRecordMark, zem::skin::kReviewProgress, zem::skin::kReviewThumb,
                        zem::skin::kReviewThumbFocus, zem::skin::kReviewLabel})
        add(id);
    return ids;
}

std::vector<unsigned> BuiltinOnly() {
    std::vector<unsigned> ids;
    // Returns the ids of ImageIds that are not skinnable, in ImageIds order; these are loaded from
    // built-in images only.
    const auto& skinnable = CControlPanelWidget::SkinnableImageIds();
    for (unsigned id : CControlPanelWidget::ImageIds())
        if (std::find(skinnable.begin(), skinnable.end(), id) == skinnable.end()) ids.push_back(id);
    return ids;
}

}  // namespace

const std::vector<unsigned>& CControlPanelWidget::ImageIds() {
    // The list is built on the first call and kept for the program's lifetime. C++ initialises a
    // function-local static only once, even with concurrent callers.
    static const std::vector<unsigned> kIds = PanelImages(false);
    return kIds;
}

const std::vector<unsigned>& CControlPanelWidget::SkinnableImageIds() {
    static const std::vector<unsigned> kIds = PanelImages(true);
    return kIds;
}

CControlPanelWidget::CControlPanelWidget(const std::string& shellFile, platform::bus::IMessageBus* bus)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(zem::ids::kTvControlPanel.title);
    setMouseTracking(true);
    // With opaque painting Qt does not clear the background first, so paintEvent must cover the
    // whole widget, either with the painter or with a black fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setWindowIcon(QIcon(QPixmap::fromImage(zem::skin::BuiltinImage(zem::skin::kPanelIcon))));
    // The two lists do not overlap because BuiltinOnly removes every skinnable id.
    m_images.Load(shellFile, SkinnableImageIds());
    m_images.LoadBuiltin(BuiltinOnly());
    if (bus != nullptr) {
        // Found by title; the panel acts on no message.
        m_registration = bus->RegisterWindow(
            platform::bus::WindowDesc{"",
                                      zem::ids::kTvControlPanel.title,
                                      [](unsigned, std::uintptr_t, std::intptr_t) { return 0; },
                                      {}});
    }
}

CControlPanelWidget::~CControlPanelWidget() = default;

bool CControlPanelWidget::ReloadSkin(const std::string& shellFile) {
    if (!m_images.Reload(shellFile, SkinnableImageIds())) return false;
    update();
    return true;
}

PanelSize CControlPanelWidget::ScreenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen, the size falls back to 1024 by 768, the same value CHeadlessPanelWindow
    // reports.
    if (!s) return {1024, 768};
    return {s->geometry().width(), s->geometry().height()};
}

void CControlPanelWidget::Move(Point topLeft) {
    move(topLeft.x, topLeft.y);
}

void CControlPanelWidget::Resize(PanelSize size) {
    setFixedSize(size.width, size.height);
}

void CControlPanelWidget::ShowPanel(bool show) {
    if (show) {
        // A minimized panel is restored to normal before it is shown and raised.
        if (isMinimized()) showNormal();
        QWidget::show();
        raise();
    } else {
        hide();
    }
}

void CControlPanelWidget::Invalidate(const Rect& rect) {
    // An empty rect means a full repaint and drops the overlay. A rect equal to the overlay's rect
    // also drops it. Any other rect repaints with the overlay still drawn on top.
    if (rect.IsEmpty()) {
        m_overlay.reset();
        update();
        return;
    }
    if (m_overlay && m_overlay->rect == rect) m_overlay.reset();
    update(ToQRect(rect));
}

void CControlPanelWidget::ShowImagePart(unsigned imageId, const Rect& rect, Point origin) {
    m_overlay = Overlay{imageId, rect, origin};
    // repaint paints at once instead of queueing as update does, so the image part appears before
    // this call returns.
    repaint(ToQRect(rect));
}

void CControlPanelWidget::SetPointerCapture(bool on) {
    if (on)
        grabMouse();
    else
        releaseMouse();
}

void CControlPanelWidget::BeginWindowDrag(Point pressPoint) {
    QWindow* handle = windowHandle();
    // When no system move starts, the press point is kept. mouseMoveEvent then moves the window so
    // the pressed spot stays under the pointer until the left button is released.
    if (handle == nullptr || !handle->startSystemMove()) m_manualDrag = QPoint(pressPoint.x, pressPoint.y);
}

void CControlPanelWidget::HideToolTip() {
    QToolTip::hideText();
}

void CControlPanelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_pPanel == nullptr) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // The overlay is painted after the panel so that it covers that part of the face.
    m_painter.Paint(p, *m_pPanel, m_images, PanelSize{width(), height()});
    if (m_overlay) PaintImagePart(p, m_images.Image(m_overlay->imageId), m_overlay->rect, m_overlay->origin);
}

void CControlPanelWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_manualDrag) {
        move(event->globalPosition().toPoint() - *m_manualDrag);
        return;
    }
    if (m_pPanel) m_pPanel->OnPointerMove(ToPoint(event->position()));
}

void CControlPanelWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pPanel) m_pPanel->OnButtonDown(ToPoint(event->position()));
}

void CControlPanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_manualDrag.reset();
    if (m_pPanel) m_pPanel->OnButtonUp(ToPoint(event->position()));
}

void CControlPanelWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_pPanel) m_pPanel->OnMoved(Point{x(), y()});
}

void CControlPanelWidget::closeEvent(QCloseEvent* event) {
    // Closing the panel ends the program: the main window closes.
    event->ignore();
    if (m_pPanel) m_pPanel->Host().CloseMain();
}

void CControlPanelWidget::keyPressEvent(QKeyEvent* event) {
    // Keys the handler does not take go to QWidget's default handling, and so do all keys when no
    // handler is set.
    if (!m_keys || !m_keys(*event)) QWidget::keyPressEvent(event);
}

void CControlPanelWidget::keyReleaseEvent(QKeyEvent* event) {
    if (!m_keys || !m_keys(*event)) QWidget::keyReleaseEvent(event);
}

bool CControlPanelWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_pPanel) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::string* text = m_pPanel->ToolTips().TextAt(ToPoint(help->pos())))
            QToolTip::showText(help->globalPos(), QString::fromStdString(*text), this);
        else
            QToolTip::hideText();
        // While a panel is set, tool-tip events are always consumed: the text under the pointer is
        // shown, or any shown tip is hidden when there is none.
        return true;
    }
    return QWidget::event(event);
}

}  // namespace tv::ui
