// What the panel's display shows for the panel's state: texts with their clipping
// rectangles and fonts, and the marks, bars and slider images, in drawing order.
// Plain C++, so each mode's display is checked without a screen.
#pragma once

#include "tv/ui/panel/control_panel.h"

#include <string>
#include <vector>

namespace tv::ui {

struct DisplayText {
    Point at;   // top-left of the text
    Rect clip;  // the text never reaches past it
    std::string text;
    bool large = false;  // the 30-pixel digits
};

struct DisplayImage {
    unsigned imageId = 0;
    Rect rect;     // the part drawn, in panel coordinates
    Point origin;  // where the image's top-left pixel would sit
};

struct PanelDisplay {
    std::vector<DisplayText> texts;
    std::vector<DisplayImage> images;

    // The text drawn at the top-left of display rectangle n; nullptr when none.
    const DisplayText* TextIn(int n) const;
    void Clear() {
        texts.clear();
        images.clear();
    }
};

// Fills display (cleared first, so a caller may keep one and reuse its buffers).
void ComposeDisplay(const CControlPanel& panel, PanelDisplay& display);

// "%02d:%02d:%02d" of a number of seconds; negative counts as 0.
std::string FormatDuration(int seconds);

}  // namespace tv::ui
