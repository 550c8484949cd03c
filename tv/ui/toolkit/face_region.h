// FaceRegion: a fixed rectangular part of a surface's face with its images. A
// button's looks are copied out of the region's images at the button's rectangle
// minus the region's origin.
#pragma once

#include "tv/ui/toolkit/rect.h"

namespace tv::ui {

struct FaceRegion {
    Rect hit;              // where the pointer finds this region
    Point origin;          // face position of the images' top-left pixel
    unsigned firstId = 0;  // button ids scanned, ascending
    unsigned lastId = 0;
    unsigned normalImage = 0;  // bitmap ids
    unsigned focusImage = 0;
    unsigned pressedImage = 0;
    unsigned onImage = 0;  // the look of a latched button
    bool shown = true;     // a hidden region (a closed number strip) is neither hit nor painted

    bool Owns(unsigned id) const { return id >= firstId && id <= lastId; }
};

}  // namespace tv::ui
