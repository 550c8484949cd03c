/*
 * Checks the splash window in a real QApplication driven by a ManualClock: its title, fixed size,
 * frameless flag and centring on the primary screen. It also checks that one 150 ms period changes
 * both Frame() and the grabbed pixels, and that destroying the window leaves no timer running.
 */
#include "tv/ui/splash/splash_window.h"

#include "platform/clock/manual_clock.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace tv::ui {
namespace {

TEST(SplashWindow, BorderlessCentredAndTitled) {
    int argc = 0;
    QApplication app(argc, nullptr);
    platform::ManualClock clock;
    {
        CSplashWindow splash(clock);
        EXPECT_EQ(splash.windowTitle(), QStringLiteral("Veltronix TV Tuner"));
        EXPECT_EQ(splash.size(), QSize(500, 280));
        EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(splash.geometry().center().x() - screen.center().x(), 0);
        // Vertical centring may be off by one pixel when the spare height is odd.
        EXPECT_LE(std::abs(splash.geometry().center().y() - screen.center().y()), 1);
        splash.show();
        const QImage first = splash.grab().toImage();
        clock.Advance(150);
        EXPECT_EQ(splash.Frame(), 1);
        const QImage second = splash.grab().toImage();
        EXPECT_NE(first, second);  // the frames differ
    }
    clock.Advance(1000);  // the window is gone: its timer no longer runs
    EXPECT_EQ(clock.ActiveTimerCount(), 0u);
}

}  // namespace
}  // namespace tv::ui
