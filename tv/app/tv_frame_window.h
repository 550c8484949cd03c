// The main frame's Qt window: titled "Veltronix TV Tuner", found by the other programs
// on the bus, the owner of the video window. It forwards its events (close, move,
// resize, right click) to the frame and carries out what the frame asks of a window.
#pragma once

#include <QWidget>

#include "platform/bus/message_bus.h"
#include "tv/app/frame_services.h"
#include "tv/app/tv_window_link.h"

namespace zem::tv {

class CTVFrame;

class CTVFrameWindow final : public QWidget, public IFrameWindow, public ITvWindow {
public:
    explicit CTVFrameWindow(platform::bus::IMessageBus& bus);
    ~CTVFrameWindow() override;

    // The frame whose events this window forwards (null: none yet, or gone).
    void SetFrame(CTVFrame* frame) { m_pFrame = frame; }
    bool Registered() const { return m_bRegistered; }

    // IFrameWindow
    Size ScreenSize() override;
    int ScreenDepth() override;
    void SetClientRect(Point position, Size client) override;
    Point ClientPosition() override;
    Size ClientSize() override;
    void SetSizeLimits(const SizeLimits& limits) override;
    void SetFullScreen(bool on) override;
    void ShowFrame() override;
    void RequestClose() override;
    platform::NativeWindow* Native() override;

    // ITvWindow
    void BringToFront() override;
    void CloseWindow() override { RequestClose(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CTVFrame* m_pFrame = nullptr;
    CTvWindowLink m_link;
    bool m_bRegistered = false;
};

}  // namespace zem::tv
