/*
 * CTVFrameWindow is the frame's frameless, black Qt widget, registered on the message bus through
 * its link, with the skinned face as a child. It carries out the frame's window requests:
 * geometry, size limits, full screen, always-on-top, menu, pointer and closing. It passes Qt
 * events on to the frame and its key handler, and input is forwarded only while a frame is
 * attached and not closing. Closing goes through the event loop and waits until popups, modal
 * dialogs and the frame's creation have finished.
 */
#include "tv/app/tv_frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "common/ids/ids.h"
#include "common/skin/skin_images.h"
#include "platform/ui/qt_window.h"
#include "tv/app/tv_frame.h"
#include "tv/ui/keys/qt_key_events.h"

namespace zem::tv {

CTVFrameWindow::CTVFrameWindow(platform::bus::IMessageBus& bus, platform::IClock& clock)
    : m_link(bus, *this), m_face(*this, clock, skin::ReadShellFile(), this) {
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(ids::kTvProgram.title);
    // The widget gets its own native window, which Native() hands to platform code.
    setAttribute(Qt::WA_NativeWindow);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // A failed registration does not stop construction; it is only reported through Registered().
    m_bRegistered = m_link.Register();
}

CTVFrameWindow::~CTVFrameWindow() = default;

void CTVFrameWindow::SetFrame(CTVFrame* frame) {
    m_pFrame = frame;
    // The bus link gets the same key handler, so remote commands and keys share it; a null frame
    // detaches it.
    m_link.SetKeyHandler(frame ? &frame->Keys() : nullptr);
}

bool CTVFrameWindow::FrameTakesInput() const {
    return m_pFrame && !m_pFrame->Closing();
}

Size CTVFrameWindow::ScreenSize() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen at all, 1024x768 and a depth of 32 are assumed.
    if (!s) return {1024, 768};
    return {s->geometry().width(), s->geometry().height()};
}

int CTVFrameWindow::ScreenDepth() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->depth() : 32;
}

void CTVFrameWindow::SetClientRect(Point position, Size client) {
    setGeometry(position.x, position.y, client.width, client.height);
}

Point CTVFrameWindow::ClientPosition() {
    return {geometry().x(), geometry().y()};
}

Size CTVFrameWindow::ClientSize() {
    return {width(), height()};
}

void CTVFrameWindow::SetSizeLimits(const SizeLimits& limits) {
    setMinimumSize(limits.minimum.width, limits.minimum.height);
    // A maximum of zero or less means no limit in that direction.
    setMaximumSize(limits.maximum.width > 0 ? limits.maximum.width : QWIDGETSIZE_MAX,
                   limits.maximum.height > 0 ? limits.maximum.height : QWIDGETSIZE_MAX);
}

void CTVFrameWindow::SetFullScreen(bool on) {
    if (on) {
        // Limits are cleared so a small maximum cannot stop the window from covering the screen.
        // Leaving full screen does not restore them here.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        showFullScreen();
        setCursor(Qt::BlankCursor);
    } else {
        unsetCursor();
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        showNormal();
    }
}

void CTVFrameWindow::SetFace(const FaceView& view) {
    // Frameless too the face lies under the video: the window is dragged by it.
    m_face.setGeometry(0, 0, view.client.width, view.client.height);
    m_face.Face().SetMuted(view.muted);
    m_face.Face().SetFullScreen(view.fullScreen);
    m_face.SetCardPresent(view.cardPresent);
    m_face.SetMode(view.mode);
}

void CTVFrameWindow::OnFaceCommand(::tv::ui::FaceCommand command) {
    if (m_pFrame) m_pFrame->OnFaceCommand(command);
}

void CTVFrameWindow::OnFaceDrag(::tv::ui::Point topLeft) {
    // The whole window moves so its top-left lands on the dragged point.
    move(topLeft.x, topLeft.y);
}

void CTVFrameWindow::SetAlwaysOnTop(bool on) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) show();  // changing the flag hides the window
}

void CTVFrameWindow::ShowFrame() {
    show();
    update();
}

void CTVFrameWindow::RequestClose() {
    // Closed from the event loop, so a timer or bus handler that asks finishes first.
    m_bClosePending = true;
    QTimer::singleShot(0, this, [this] { CloseWhenLoopsEnded(); });
}

void CTVFrameWindow::CloseWhenLoopsEnded() {
    // A timer still queued after the close has completed returns here.
    if (!m_bClosePending) return;
    // A dialog, a menu or a scan runs its own loop over the frame's objects: end it and
    // close once its loop has returned. A frame still being created is closed after.
    QWidget* loop = QApplication::activePopupWidget();
    if (!loop) loop = QApplication::activeModalWidget();
    if (loop) loop->close();
    // While a loop widget was found, or the frame is still being created, the check repeats every
    // 20 ms.
    if (loop || (m_pFrame && !m_pFrame->Created())) {
        QTimer::singleShot(20, this, [this] { CloseWhenLoopsEnded(); });
        return;
    }
    // Cleared before close() so any retries still queued do nothing.
    m_bClosePending = false;
    close();
}

platform::NativeWindow* CTVFrameWindow::Native() {
    return platform::ToNativeWindow(this);
}

void CTVFrameWindow::BringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void CTVFrameWindow::closeEvent(QCloseEvent* event) {
    // The frame is destroyed before the window leaves the bus.
    if (m_pFrame) m_pFrame->Destroy();
    m_link.Unregister();
    event->accept();
}

void CTVFrameWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_pFrame) m_pFrame->OnClientResized();
}

void CTVFrameWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_pFrame) m_pFrame->OnClientMoved();
}

void CTVFrameWindow::contextMenuEvent(QContextMenuEvent*) {
    if (FrameTakesInput()) m_pFrame->Keys().OnVideoRightButton();
}

void CTVFrameWindow::ShowMenu() {
    if (!FrameTakesInput()) return;
    QMenu menu(this);
    for (const FrameMenuItem& item : m_pFrame->Menu()) {
        // An item id of 0 is a separator.
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        action->setData(item.id);
        // Only checked items become checkable, so unchecked items show no check mark.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
    // The menu runs its own loop, so the frame may begin closing meanwhile. Input is checked again
    // before the chosen id is passed on.
    if (QAction* chosen = menu.exec(QCursor::pos()); chosen && FrameTakesInput())
        m_pFrame->OnMenuCommand(chosen->data().toUInt());
}

void CTVFrameWindow::SetPointerVisible(bool visible) {
    if (visible)
        unsetCursor();
    else
        setCursor(Qt::BlankCursor);
}

void CTVFrameWindow::mousePressEvent(QMouseEvent* event) {
    // A left press is consumed only when the key handler reports it handled; otherwise Qt's
    // default handling runs.
    if (event->button() == Qt::LeftButton && FrameTakesInput() && m_pFrame->Keys().OnVideoLeftButton())
        return;
    QWidget::mousePressEvent(event);
}

void CTVFrameWindow::keyPressEvent(QKeyEvent* event) {
    // Keys fall back to Qt's default handling when no frame takes input or the key handler does
    // not take the event.
    if (!FrameTakesInput() || !::tv::ui::ForwardKeyEvent(m_pFrame->Keys(), *event))
        QWidget::keyPressEvent(event);
}

void CTVFrameWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!FrameTakesInput() || !::tv::ui::ForwardKeyEvent(m_pFrame->Keys(), *event))
        QWidget::keyReleaseEvent(event);
}

void CTVFrameWindow::mouseDoubleClickEvent(QMouseEvent*) {
    // Double clicks toggle full screen whenever a frame is attached, even while it closes.
    if (m_pFrame) m_pFrame->SetFullScreen(!m_pFrame->FullScreen());
}

}  // namespace zem::tv
