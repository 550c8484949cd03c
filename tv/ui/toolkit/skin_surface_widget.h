// A QWidget that hosts a CSkinSurface: forwards pointer events, paints the face
// and the focus or pressed look of the button under the pointer, shows the tool
// tips and moves the window when its face is dragged. The owner supplies the rules
// (enabled, command) and the dynamic drawing (texts, bars).
#pragma once

#include "common/skin/skin_images.h"
#include "tv/ui/toolkit/skin_surface.h"
#include "tv/ui/toolkit/tool_tips.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tv::ui {

class CSkinSurfaceWidget : public QWidget, public ISurfaceHost {
public:
    struct Rules {
        std::function<bool(unsigned)> enabled;
        std::function<void(unsigned)> command;
        std::function<void(unsigned)> repeat;  // defaults to command
        std::function<void(QPainter&)> paintDynamic;
    };

    CSkinSurfaceWidget(const zem::skin::CSkinImages& images, platform::IClock& clock, CPButton buttons,
                       Rules rules, QWidget* parent = nullptr);

    CSkinSurface& Surface() { return *m_surface; }
    CToolTips& ToolTips() { return m_tips; }

    // ISurfaceHost
    bool ButtonEnabled(unsigned id) const override;
    void ButtonCommand(unsigned id) override;
    void RepeatCommand(unsigned id) override;
    void Invalidate(const Rect& rect) override;
    void ShowImagePart(unsigned imageId, const Rect& rect, Point origin) override;
    void SetPointerCapture(bool on) override;
    void BeginWindowDrag(Point pressPoint) override;
    void HideToolTip() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Overlay {
        unsigned imageId;
        Rect rect;
        Point origin;
    };
    const zem::skin::CSkinImages& m_images;
    Rules m_rules;
    std::unique_ptr<CSkinSurface> m_surface;
    CToolTips m_tips;
    std::optional<Overlay> m_overlay;
    std::optional<QPoint> m_manualDrag;  // press point when the platform cannot move the window itself
};

}  // namespace tv::ui
