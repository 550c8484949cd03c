/*
 * Builds the splash window: loads the eight built-in splash frames into m_frames, fixes the size
 * and title, and centres the window on the primary screen. The animation's frame callback only
 * schedules a repaint, and paintEvent draws whichever frame CSplashAnimation currently reports, or
 * black when that image is null.
 */
#include "tv/ui/splash/splash_window.h"

#include "common/skin/skin_ids.h"
#include "common/skin/skin_images.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace tv::ui {

CSplashWindow::CSplashWindow(platform::IClock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::SplashScreen),
      m_animation(clock, [this](int) { update(); }) {
    for (int i = 0; i < CSplashAnimation::kFrameCount; ++i)
        m_frames[static_cast<size_t>(i)] =
            zem::skin::BuiltinImage(zem::skin::kSplashFirst + static_cast<unsigned>(i));
    setWindowTitle(QStringLiteral("Veltronix TV Tuner"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Integer halving of the spare space: on a 1081-pixel-tall screen the top is (1081 - 280)
        // / 2 = 400, leaving 401 below; with no primary screen the window keeps its default
        // position.
        move(area.left() + (area.width() - kWidth) / 2, area.top() + (area.height() - kHeight) / 2);
    }
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& frame = m_frames[static_cast<size_t>(m_animation.Frame())];
    if (frame.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(rect(), frame);
}

}  // namespace tv::ui
