// PButton: a surface's button table, a rectangle for each id of a fixed id set.
// An empty rectangle is a button that is not part of the current layout; it is
// never hit.
#pragma once

#include "tv/ui/toolkit/rect.h"

#include <functional>
#include <map>
#include <vector>

namespace tv::ui {

class CPButton {
public:
    // Called with the message for a lookup of an id outside the table (a program
    // error); the control panel shows it in a message box.
    using ErrorReport = std::function<void(const char* message)>;

    explicit CPButton(const std::vector<unsigned>& ids, ErrorReport onError = {});

    bool Has(unsigned id) const { return m_rects.count(id) != 0; }
    // A copy of the rectangle. An unknown id reports "In PButton::operator[] occurs
    // error!" and yields the rectangle of the table's lowest id.
    Rect operator[](unsigned id) const;
    // False for an id outside the table.
    bool Set(unsigned id, const Rect& rect);
    void Clear(unsigned id) { Set(id, Rect{}); }
    void ClearAll();

    // The lowest id in [firstId, lastId] whose rectangle contains p; 0 when none.
    unsigned HitTest(Point p, unsigned firstId, unsigned lastId) const;
    std::vector<unsigned> Ids() const;

private:
    std::map<unsigned, Rect> m_rects;
    ErrorReport m_onError;
};

}  // namespace tv::ui
