/*
 * Tests CControlPanelWidget with a real QApplication and an in-process window bus. MakeWidget
 * creates the widget first, binds the panel with SetPanel, and only then calls Create with the FM
 * layout. The checks cover the window's title, frame, icon and registration on the bus, and the
 * painted pixels compared with the built-in skin images. They also cover the sizes through the
 * strip and mode animations, and whether mouse and close events reach the panel. Grab renders the
 * widget to RGB32, so pixel colours compare exactly.
 */
#include "tv/ui/panel/control_panel_widget.h"

#include "common/skin/skin_ids.h"
#include "platform/bus/in_process_bus.h"
#include "tv/ui/panel/tests/panel_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

namespace tv::ui::testing {
namespace {

class PanelWidgetTest : public PanelTest {
protected:
    // One application serves the whole suite. argc is static because QApplication keeps a
    // reference to it for its whole life.
    static void SetUpTestSuite() {
        static int argc = 0;
        app = std::make_unique<QApplication>(argc, nullptr);
    }
    static void TearDownTestSuite() { app.reset(); }
    static inline std::unique_ptr<QApplication> app;

    platform::bus::CInProcessBus bus;
    std::unique_ptr<CControlPanelWidget> widget;

    void MakeWidget() {
        widget = std::make_unique<CControlPanelWidget>("Default", &bus);
        panel = std::make_unique<CControlPanel>(PanelServices{clock, boxes, host});
        widget->SetPanel(panel.get());
        PanelSettings settings;
        settings.fmLayout = true;
        ASSERT_TRUE(panel->Create(widget.get(), settings));
    }
    QImage Grab() { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Counts the matching pixels in the half-open area from left to right-1 and from top to
    // bottom-1.
    static int CountColour(const QImage& image, const Rect& r, QColor colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (image.pixelColor(x, y) == colour) ++n;
        return n;
    }
};

TEST_F(PanelWidgetTest, IsAFramelessNamedWindowThatPaintsFacesAndDisplay) {
    MakeWidget();
    EXPECT_EQ(widget->windowTitle(), QString("Veltronix TV Control Panel"));
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_NE(bus.FindWindowA(nullptr, "Veltronix TV Control Panel"), platform::bus::kNoWindow);
    EXPECT_EQ(widget->size(), QSize(480, 93));
    EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(widget->windowIcon().isNull()) << "icon 157";
    EXPECT_EQ(CControlPanelWidget::ImageIds().size(), 38u);
    EXPECT_EQ(CControlPanelWidget::SkinnableImageIds().size(), 16u);

    panel->SetClock(12, 34, 56);
    const QImage image = Grab();
    // This is the same colour as the painter's display colour.
    const QColor text(242, 194, 0);
    EXPECT_GT(CountColour(image, DisplayRect(4), text), 10) << "the clock";
    EXPECT_GT(CountColour(image, DisplayRect(3), text), 10) << "the channel number";
    // Texts stay inside their rectangles: nothing of the clock below rectangle 4.
    EXPECT_EQ(CountColour(image, Rect{20, 60, 100, 64}, text), 0);
    // The faces come from the built-in images.
    const QImage left = widget->Images().Image(zem::skin::kLeftFmNormal);
    EXPECT_EQ(image.pixelColor(5, 5), left.pixelColor(5, 5));
    const QImage right = widget->Images().Image(zem::skin::kRightFace[0].normal);
    // The right face sits at x 257, so window pixel 470 maps to image column 213.
    EXPECT_EQ(image.pixelColor(470, 90), right.pixelColor(470 - 257, 90));
}

TEST_F(PanelWidgetTest, TheStripAndLongNamesPaintInsideTheWindow) {
    MakeWidget();
    panel->ShowNumberStrip(true);
    clock.Advance(100);
    EXPECT_EQ(widget->size(), QSize(480, 130));
    const QImage strip = widget->Images().Image(zem::skin::kNumberStrip.normal);
    const QImage image = Grab();
    // The strip is drawn from y 93 down, so row 120 is image row 27.
    EXPECT_EQ(image.pixelColor(100, 120), strip.pixelColor(100, 120 - 93));
    // Every mode paints, mid-animation too.
    for (int mode = 0; mode < kModeCount; ++mode) {
        panel->ChangeMode(mode);
        Grab();
        clock.Advance(30);
        Grab();
        clock.Advance(1000);
    }
    // The loop ends in time shift, whose narrow face leaves the window 349 wide.
    EXPECT_EQ(widget->size(), QSize(349, 93));
}

TEST_F(PanelWidgetTest, PointerAndCloseReachThePanel) {
    MakeWidget();
    const Rect r = panel->Surface().Buttons()[kBtnChannelUp];
    const QPointF p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, p, widget->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, widget->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &move);
    QApplication::sendEvent(widget.get(), &press);
    QApplication::sendEvent(widget.get(), &release);
    EXPECT_EQ(host.channel, 4);

    widget->ShowPanel(true);
    widget->move(200, 150);
    QApplication::processEvents();
    EXPECT_EQ(panel->Position().x, 200);
    QCloseEvent close;
    QApplication::sendEvent(widget.get(), &close);
    // The panel ignores the close event and closes the host's main window instead.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(host.calls.back(), "close") << "closing the panel closes the main window";
}

}  // namespace
}  // namespace tv::ui::testing
