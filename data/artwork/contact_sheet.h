// One picture of every bitmap of a palette, each labelled with its id, for looking
// the artwork over.
#pragma once

#include "data/artwork/art_style.h"

#include <QImage>

namespace artwork {

QImage ContactSheet(const Palette& pal);

}  // namespace artwork
