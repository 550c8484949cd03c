/*
 * Keeps the button table in a std::map keyed by id, so lookups and range scans run in ascending id
 * order. The constructor fixes the id set. Set changes only existing entries, and operator[] on an
 * unknown id reports through the callback instead of adding an entry.
 */
#include "tv/ui/toolkit/pbutton.h"

namespace tv::ui {

CPButton::CPButton(const std::vector<unsigned>& ids, ErrorReport onError) : m_onError(std::move(onError)) {
    // Id 0 is skipped because HitTest uses 0 for no hit; duplicate ids collapse into one entry.
    for (unsigned id : ids)
        if (id != 0) m_rects[id] = Rect{};
}

Rect CPButton::operator[](unsigned id) const {
    auto it = m_rects.find(id);
    if (it != m_rects.end()) return it->second;
    if (m_onError) m_onError("In PButton::operator[] occurs error!");
    return m_rects.empty() ? Rect{} : m_rects.begin()->second;
}

bool CPButton::Set(unsigned id, const Rect& rect) {
    auto it = m_rects.find(id);
    if (it == m_rects.end()) return false;
    it->second = rect;
    return true;
}

void CPButton::ClearAll() {
    for (auto& entry : m_rects) entry.second = Rect{};
}

unsigned CPButton::HitTest(Point p, unsigned firstId, unsigned lastId) const {
    // lower_bound starts at the first id not below firstId, and the scan stops past lastId; an
    // empty rectangle is skipped whatever its coordinates.
    for (auto it = m_rects.lower_bound(firstId); it != m_rects.end() && it->first <= lastId; ++it)
        if (!it->second.IsEmpty() && it->second.Contains(p)) return it->first;
    return 0;
}

std::vector<unsigned> CPButton::Ids() const {
    std::vector<unsigned> ids;
    for (const auto& entry : m_rects) ids.push_back(entry.first);
    return ids;
}

}  // namespace tv::ui
