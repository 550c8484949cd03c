/*
 * Paints the control panel in layers, each drawn over the last: the left face, the right face, the
 * number strip, the latched-button images, then the display images and texts that ComposeDisplay
 * collects. Paint reads the panel's current animation frame once and passes it to each helper. A
 * null frame means no animation is running, so the faces and the strip are drawn whole. The
 * display buffer is a member, so ComposeDisplay refills the same object on every paint. If the
 * skin has too few regions, the window is only filled black.
 */
#include "tv/ui/panel/panel_painter.h"

#include "tv/ui/toolkit/surface_painter.h"

namespace tv::ui {
namespace {

const QColor kDisplayColor(242, 194, 0);

// Builds Qt's origin-and-size rectangle from the edge-based Rect through its Width and Height.
QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

void PaintRightFace(QPainter& p, const FaceRegion& right, const zem::skin::CSkinImages& images,
                    const AnimationFrame* frame, PanelSize window) {
    const QImage& face = images.Image(right.normalImage);
    // A negative rightReveal marks a frame with no slide, so the whole face is drawn at its
    // region's own x.
    if (frame == nullptr || frame->rightReveal < 0) {
        p.drawImage(QPoint(right.origin.x, 0), face);
        return;
    }
    // The face slides out of the divider: its right part, as wide as the window has grown.
    p.fillRect(QRect(kLeftFaceWidth, 0, std::max(0, window.width - kLeftFaceWidth), kPanelHeight), Qt::black);
    // The w visible columns come from the right end of the face image. For example, with
    // rightFaceWidth 200 and w 16, source columns 184 to 199 land at kLeftFaceWidth.
    const int w = frame->rightReveal;
    // At zero width nothing is drawn, and the black fill above already covers the area.
    if (w > 0)
        p.drawImage(QPoint(kLeftFaceWidth, 0), face, QRect(frame->rightFaceWidth - w, 0, w, kPanelHeight));
}

void PaintStrip(QPainter& p, const CControlPanel& panel, const zem::skin::CSkinImages& images,
                const AnimationFrame* frame) {
    const QImage& strip = images.Image(StripRegion(panel.Mode()).normalImage);
    // A negative stripRows means the strip is not animating. Otherwise only stripRows rows are
    // drawn, starting at image row stripSourceY; the first frame uses row 36 and 1 row.
    if (frame != nullptr && frame->stripRows >= 0) {
        p.drawImage(QPoint(0, kStripTop), strip,
                    QRect(0, frame->stripSourceY, kPanelWidth, frame->stripRows));
        return;
    }
    // With no animation, the strip appears only while the panel reports it open.
    if (panel.StripOpen()) p.drawImage(QPoint(0, kStripTop), strip);
}

void PaintLatched(QPainter& p, const CControlPanel& panel, const zem::skin::CSkinImages& images,
                  const AnimationFrame* frame) {
    const CSkinSurface& surface = panel.Surface();
    // A slide is in progress whenever the frame reveals part of the right face.
    const bool sliding = frame != nullptr && frame->rightReveal >= 0;
    for (unsigned id : surface.Latched()) {
        const FaceRegion* region = surface.RegionOf(id);
        // Latched ids without a region, or whose region is hidden, get no latched image.
        if (region == nullptr || !region->shown) continue;
        // While sliding, the resize button's latched image is skipped, because it would be drawn
        // at its fixed origin over a face that is only partly shown.
        if (sliding && region->firstId == kBtnResize) continue;
        PaintImagePart(p, images.Image(region->onImage), surface.Buttons()[id], region->origin);
    }
}

}  // namespace

CPanelPainter::CPanelPainter() {
    m_text.setFamily("Sans Serif");
    m_text.setStyleHint(QFont::SansSerif);
    m_text.setPixelSize(15);
    m_text.setWeight(QFont::Normal);
    // The digit font starts as a copy of the text font, so it shares the family and style hint and
    // differs only in size and weight.
    m_digits = m_text;
    m_digits.setPixelSize(30);
    m_digits.setWeight(QFont::Medium);
}

void CPanelPainter::Paint(QPainter& p, const CControlPanel& panel, const zem::skin::CSkinImages& images,
                          PanelSize window) {
    const CSkinSurface& surface = panel.Surface();
    const AnimationFrame* frame = panel.Animation().Current();
    // The region indexes used below go up to kStripRegion, so a shorter list would be indexed out
    // of range.
    if (surface.Regions().size() <= kStripRegion) {
        p.fillRect(QRect(0, 0, window.width, window.height), Qt::black);
        return;
    }
    p.drawImage(QPoint(0, 0), images.Image(surface.Regions()[kLeftRegion].normalImage));
    PaintRightFace(p, surface.Regions()[kRightRegion], images, frame, window);
    PaintStrip(p, panel, images, frame);
    PaintLatched(p, panel, images, frame);

    ComposeDisplay(panel, m_display);
    for (const DisplayImage& image : m_display.images)
        PaintImagePart(p, images.Image(image.imageId), image.rect, image.origin);
    p.setPen(kDisplayColor);
    p.setBackground(Qt::black);
    // Opaque mode makes each text draw on black, hiding the image that was painted under it.
    p.setBackgroundMode(Qt::OpaqueMode);
    for (const DisplayText& text : m_display.texts) {
        if (text.clip.IsEmpty()) continue;
        p.setFont(text.large ? m_digits : m_text);
        // Clipping to text.clip keeps the glyphs inside their rectangle. The layout box runs from
        // text.at to the clip's right and bottom edges, clamped at zero.
        p.setClipRect(ToQRect(text.clip));
        const QRect box(text.at.x, text.at.y, std::max(0, text.clip.right - text.at.x),
                        std::max(0, text.clip.bottom - text.at.y));
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(text.text));
    }
    // Clipping and background mode are reset so that later use of the same painter is unaffected.
    p.setClipping(false);
    p.setBackgroundMode(Qt::TransparentMode);
}

}  // namespace tv::ui
