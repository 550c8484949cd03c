// The control panel's window: a frameless top-level window titled "Veltronix TV
// Control Panel" (its identity on the bus; it acts on no message), icon 157. It
// forwards the pointer to CControlPanel, paints the faces and the display from the
// panel's state, shows the tool tips, stores its position when moved, hands keys to
// the key handler and closes the main window when it is closed.
#pragma once

#include "common/skin/skin_images.h"
#include "platform/bus/message_bus.h"
#include "tv/ui/panel/control_panel.h"
#include "tv/ui/panel/panel_painter.h"

#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv::ui {

class CControlPanelWidget final : public QWidget, public IPanelWindow {
public:
    // Keys pressed or released on the panel (the event type tells which); true when handled.
    using KeyHandler = std::function<bool(QKeyEvent& event)>;

    // Loads the panel images: the skinnable ones from the skin named by shellFile.
    // Registers the window's identity on the bus when one is given.
    explicit CControlPanelWidget(const std::string& shellFile, platform::bus::IMessageBus* bus = nullptr);
    ~CControlPanelWidget() override;

    void SetPanel(CControlPanel* panel) { m_pPanel = panel; }
    void SetKeyHandler(KeyHandler handler) { m_keys = std::move(handler); }
    // After a change of skin: false (the current images stay) when it cannot be loaded.
    bool ReloadSkin(const std::string& shellFile);
    const zem::skin::CSkinImages& Images() const { return m_images; }

    // The 38 panel images, and the 16 a skin may replace.
    static const std::vector<unsigned>& ImageIds();
    static const std::vector<unsigned>& SkinnableImageIds();

    // IPanelWindow
    PanelSize ScreenSize() const override;
    void Move(Point topLeft) override;
    void Resize(PanelSize size) override;
    void ShowPanel(bool show) override;
    bool PanelShown() const override { return isVisible(); }
    void Minimize() override { showMinimized(); }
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
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Overlay {
        unsigned imageId;
        Rect rect;
        Point origin;
    };
    CControlPanel* m_pPanel = nullptr;
    zem::skin::CSkinImages m_images;
    KeyHandler m_keys;
    CPanelPainter m_painter;
    std::optional<Overlay> m_overlay;
    std::optional<QPoint> m_manualDrag;  // press point when the platform cannot move the window itself
    platform::bus::Registration m_registration;
};

}  // namespace tv::ui
