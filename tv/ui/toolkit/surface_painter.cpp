/*
 * Paints a face in layers: each shown region's normal image at its origin, then, for every latched
 * button, the matching part of its region's on image. PaintImagePart maps a face rectangle into
 * image coordinates by subtracting the origin and draws only the part that falls inside the image.
 */
#include "tv/ui/toolkit/surface_painter.h"

namespace tv::ui {

void PaintImagePart(QPainter& p, const QImage& image, const Rect& rect, Point origin) {
    if (image.isNull() || rect.IsEmpty()) return;
    // For example, rect 110,50..130,60 with origin 100,40 reads the image from 10,10, 20 pixels
    // wide and 10 high.
    const QRect source(rect.left - origin.x, rect.top - origin.y, rect.Width(), rect.Height());
    // Only the part that lies inside the image; nothing outside it is read.
    const QRect inside = source.intersected(image.rect());
    if (inside.isEmpty()) return;
    p.drawImage(QPoint(inside.left() + origin.x, inside.top() + origin.y), image, inside);
}

void PaintFace(QPainter& p, const CSkinSurface& surface, const zem::skin::CSkinImages& images) {
    for (const FaceRegion& region : surface.Regions())
        if (region.shown)
            p.drawImage(QPoint(region.origin.x, region.origin.y), images.Image(region.normalImage));
    for (unsigned id : surface.Latched()) {
        const FaceRegion* region = surface.RegionOf(id);
        if (region == nullptr || !region->shown || !surface.Buttons().Has(id)) continue;
        PaintImagePart(p, images.Image(region->onImage), surface.Buttons()[id], region->origin);
    }
}

}  // namespace tv::ui
