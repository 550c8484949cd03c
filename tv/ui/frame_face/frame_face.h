// CFrameFace: the buttons of the TV window's skinned frame in plain C++: their
// layout for a client size and mode, hit-testing, hover, press, release, the 200 ms
// repeat of the channel and volume buttons, and dragging the window by its face.
// The window that hosts it forwards pointer messages and repaints from the state
// it exposes (Look); what the buttons do reaches the owner as FaceCommands.
#pragma once

#include "platform/clock/clock.h"
#include "tv/ui/frame_face/frame_geometry.h"
#include "tv/ui/toolkit/rect.h"
#include "tv/ui/toolkit/tool_tips.h"

#include <array>

namespace tv::ui {

// Frame button ids; they are also the tool numbers of the frame's tool tips.
enum FrameButtonId : unsigned {
    kFrameNone = 0,
    kFrameMinimize = 2,
    kFrameFullScreen = 3,
    kFrameClose = 4,
    kFramePanel = 5,
    kFrameMute = 6,
    kFrameVolumeDown = 7,
    kFrameVolumeUp = 8,
    kFrameChannelDown = 9,
    kFrameChannelUp = 10,
    kFrameTurnOff = 11,
    kFrameDragging = 12,  // the current id while the window is dragged by its face
};

enum class FaceCommand {
    Minimize,          // minimise the main window
    FullScreenToggle,  // full screen on or off
    Close,             // Close or Turn Off: close the main window (in time shift ask first)
    PanelToggle,       // show or hide the control panel
    MuteToggle,        // then on-screen display type 1
    VolumeDown,        // one volume step (click or repeat); then on-screen display type 1
    VolumeUp,
    ChannelDown,  // a click: channel down through the control panel; then OSD type 0
    ChannelUp,
    RepeatChannelDown,  // a repeat tick: asked of the tuner object directly, so the
    RepeatChannelUp,    // panel's channel display and digit entry stay; then OSD type 0
};

const char* FaceCommandName(FaceCommand command);

class IFrameFaceListener {
public:
    virtual ~IFrameFaceListener() = default;
    virtual void OnFaceCommand(FaceCommand command) = 0;
    // Dragging by the face: move the window so that its client area's top-left lands at
    // topLeft (screen coordinates). Not called in full screen.
    virtual void OnFaceDrag(Point topLeft) = 0;
    // A button's look changed (hover, press, lit): repaint rect. Defaults to nothing.
    virtual void OnFaceInvalidate(const Rect& rect) { (void)rect; }
};

// What limits the frame's buttons.
struct FaceMode {
    bool framed = true;
    bool timeShift = false;      // panel mode 6: no Full Screen, channel or Mute areas
    bool externalInput = false;  // composite or S-Video: no channel areas
    bool hasTuner = true;        // without a tuner object only Minimize, Close and Turn Off
    bool operator==(const FaceMode&) const = default;
};

enum class ButtonLook { Normal, Hover, Pressed, Lit };

// One button of the frame: where it is hit and drawn, and where its looks lie in the
// hover image (306) and the pressed image (305).
struct FrameButton {
    unsigned id = 0;
    Rect rect;    // client coordinates; empty when left out of the layout
    Rect source;  // in images 306 / 305; the look is drawn with this size at rect's top-left
    const char* tip = "";
};

class CFrameFace {
public:
    static constexpr unsigned kRepeatTimerId = 3;
    static constexpr unsigned kRepeatPeriodMs = 200;

    CFrameFace(IFrameFaceListener& listener, platform::IClock& clock);
    ~CFrameFace();
    CFrameFace(const CFrameFace&) = delete;
    CFrameFace& operator=(const CFrameFace&) = delete;

    // Lays the buttons out for a W x H client in the mode and rebuilds the tool tips.
    // A press in progress ends without a command.
    void Layout(Size client, const FaceMode& mode);
    Size ClientSize() const { return m_client; }
    const FaceMode& Mode() const { return m_mode; }
    Rect VideoRect() const { return VideoArea(m_client, m_mode.framed); }

    // Lit looks: the Mute button while muted, the Panel button while the panel shows.
    void SetMuted(bool on);
    void SetPanelShown(bool on);
    // In full screen a face drag does not move the window.
    void SetFullScreen(bool on) { m_fullScreen = on; }

    // Pointer messages, client coordinates plus the pointer's screen position; all
    // ignored while InputSuspended is set.
    void OnPointerMove(Point client, Point screen);
    void OnButtonDown(Point client, Point screen);
    void OnButtonUp(Point client, Point screen);
    // The pointer left the window while no button is held.
    void OnPointerLeave();

    // The button under p: the first hit in the order Close, Full Screen, Minimize,
    // Turn Off, Channel Up, Channel Down, Volume Up, Volume Down, Mute, Panel; 0 when
    // none or frameless.
    unsigned HitTest(Point p) const;

    const FrameButton& Button(unsigned id) const;  // id 2 to 11
    const std::array<FrameButton, 10>& Buttons() const { return m_buttons; }
    ButtonLook Look(unsigned id) const;
    unsigned Current() const { return m_current; }
    bool Pressed() const { return m_pressed; }
    bool Dragging() const { return m_current == kFrameDragging; }
    bool Repeating() const { return m_repeating; }
    const CToolTips& ToolTips() const { return m_tips; }

private:
    void SetCurrent(unsigned id);
    void StartRepeat();
    void StopRepeat();
    void OnRepeatTick();
    void Invalidate(unsigned id);
    void ResetPointerState();

    IFrameFaceListener& m_listener;
    platform::IClock& m_clock;
    std::array<FrameButton, 10> m_buttons;
    CToolTips m_tips;
    Size m_client;
    FaceMode m_mode;
    unsigned m_current = kFrameNone;
    bool m_pressed = false;    // a press began on the face (a button or a drag) and is held
    unsigned m_pressedId = 0;  // the button the press began on
    bool m_repeating = false;
    bool m_muted = false;
    bool m_panelShown = false;
    bool m_fullScreen = false;
    Point m_pressPoint;  // client coordinates of the press that began a drag
};

}  // namespace tv::ui
