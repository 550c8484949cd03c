/*
 * Tests the frame face at two levels: PaintFrame output is compared pixel by pixel with the skin
 * images, and a real Qt widget receives synthetic mouse events whose commands and drags land in a
 * recording listener. The suite creates one QApplication. Before each test the fixture loads the
 * widget's built-in images and lays the face out at 365 by 302 in the default mode. Paint draws
 * onto a black image, so any area the painter leaves alone reads as qRgb(0, 0, 0). Tests that
 * press buttons or change the mode start from that fresh layout each time.
 */
#include "tv/ui/frame_face/frame_face_widget.h"

#include "common/skin/skin_ids.h"
#include "common/testing/temp_dir.h"
#include "platform/clock/manual_clock.h"
#include "tv/ui/frame_face/frame_painter.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv::ui {
namespace {

// Keeps every command by its name and every drag point in arrival order, so a test checks the
// whole sequence after sending its events.
class Listener : public IFrameFaceListener {
public:
    void OnFaceCommand(FaceCommand c) override { commands.push_back(FaceCommandName(c)); }
    void OnFaceDrag(Point p) override { drags.push_back(p); }
    std::vector<std::string> commands;
    std::vector<Point> drags;
};

class FrameFaceWidgetTest : public ::testing::Test {
protected:
    // Made and ended with the suite: a QApplication left to the exit handlers outlives Qt's globals.
    static void SetUpTestSuite() {
        // Static because QApplication keeps a reference to argc, which must stay valid for as long
        // as the application exists.
        static int argc = 0;
        app = std::make_unique<QApplication>(argc, nullptr);
    }
    static void TearDownTestSuite() { app.reset(); }
    static inline std::unique_ptr<QApplication> app;
    FrameFaceWidgetTest() {
        images.LoadBuiltin(CFrameFaceWidget::ImageIds());
        face.Layout({365, 302}, FaceMode{});
    }

    // The inner scope destroys the QPainter before the image is returned, so all painting is
    // finished when the caller reads pixels.
    QImage Paint(const FramePaintState& state = {}) {
        QImage out(365, 302, QImage::Format_RGB32);
        out.fill(Qt::black);
        {
            QPainter p(&out);
            PaintFrame(p, face, images, state);
        }
        return out;
    }
    // The expected colour: one source pixel of a loaded skin image.
    QRgb Image(unsigned id, int x, int y) const {
        return images.Image(id).pixelColor(x, y).rgb();
    }  // indexed images

    zem::testing::PrivateSuiteDirs dirs;
    platform::ManualClock clock;
    Listener listener;
    zem::skin::CSkinImages images;
    // Declared after listener and clock, which it takes by reference; members are built in
    // declaration order, so both exist first.
    CFrameFace face{listener, clock};
};

// The ends of each bar are copied one to one and the middle is stretched. For example, the top
// image's right end starts at source x 459 and lands at w - 69 = 296, and source x 527 lands at w
// - 1 = 364, so the last 69 source columns keep their size.
TEST_F(FrameFaceWidgetTest, TheFrameIsCutFromTheBarImagesAndStretched) {
    const QImage out = Paint();
    const int w = 365;
    const int h = 302;
    const struct {
        int x, y;
        unsigned image;
        int sx, sy;
    } cases[] = {
        {0, 0, zem::skin::kFrameTop, 0, 0},
        {103, 29, zem::skin::kFrameTop, 103, 29},
        {w - 69, 0, zem::skin::kFrameTop, 459, 0},
        {w - 1, 29, zem::skin::kFrameTop, 527, 29},
        {0, h - 32, zem::skin::kFrameBottom, 0, 0},
        {w - 212, h - 32, zem::skin::kFrameBottom, 316, 0},
        {w - 1, h - 1, zem::skin::kFrameBottom, 527, 31},
        {0, 30, zem::skin::kFrameSides, 0, 0},
        {w - 23, 30, zem::skin::kFrameSides, 22, 0},
        {w - 1, 30, zem::skin::kFrameSides, 44, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(out.pixel(c.x, c.y), Image(c.image, c.sx, c.sy)) << c.x << "," << c.y;
    EXPECT_EQ(out.pixel(180, 150), qRgb(0, 0, 0));  // the video area is left to the video
}

// Mute is set to muted and draws from the hover image even though the pointer is not over it. The
// pointer is only over close. Pressing close then switches close to the pressed image.
TEST_F(FrameFaceWidgetTest, ButtonLooksComeFromTheHoverAndPressedImages) {
    const FrameButton& close = face.Button(kFrameClose);
    const FrameButton& mute = face.Button(kFrameMute);
    face.SetMuted(true);
    face.OnPointerMove({close.rect.left + 1, close.rect.top + 1}, {});
    QImage out = Paint();
    EXPECT_EQ(out.pixel(close.rect.left, close.rect.top),
              Image(zem::skin::kFrameHover, close.source.left, close.source.top));
    EXPECT_EQ(out.pixel(mute.rect.left, mute.rect.top),
              Image(zem::skin::kFrameHover, mute.source.left, mute.source.top));
    face.OnButtonDown({close.rect.left + 1, close.rect.top + 1}, {});
    out = Paint();
    EXPECT_EQ(out.pixel(close.rect.left, close.rect.top),
              Image(zem::skin::kFramePressed, close.source.left, close.source.top));
}

TEST_F(FrameFaceWidgetTest, NoCardShowsTheBlueNotice) {
    const QImage out = Paint(FramePaintState{nullptr, false});
    EXPECT_EQ(out.pixel(300, 250), qRgb(0, 0, 255));
    // Any pixel in the band that is not the blue fill counts as text, so more than 500 means the
    // notice was drawn.
    int text = 0;  // pixels of the notice's five lines
    for (int y = 30; y < 110; ++y)
        for (int x = 22; x < 300; ++x) text += out.pixel(x, y) != qRgb(0, 0, 255);
    EXPECT_GT(text, 500);
    EXPECT_EQ(out.pixel(0, 0), Image(zem::skin::kFrameTop, 0, 0));  // the frame stays
}

// The 40 by 30 picture is scaled to the framed video area, from (22, 30) to (341, 269), and stops
// one pixel short of the frame. With the fourth mode flag set, the face is frameless and the
// picture covers the whole 365 by 302 client.
TEST_F(FrameFaceWidgetTest, AFrozenPictureFillsTheVideoArea) {
    QImage frozen(40, 30, QImage::Format_RGB32);
    frozen.fill(qRgb(10, 200, 30));
    QImage out = Paint(FramePaintState{&frozen, true});
    EXPECT_EQ(out.pixel(22, 30), qRgb(10, 200, 30));
    EXPECT_EQ(out.pixel(341, 269), qRgb(10, 200, 30));
    EXPECT_NE(out.pixel(21, 30), qRgb(10, 200, 30));

    face.Layout({365, 302}, FaceMode{false, false, false, true});
    out = Paint(FramePaintState{&frozen, true});
    EXPECT_EQ(out.pixel(0, 0), qRgb(10, 200, 30));
    EXPECT_EQ(out.pixel(364, 301), qRgb(10, 200, 30));
}

// Drives a shown widget with real Qt events. Move, press and release on close yield one "Close". A
// press at (180, 10) and a move to (190, 15) yield one drag of (origin.x + 10, origin.y + 5),
// which is the window origin shifted by the pointer's travel. Setting time-shift mode empties the
// full-screen button's rect, and a resize to 401 lays out again with close 35 pixels from the
// right.
TEST_F(FrameFaceWidgetTest, WidgetForwardsClicksAndDrags) {
    CFrameFaceWidget widget(listener, clock, "Default");
    widget.resize(365, 302);
    widget.show();
    EXPECT_EQ(widget.Face().ClientSize(), (Size{365, 302}));
    const Rect close = widget.Face().Button(kFrameClose).rect;
    const QPointF at(close.left + 2, close.top + 2);
    const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, widget.mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &e);
    };
    send(QEvent::MouseMove, at, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(listener.commands, std::vector<std::string>{"Close"});

    send(QEvent::MouseButtonPress, QPointF(180, 10), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(190, 15), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(190, 15), Qt::NoButton);
    ASSERT_EQ(listener.drags.size(), 1u);
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(listener.drags[0].x, origin.x() + 10);
    EXPECT_EQ(listener.drags[0].y, origin.y() + 5);

    widget.SetMode(FaceMode{true, true, false, true});
    EXPECT_TRUE(widget.Face().Button(kFrameFullScreen).rect.IsEmpty());
    widget.resize(401, 302);
    EXPECT_EQ(widget.Face().Button(kFrameClose).rect.left, 401 - 35);
    EXPECT_TRUE(widget.Face().Mode().timeShift);  // a resize keeps the mode
}

}  // namespace
}  // namespace tv::ui
