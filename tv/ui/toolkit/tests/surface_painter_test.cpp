// Face painting through QPainter on a QImage, offscreen.
#include "tv/ui/toolkit/surface_painter.h"

#include "common/skin/skin_ids.h"
#include "platform/clock/manual_clock.h"

#include <gtest/gtest.h>

namespace tv::ui {
namespace {

// Enables every button and ignores every other call; painting needs a surface but no window.
class NullHost : public ISurfaceHost {
public:
    bool ButtonEnabled(unsigned) const override { return true; }
    void ButtonCommand(unsigned) override {}
    void Invalidate(const Rect&) override {}
    void ShowImagePart(unsigned, const Rect&, Point) override {}
    void SetPointerCapture(bool) override {}
    void BeginWindowDrag(Point) override {}
    void HideToolTip() override {}
};

// The left region's eighth field is its focus image and the right region's is its pressed image.
// Latched button 24 must therefore show the right face's pressed image, while unlatched button 1
// keeps the normal look.
TEST(SurfacePainter, FaceThenLatchedButtonsFromTheirOnImage) {
    using namespace zem::skin;
    CSkinImages images;
    // Only the images the two regions name are loaded.
    const unsigned ids[] = {kLeftFm.normal, kLeftFm.focus, kRightFace[0].normal, kRightFace[0].pressed};
    images.LoadBuiltin(ids);
    NullHost host;
    platform::ManualClock clock;
    CSkinSurface surface(host, clock, CPButton({1, 24}));
    surface.AddRegion({{0, 0, 256, 92}, {0, 0}, 1, 12, kLeftFm.normal, kLeftFm.focus, 0, kLeftFm.focus});
    surface.AddRegion(
        {{257, 0, 479, 92}, {257, 0}, 13, 58, kRightFace[0].normal, 0, 0, kRightFace[0].pressed});
    surface.Buttons().Set(1, {15, 66, 54, 82});
    surface.Buttons().Set(24, {392, 62, 414, 84});
    surface.SetLatched(24, true);

    // 480 by 93 covers both regions, and the magenta fill exposes any pixel that no region
    // painted.
    QImage canvas(480, 93, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter p(&canvas);
    PaintFace(p, surface, images);
    p.end();
    const Rect on = surface.Buttons()[24];
    const QImage pressed = images.Image(kRightFace[0].pressed);
    const QImage normal = images.Image(kRightFace[0].normal);
    // The latched button shows the pressed image, the rest the normal images.
    EXPECT_EQ(canvas.copy(on.left, on.top, on.Width(), on.Height()),
              pressed.copy(on.left - 257, on.top, on.Width(), on.Height()));
    // The right region is drawn from its origin 257, so canvas x 300 matches image x 43.
    EXPECT_EQ(canvas.pixel(300, 5), normal.pixel(300 - 257, 5));
    EXPECT_EQ(canvas.pixel(20, 70), images.Image(kLeftFm.normal).pixel(20, 70));
    // Column 256, the left rectangle's right edge, must still be painted over, not left magenta.
    EXPECT_EQ(canvas.pixel(256, 0) == QColor(Qt::magenta).rgb(), false);
}

TEST(SurfacePainter, ImagePartOutsideTheImageReadsNothingOutside) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    QPainter p(&canvas);
    // Only the part of the rectangle that overlaps the 10 by 10 image is drawn. 9,9 turns red,
    // while 12,12 (inside the rectangle but past the image) and 4,4 (outside the rectangle) keep
    // the blue fill.
    PaintImagePart(p, image, {5, 5, 30, 30}, {0, 0});  // only 5..9 exists in the image
    p.end();
    EXPECT_EQ(canvas.pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(4, 4), QColor(Qt::blue));
}

}  // namespace
}  // namespace tv::ui
