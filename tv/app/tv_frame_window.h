// The main frame's Qt window: borderless, titled "Veltronix TV Tuner", found by the
// other programs on the bus, the owner of the video window. Framed, the skinned face
// fills it and the video lies inside the face's bars; frameless, only the video shows.
// It forwards its events (close, move, resize, right click, face buttons and drags) to
// the frame and carries out what the frame asks of a window. The face stays under the
// video frameless as well, so the window can be dragged by its picture.
#pragma once

#include <QWidget>

#include "platform/bus/message_bus.h"
#include "platform/clock/clock.h"
#include "tv/app/frame_services.h"
#include "tv/app/tv_window_link.h"
#include "tv/ui/frame_face/frame_face_widget.h"

namespace zem::tv {

class CTVFrame;

class CTVFrameWindow final : public QWidget,
                             public IFrameWindow,
                             public ITvWindow,
                             private ::tv::ui::IFrameFaceListener {
public:
    // The clock runs the face buttons' repeat.
    CTVFrameWindow(platform::bus::IMessageBus& bus, platform::IClock& clock);
    ~CTVFrameWindow() override;

    // The frame whose events this window forwards (null: none yet, or gone); its key
    // handler also takes the bus's remote commands.
    void SetFrame(CTVFrame* frame);
    bool Registered() const { return m_bRegistered; }
    ::tv::ui::CFrameFaceWidget& FaceWidget() { return m_face; }

    // IFrameWindow
    Size ScreenSize() override;
    int ScreenDepth() override;
    void SetClientRect(Point position, Size client) override;
    Point ClientPosition() override;
    Size ClientSize() override;
    void SetSizeLimits(const SizeLimits& limits) override;
    void SetFullScreen(bool on) override;
    void Minimize() override { showMinimized(); }
    void SetFace(const FaceView& view) override;
    void SetPanelShown(bool shown) override { m_face.Face().SetPanelShown(shown); }
    void SetAlwaysOnTop(bool on) override;
    void ShowFrame() override;
    void HideFrame() override { hide(); }
    void BringToFront() override;
    void ShowMenu() override;
    void SetPointerVisible(bool visible) override;
    // Closes the window from the event loop; a modal dialog, menu or scan running then is
    // ended first, so the frame is never destroyed under a loop that still uses it.
    void RequestClose() override;
    platform::NativeWindow* Native() override;

    // ITvWindow
    void CloseWindow() override { RequestClose(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool FrameTakesInput() const;
    void CloseWhenLoopsEnded();

    void OnFaceCommand(::tv::ui::FaceCommand command) override;
    void OnFaceDrag(::tv::ui::Point topLeft) override;

    CTVFrame* m_pFrame = nullptr;
    CTvWindowLink m_link;
    bool m_bRegistered = false;
    bool m_bClosePending = false;
    ::tv::ui::CFrameFaceWidget m_face;  // a child: created before the video window, so below it
};

}  // namespace zem::tv
