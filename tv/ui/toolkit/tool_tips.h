// The tool tips of a surface: one tool per visible button (and per display area
// that has a tip), rebuilt with every layout.
#pragma once

#include "tv/ui/toolkit/rect.h"

#include <string>
#include <vector>

namespace tv::ui {

struct Tool {
    unsigned number = 0;  // unique within the surface
    Rect rect;
    std::string text;
};

class CToolTips {
public:
    void Clear() { m_tools.clear(); }
    // Tools with an empty rectangle are not added (hidden buttons have no tip).
    void Add(unsigned number, const Rect& rect, std::string text);
    // The text of the last-added tool under p (buttons are added after the display
    // areas they lie on); nullptr when none.
    const std::string* TextAt(Point p) const;
    const std::vector<Tool>& Tools() const { return m_tools; }

private:
    std::vector<Tool> m_tools;
};

}  // namespace tv::ui
