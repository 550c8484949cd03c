// The built-in look of every bitmap of the TV program's surfaces, drawn from the
// button layouts of the frame, control panel, number strip and full-screen panel.
#pragma once

#include "data/artwork/art_style.h"

#include <QImage>

namespace artwork {

// The image of id in the palette's look; a null image for an id not drawn here.
QImage RenderBitmap(unsigned id, const Palette& pal);

}  // namespace artwork
