// Drawing of a skinned face with QPainter: the regions' normal images, then the
// latched buttons in their "on" look. Focus and pressed looks are never part of
// the paint; the host shows them on the pointer event.
#pragma once

#include "common/skin/skin_images.h"
#include "tv/ui/toolkit/skin_surface.h"

#include <QPainter>

namespace tv::ui {

// Copies rect of the face out of image (whose top-left pixel sits at origin).
void PaintImagePart(QPainter& p, const QImage& image, const Rect& rect, Point origin);
void PaintFace(QPainter& p, const CSkinSurface& surface, const zem::skin::CSkinImages& images);

}  // namespace tv::ui
