/*
 * Keeps a surface's tool tips as numbered rectangles, where the tool added later wins wherever
 * rectangles overlap.
 */
#include "tv/ui/toolkit/tool_tips.h"

namespace tv::ui {

// A number already present is replaced in place, keeping its position in the search order.
void CToolTips::Add(unsigned number, const Rect& rect, std::string text) {
    if (rect.IsEmpty()) return;
    for (Tool& tool : m_tools) {
        if (tool.number == number) {
            tool = Tool{number, rect, std::move(text)};
            return;
        }
    }
    m_tools.push_back(Tool{number, rect, std::move(text)});
}

// The search runs from the back, so later tools take precedence.
const std::string* CToolTips::TextAt(Point p) const {
    for (auto it = m_tools.rbegin(); it != m_tools.rend(); ++it)
        if (it->rect.Contains(p)) return &it->text;
    return nullptr;
}

}  // namespace tv::ui
