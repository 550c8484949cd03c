/*
 * Paints the face in layers. First come the three frame images, cut into fixed ends and stretched
 * middles. Then the video area is drawn as the frozen picture or black, then each button's
 * non-normal look is copied at its source size, and last the no-card notice goes over the video
 * area. Frameless, only the video layers are drawn.
 */
#include "tv/ui/frame_face/frame_painter.h"

#include "common/skin/skin_ids.h"
#include "platform/ui/string_table.h"

namespace tv::ui {
namespace {

// Copies (or stretches, dropping rows and columns) source of image to target; skips
// empty targets and reads nothing outside the image.
void Blit(QPainter& p, const QImage& image, const QRect& target, const QRect& source) {
    if (image.isNull() || target.width() <= 0 || target.height() <= 0) return;
    // A source not wholly inside the image, as with a smaller skin image, draws nothing for that
    // piece rather than a partial copy.
    if (!image.rect().contains(source)) return;
    p.drawImage(target, image, source);
}

void PaintBars(QPainter& p, Size c, const zem::skin::CSkinImages& images) {
    const QImage& top = images.Image(zem::skin::kFrameTop);
    Blit(p, top, QRect(0, 0, 104, 30), QRect(0, 0, 104, 30));
    Blit(p, top, QRect(c.width - 69, 0, 69, 30), QRect(459, 0, 69, 30));
    // The 355 middle columns stretch over W - 173: 192 columns at W = 365, one to one at 528. At
    // 173 or less, Blit skips the piece.
    Blit(p, top, QRect(104, 0, c.width - 173, 30), QRect(104, 0, 355, 30));

    const QImage& bottom = images.Image(zem::skin::kFrameBottom);
    const int y = c.height - kFrameBarBottom;
    Blit(p, bottom, QRect(0, y, 65, 32), QRect(0, 0, 65, 32));
    Blit(p, bottom, QRect(c.width - 212, y, 212, 32), QRect(316, 0, 212, 32));
    // The bottom bar keeps 65 columns at the left and 212 at the right, and its 251 middle columns
    // stretch over W - 277.
    Blit(p, bottom, QRect(65, y, c.width - 277, 32), QRect(65, 0, 251, 32));

    const QImage& sides = images.Image(zem::skin::kFrameSides);
    const int sideHeight = c.height - kFrameExtraHeight;
    // Each side strip's 362 rows stretch over H - 62, which is 240 rows for a 302-high client.
    Blit(p, sides, QRect(0, kFrameBarTop, kFrameBarLeft, sideHeight), QRect(0, 0, 22, 362));
    Blit(p, sides, QRect(c.width - kFrameBarRight, kFrameBarTop, kFrameBarRight, sideHeight),
         QRect(22, 0, 23, 362));
}

void PaintButtonLooks(QPainter& p, const CFrameFace& face, const zem::skin::CSkinImages& images) {
    for (const FrameButton& b : face.Buttons()) {
        const ButtonLook look = face.Look(b.id);
        if (look == ButtonLook::Normal) continue;
        // Lit and Hover both come from the hover image; only Pressed uses the pressed one.
        const unsigned imageId =
            look == ButtonLook::Pressed ? zem::skin::kFramePressed : zem::skin::kFrameHover;
        const QRect source(b.source.left, b.source.top, b.source.Width(), b.source.Height());
        Blit(p, images.Image(imageId), QRect(b.rect.left, b.rect.top, source.width(), source.height()),
             source);
    }
}

void PaintNoCardNotice(QPainter& p, const Rect& video) {
    p.fillRect(QRect(video.left, video.top, video.Width(), video.Height()), QColor(0, 0, 255));
    p.setPen(Qt::white);
    for (int i = 0; i < kNoCardLines; ++i) {
        const QString text = QString::fromStdString(platform::LoadString(kNoCardFirstString + i));
        // The lines start at (22, 30) whatever the video rectangle, 16 pixels apart.
        p.drawText(QRect(kFrameBarLeft, kFrameBarTop + 16 * i, 1000, 16), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

}  // namespace

void PaintFrame(QPainter& p, const CFrameFace& face, const zem::skin::CSkinImages& images,
                const FramePaintState& state) {
    const bool framed = face.Mode().framed;
    const Rect video = face.VideoRect();
    if (framed) PaintBars(p, face.ClientSize(), images);
    const QRect videoRect(video.left, video.top, video.Width(), video.Height());
    if (state.frozen != nullptr && !state.frozen->isNull() && !video.IsEmpty())
        p.drawImage(videoRect, *state.frozen);
    else if (!video.IsEmpty())
        p.fillRect(videoRect, Qt::black);  // under the video window, seen only while none runs
    if (framed) PaintButtonLooks(p, face, images);
    if (!state.cardPresent && !video.IsEmpty()) PaintNoCardNotice(p, video);
}

}  // namespace tv::ui
