// A panel window without a screen: it keeps its place, size and shown state and draws
// nothing. The main frame's shell gives it when the program has no desktop windows of
// its own (a shell of a test, or of a program run without the panel's widget).
#pragma once

#include "tv/ui/panel/panel_host.h"

namespace tv::ui {

class CHeadlessPanelWindow final : public IPanelWindow {
public:
    PanelSize ScreenSize() const override { return {1024, 768}; }
    void Move(Point topLeft) override { m_position = topLeft; }
    void Resize(PanelSize size) override { m_size = size; }
    void ShowPanel(bool show) override { m_shown = show; }
    bool PanelShown() const override { return m_shown; }
    void Minimize() override {}
    void Invalidate(const Rect&) override {}
    void ShowImagePart(unsigned, const Rect&, Point) override {}
    void SetPointerCapture(bool) override {}
    void BeginWindowDrag(Point) override {}
    void HideToolTip() override {}

    Point Position() const { return m_position; }
    PanelSize Size() const { return m_size; }

private:
    Point m_position;
    PanelSize m_size;
    bool m_shown = false;
};

}  // namespace tv::ui
