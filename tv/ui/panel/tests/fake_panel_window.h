// A panel window that records what the panel asks of it.
#pragma once

#include "tv/ui/panel/panel_host.h"

#include <vector>

namespace tv::ui::testing {

// Implements IPanelWindow by storing each request in a public field for the tests to check. The
// image, capture, drag and tool-tip calls do nothing.
class FakePanelWindow : public IPanelWindow {
public:
    // The screen size reported to the panel, which tests can set before Create.
    PanelSize screen{1024, 768};
    Point position;
    PanelSize size;
    std::vector<PanelSize> sizes;  // every resize, in order
    bool shown = false;
    // Counts Minimize calls rather than holding a state, so repeated requests show.
    int minimized = 0;
    // Every rectangle passed to Invalidate, in call order.
    std::vector<Rect> invalidated;

    PanelSize ScreenSize() const override { return screen; }
    void Move(Point p) override { position = p; }
    void Resize(PanelSize s) override {
        size = s;
        sizes.push_back(s);
    }
    void ShowPanel(bool show) override { shown = show; }
    bool PanelShown() const override { return shown; }
    void Minimize() override { ++minimized; }
    void Invalidate(const Rect& r) override { invalidated.push_back(r); }
    void ShowImagePart(unsigned, const Rect&, Point) override {}
    void SetPointerCapture(bool) override {}
    void BeginWindowDrag(Point) override {}
    void HideToolTip() override {}
};

}  // namespace tv::ui::testing
