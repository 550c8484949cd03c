/*
 * A Qt widget paints the pictures that CVideoWindow keeps in a 32-bit back buffer. Show fills that
 * buffer on the streaming thread under m_lock and then bumps a sequence counter. Every 10 ms the
 * widget's timer compares that counter with the one it last painted and asks for a repaint when
 * they differ. The IVideoWindow calls create, reparent, place and show the widget. The widget is
 * created only when the first non-null owner arrives, and only if a QApplication exists.
 */
#include "platform/media/filters/video_window.h"

#include "platform/ui/qt_window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform::media {

class CVideoWidget : public QWidget {
public:
    explicit CVideoWidget(CVideoWindow& window) : m_window(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Input goes to the owner window (the message drain).
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const uint64_t sequence = m_window.Sequence();
            // Repaints only when a frame has arrived since the last paint, which keeps an idle
            // widget from redrawing.
            if (sequence != m_painted) update();
        });
        m_timer.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The sequence is read before the picture, so a frame that arrives during the paint
        // triggers another repaint on the next tick.
        m_painted = m_window.Sequence();
        m_window.WithPicture([&](const uint8_t* pixels, int w, int h, size_t stride) {
            if (w <= 0 || h <= 0) {
                painter.fillRect(rect(), Qt::black);
                return;
            }
            // The QImage wraps the pixels without copying them, so it is valid only inside this
            // callback. On a little-endian machine, Format_RGB32 matches the blue-first bytes that
            // the converter writes.
            const QImage image(pixels, w, h, static_cast<qsizetype>(stride), QImage::Format_RGB32);
            painter.drawImage(rect(), image);
        });
    }

private:
    CVideoWindow& m_window;
    QTimer m_timer;
    uint64_t m_painted = 0;
};

CVideoWindow::CVideoWindow() = default;
CVideoWindow::~CVideoWindow() {
    // m_widget is a QPointer, so data() is null once Qt has deleted the widget along with its
    // parent, and deleting null does nothing.
    delete m_widget.data();
}

void CVideoWindow::SetFormat(const MediaType& type) {
    std::lock_guard lock(m_lock);
    m_type = type;
    m_width = type.video.bmiHeader.width;
    m_height = type.video.bmiHeader.height < 0 ? -type.video.bmiHeader.height : type.video.bmiHeader.height;
    // A size outside 1 to 8192 on either side leaves an empty back buffer with a zero stride,
    // which Convert refuses for every frame.
    if (m_width <= 0 || m_height <= 0 || m_width > 8192 || m_height > 8192) {
        m_width = m_height = 0;
    }
    // Rows are 32 bits wide with no padding; for example, 640 x 480 gives 2560-byte rows and
    // 1638400 bytes in all.
    m_stride = static_cast<size_t>(m_width) * 4;
    m_back.assign(m_stride * static_cast<size_t>(m_height), 0);
}

bool CVideoWindow::Show(const uint8_t* data, size_t length) {
    // try_to_lock keeps the streaming thread from ever waiting on a paint; a frame that meets a
    // busy lock is counted as dropped.
    std::unique_lock lock(m_lock, std::try_to_lock);
    // The UI thread is painting: drop rather than wait on the streaming thread.
    if (!lock.owns_lock() ||
        !m_converter.Convert(m_type, data, length, CFrameConverter::Target::Bgrx32TopDown, m_back.data(),
                             m_back.size(), m_stride)) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    m_shown.fetch_add(1, std::memory_order_relaxed);
    // The counter is bumped only after the buffer is fully written, with release order, so a
    // change in the sequence means a finished frame.
    m_sequence.fetch_add(1, std::memory_order_release);
    return true;
}

HRESULT CVideoWindow::put_Owner(NativeWindow* owner) {
    if (owner == nullptr) {
        // A null owner hides and detaches the widget but keeps it, so a later owner reuses the
        // same widget.
        if (m_widget) {
            m_widget->hide();
            m_widget->setParent(nullptr);
        }
        return S_OK;
    }
    // Without a Qt application no widget can exist, so the call fails and nothing is created.
    if (QApplication::instance() == nullptr) return E_UNEXPECTED;
    if (!m_widget) m_widget = new CVideoWidget(*this);
    m_widget->setParent(FromNativeWindow(owner));
    return S_OK;
}

HRESULT CVideoWindow::put_WindowStyle(long style) {
    if ((style & WS_CHILD) == 0) return E_INVALIDARG;  // the window always lives in its owner
    return S_OK;
}

HRESULT CVideoWindow::SetWindowPosition(long left, long top, long width, long height) {
    if (width < 0 || height < 0) return E_INVALIDARG;
    if (m_widget)
        m_widget->setGeometry(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                              static_cast<int>(height));
    return S_OK;
}

HRESULT CVideoWindow::put_Visible(bool visible) {
    // The widget is shown only while it has a parent; after a null owner it stays hidden.
    if (m_widget) m_widget->setVisible(visible && m_widget->parentWidget() != nullptr);
    return S_OK;
}

HRESULT CVideoWindow::put_MessageDrain(NativeWindow*) {
    // Input already passes through to the owner window.
    return S_OK;
}

NativeWindow* CVideoWindow::VideoWidget() {
    return m_widget ? ToNativeWindow(m_widget.data()) : nullptr;
}

}  // namespace platform::media
