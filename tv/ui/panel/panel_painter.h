// Drawing of the control panel with QPainter: the left and right faces (as the
// running animation shows them), the number strip, the latched looks and the
// display.
#pragma once

#include "common/skin/skin_images.h"
#include "tv/ui/panel/control_panel.h"
#include "tv/ui/panel/panel_display.h"

#include <QPainter>

namespace tv::ui {

class CPanelPainter {
public:
    CPanelPainter();
    // Paints the panel into a window of the given size.
    void Paint(QPainter& p, const CControlPanel& panel, const zem::skin::CSkinImages& images,
               PanelSize window);

private:
    QFont m_text;
    QFont m_digits;
    PanelDisplay m_display;  // kept between paints so its buffers are reused
};

}  // namespace tv::ui
