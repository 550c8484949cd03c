// What the control panel asks of the main window (IPanelHost) and of its own
// window (IPanelWindow), so its behaviour runs with fakes and a manual clock.
#pragma once

#include "tv/ui/toolkit/rect.h"

#include <string>

namespace tv::ui {

struct PanelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PanelSize&) const = default;
};

// The main window, with the tuner object's channel operations.
class IPanelHost {
public:
    virtual ~IPanelHost() = default;

    // Inputs: 0 tuner, 1 composite, 2 S-Video.
    virtual int VideoSource() const = 0;
    virtual void SwitchVideoSource(int source) = 0;
    // Redraws the main window's frame (its buttons follow the input and mode).
    virtual void RedrawFrame() = 0;

    // Channels (all do nothing without a tuner object).
    virtual bool HasTuner() const = 0;
    virtual int CurrentChannel() const = 0;
    virtual std::string ChannelName() const = 0;
    virtual std::string GroupName() const = 0;
    // Direct selection; false when the tuner refuses the number (out of range, locked).
    virtual bool TuneChannel(int number) = 0;
    // One channel up (+1) or down (-1) within the current group, skipping channels locked now.
    virtual void StepChannel(int direction) = 0;
    virtual void PreviousChannel() = 0;
    // The next channel group (after the last the first), tuned to its channel.
    virtual void NextGroup() = 0;
    virtual bool Muted() const = 0;
    virtual void SetMuted(bool on) = 0;

    // Sound: level 0-32 and one step; the decoder's shown mode and its switch.
    virtual int Volume() const = 0;
    virtual void StepVolume(int direction) = 0;
    virtual int SoundModeShown() const = 0;
    virtual bool SoundSwitchable() const = 0;
    virtual void NextSoundMode() = 0;
    virtual int SoundType() const = 0;

    // Window operations.
    virtual void CycleWindowSize() = 0;
    virtual void SetWindowSize(int index) = 0;
    virtual void ToggleFullScreen() = 0;
    virtual void SetAlwaysOnTop(bool on) = 0;
    virtual void ShowMain() = 0;
    virtual void HideMain() = 0;
    // Whether the user has switched the panel on in the main window.
    virtual bool PanelWanted() const = 0;
    virtual void CloseMain() = 0;
    // The on-screen display of type (0 channel, 1 volume).
    virtual void ShowOsd(int type) = 0;
    // VCR mode: keep the window's geometry and style and switch to the plain style
    // (once); TV mode puts them back.
    virtual void StoreVcrGeometry() = 0;
    virtual void RestoreVcrGeometry() = 0;

    // Dialogs and pages: About (modal), the help contents page.
    virtual void RunAbout() = 0;
    virtual void OpenHelp() = 0;
    // A click on the panel keeps the program from its sleep time.
    virtual void ClearSleepTime() = 0;
    // The panel's mode changed (the main window's size limits and face follow it).
    virtual void PanelModeChanged(int mode) = 0;
};

// The panel's top-level window.
class IPanelWindow {
public:
    virtual ~IPanelWindow() = default;
    virtual PanelSize ScreenSize() const = 0;
    virtual void Move(Point topLeft) = 0;
    virtual void Resize(PanelSize size) = 0;
    virtual void ShowPanel(bool show) = 0;
    virtual bool PanelShown() const = 0;
    virtual void Minimize() = 0;
    // Repaints rect, or the whole panel for an empty rect.
    virtual void Invalidate(const Rect& rect) = 0;
    // Shows rect copied from the image (rect minus origin in the image) at once.
    virtual void ShowImagePart(unsigned imageId, const Rect& rect, Point origin) = 0;
    virtual void SetPointerCapture(bool on) = 0;
    virtual void BeginWindowDrag(Point pressPoint) = 0;
    virtual void HideToolTip() = 0;
};

}  // namespace tv::ui
