// What the main frame asks of its window and of the program's other windows, behind
// small interfaces so the frame's behaviour runs with fakes and a manual clock.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/message_box.h"
#include "tv/app/frame_geometry.h"
#include "tv/ui/frame_face/frame_face.h"
#include "tv/ui/panel/headless_panel_window.h"
#include "tv/ui/panel/panel_host.h"

#include <memory>

namespace tv::ui {
class CControlPanel;
}  // namespace tv::ui

namespace zem {
class CTunerCtrl;
class CStationIdentifier;
}  // namespace zem

namespace zem::tv {

// What the window's face shows and where the video lies in it.
struct FaceView {
    ::tv::ui::FaceMode mode;
    // The aligned client size the face and the video are laid out for; the window may
    // be up to 3 pixels larger.
    Size client;
    bool muted = false;        // the Mute button lit
    bool cardPresent = true;   // false: the blue re-install notice over the video area
    bool fullScreen = false;   // a face drag does not move the window
    bool operator==(const FaceView&) const = default;
};

// The frame's top-level window.
class IFrameWindow {
public:
    virtual ~IFrameWindow() = default;
    virtual Size ScreenSize() = 0;
    virtual int ScreenDepth() = 0;  // bits per pixel
    virtual void SetClientRect(Point position, Size client) = 0;
    virtual Point ClientPosition() = 0;
    virtual Size ClientSize() = 0;
    virtual void SetSizeLimits(const SizeLimits& limits) = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual void Minimize() {}
    // The face for the frame's state; a window without a face ignores it.
    virtual void SetFace(const FaceView& /*view*/) {}
    // The Panel button's lit look while the control panel shows.
    virtual void SetPanelShown(bool /*shown*/) {}
    virtual void SetAlwaysOnTop(bool /*on*/) {}
    // Shows and repaints the window; hides it (FM mode).
    virtual void ShowFrame() = 0;
    // Un-minimises, shows and raises the window.
    virtual void BringToFront() {}
    // The right-click menu at the pointer.
    virtual void ShowMenu() {}
    // The pointer over the window (hidden in full screen until asked for).
    virtual void SetPointerVisible(bool /*visible*/) {}
    virtual void HideFrame() {}
    // Closes the window; the frame's Destroy follows from the window's close.
    virtual void RequestClose() = 0;
    // The owner of the video window, and the owner of message boxes.
    virtual platform::NativeWindow* Native() = 0;
};

// The other windows and hand-overs of the start-up and the menu. The defaults do
// nothing, for a program (or test) without them.
class IFrameShell {
public:
    virtual ~IFrameShell() = default;
    virtual void ShowSplash() {}
    virtual void CloseSplash() {}
    // Keeps the screen awake while the program runs, and gives the settings back.
    virtual void SavePowerSettings() {}
    virtual void RestorePowerSettings() {}
    // The first-run Auto Scan dialog, modal; stations (may be null) names the channels found.
    virtual void RunAutoScan(CTunerCtrl&, CStationIdentifier* /*stations*/) {}
    // Calls onResume after each wake-up from suspend.
    virtual void WatchResume(std::function<void()> /*onResume*/) {}
    // Opens a page with the system's "open" action.
    virtual void OpenPage(const std::string&) {}
    // The modal About box with the product name.
    virtual void RunAbout(const std::string& /*productName*/) {}
    // The control panel's window, showing panel; null when it cannot be created.
    virtual std::unique_ptr<::tv::ui::IPanelWindow> CreatePanelWindow(::tv::ui::CControlPanel& /*panel*/) {
        return std::make_unique<::tv::ui::CHeadlessPanelWindow>();
    }
};

}  // namespace zem::tv
