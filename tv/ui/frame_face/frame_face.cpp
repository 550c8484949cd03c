/*
 * Turns pointer events on the skinned frame into button looks, commands and window drags. A static
 * table ties each button id to its image source, its tip and the commands for a click and for a
 * repeat tick. The constructor copies that table into m_buttons, and Layout gives each entry a
 * client rectangle for the size and mode. The pointer handlers share m_current, m_pressed and
 * m_pressedId: a press on a button makes it current and may start the clock's repeat timer, and a
 * press elsewhere makes kFrameDragging current. The release runs the click of whatever is current
 * then, and every change of current reports repaint areas to the listener.
 */
#include "tv/ui/frame_face/frame_face.h"

#include "tv/ui/toolkit/input_suspended.h"

#include <algorithm>

namespace tv::ui {
namespace {

// One static row per button. Click and repeat differ only for the channel buttons, whose ticks
// send the Repeat commands.
struct ButtonInfo {
    unsigned id;
    Rect source;  // in images 306 / 305 (528 x 62: the top bar's looks over the bottom bar's)
    const char* tip;
    FaceCommand click;   // on release over the pressed button
    FaceCommand repeat;  // every repeat tick while held (repeatable buttons only)
};

// Kept in the order of the ids, 2 to 11.
constexpr ButtonInfo kButtons[] = {
    {kFrameMinimize, {459, 8, 459 + 16, 8 + 14}, "Minimize", FaceCommand::Minimize, FaceCommand::Minimize},
    {kFrameFullScreen,
     {474, 8, 474 + 16, 8 + 14},
     "Full Screen",
     FaceCommand::FullScreenToggle,
     FaceCommand::FullScreenToggle},
    {kFrameClose, {493, 8, 493 + 16, 8 + 14}, "Close", FaceCommand::Close, FaceCommand::Close},
    {kFramePanel, {18, 36, 18 + 45, 36 + 21}, "Panel", FaceCommand::PanelToggle, FaceCommand::PanelToggle},
    {kFrameMute, {317, 36, 317 + 25, 36 + 18}, "Mute", FaceCommand::MuteToggle, FaceCommand::MuteToggle},
    {kFrameVolumeDown,
     {348, 36, 348 + 24, 36 + 19},
     "Volume Down",
     FaceCommand::VolumeDown,
     FaceCommand::VolumeDown},
    {kFrameVolumeUp, {388, 36, 388 + 24, 36 + 19}, "Volume Up", FaceCommand::VolumeUp, FaceCommand::VolumeUp},
    {kFrameChannelDown,
     {417, 36, 417 + 23, 36 + 19},
     "Channel Down",
     FaceCommand::ChannelDown,
     FaceCommand::RepeatChannelDown},
    {kFrameChannelUp,
     {457, 36, 457 + 23, 36 + 19},
     "Channel Up",
     FaceCommand::ChannelUp,
     FaceCommand::RepeatChannelUp},
    {kFrameTurnOff, {486, 36, 486 + 25, 36 + 19}, "Turn Off", FaceCommand::Close, FaceCommand::Close},
};

const ButtonInfo* FindButton(unsigned id) {
    for (const ButtonInfo& button : kButtons) {
        if (button.id == id) return &button;
    }
    return nullptr;  // the end of a drag, or off every button
}

// A press tests the buttons in this order; hover uses it too.
constexpr unsigned kHitOrder[] = {kFrameClose,     kFrameFullScreen,  kFrameMinimize, kFrameTurnOff,
                                  kFrameChannelUp, kFrameChannelDown, kFrameVolumeUp, kFrameVolumeDown,
                                  kFrameMute,      kFramePanel};

// Relies on Volume Down, Volume Up, Channel Down and Channel Up having the consecutive ids 7 to
// 10, so Mute (6) and Turn Off (11) never repeat.
bool IsRepeatable(unsigned id) {
    return id >= kFrameVolumeDown && id <= kFrameChannelUp;
}

// The place of id in the layout, or an empty rectangle when the mode leaves it out.
Rect LayoutRect(unsigned id, Size c, const FaceMode& mode) {
    if (!mode.framed) return {};
    const int w = c.width;
    const int h = c.height;
    const bool channels = !mode.timeShift && !mode.externalInput;
    // This runs before the switch, so without a tuner it overrides every case except the three
    // that minimise or close the window.
    if (!mode.hasTuner && id != kFrameMinimize && id != kFrameClose && id != kFrameTurnOff) return {};
    // Top-bar buttons span rows 8 to 21, and bottom-bar ones span H - 26 to H - 8 (Volume Down and
    // Panel reach H - 6). All but Panel are measured from the right edge: for 365 x 302, Close is
    // {330, 8, 345, 21} and Turn Off is {323, 276, 348, 294}.
    switch (id) {
        case kFrameMinimize:
            return {w - 69, 8, w - 55, 21};
        case kFrameFullScreen:
            return mode.timeShift ? Rect{} : Rect{w - 54, 8, w - 39, 21};
        case kFrameClose:
            return {w - 35, 8, w - 20, 21};
        case kFrameTurnOff:
            return {w - 42, h - 26, w - 17, h - 8};
        case kFrameChannelUp:
            return channels ? Rect{w - 71, h - 26, w - 49, h - 8} : Rect{};
        case kFrameChannelDown:
            return channels ? Rect{w - 111, h - 26, w - 87, h - 8} : Rect{};
        case kFrameVolumeUp:
            return {w - 140, h - 26, w - 118, h - 8};
        case kFrameVolumeDown:
            return {w - 180, h - 26, w - 156, h - 6};
        case kFrameMute:
            return mode.timeShift ? Rect{} : Rect{w - 211, h - 26, w - 188, h - 8};
        case kFramePanel:
            return {18, h - 26, 62, h - 6};
        default:
            return {};
    }
}

}  // namespace

const char* FaceCommandName(FaceCommand command) {
    switch (command) {
        case FaceCommand::Minimize:
            return "Minimize";
        case FaceCommand::FullScreenToggle:
            return "FullScreenToggle";
        case FaceCommand::Close:
            return "Close";
        case FaceCommand::PanelToggle:
            return "PanelToggle";
        case FaceCommand::MuteToggle:
            return "MuteToggle";
        case FaceCommand::VolumeDown:
            return "VolumeDown";
        case FaceCommand::VolumeUp:
            return "VolumeUp";
        case FaceCommand::ChannelDown:
            return "ChannelDown";
        case FaceCommand::ChannelUp:
            return "ChannelUp";
        case FaceCommand::RepeatChannelDown:
            return "RepeatChannelDown";
        case FaceCommand::RepeatChannelUp:
            return "RepeatChannelUp";
    }
    return "?";
}

// Copies kButtons in order, so m_buttons[i] holds id i + 2, the mapping Button relies on.
// Rectangles stay empty until the first Layout.
CFrameFace::CFrameFace(IFrameFaceListener& listener, platform::IClock& clock)
    : m_listener(listener), m_clock(clock) {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i] = FrameButton{kButtons[i].id, Rect{}, kButtons[i].source, kButtons[i].tip};
}

CFrameFace::~CFrameFace() {
    StopRepeat();
}

// Maps ids 2 to 11 onto indices 0 to 9. std::array::at throws std::out_of_range for any other id,
// including kFrameNone, whose subtraction wraps around.
const FrameButton& CFrameFace::Button(unsigned id) const {
    return m_buttons.at(id - kFrameMinimize);
}

// The press ends first, while the old rectangles are still in place, so the old current button is
// repainted where it was drawn.
void CFrameFace::Layout(Size client, const FaceMode& mode) {
    ResetPointerState();
    m_client = client;
    m_mode = mode;
    m_tips.Clear();
    for (FrameButton& b : m_buttons) {
        b.rect = LayoutRect(b.id, client, mode);
        m_tips.Add(b.id, b.rect, b.tip);
    }
}

void CFrameFace::SetMuted(bool on) {
    if (m_muted == on) return;
    m_muted = on;
    Invalidate(kFrameMute);
}

void CFrameFace::SetPanelShown(bool on) {
    if (m_panelShown == on) return;
    m_panelShown = on;
    Invalidate(kFramePanel);
}

unsigned CFrameFace::HitTest(Point p) const {
    if (!m_mode.framed) return kFrameNone;
    for (unsigned id : kHitOrder)
        if (Button(id).rect.Contains(p)) return id;
    return kFrameNone;
}

ButtonLook CFrameFace::Look(unsigned id) const {
    if (id < kFrameMinimize || id > kFrameTurnOff || Button(id).rect.IsEmpty()) return ButtonLook::Normal;
    // The current button shows Pressed only while the press that began on it is held. A button
    // slid onto during a press shows Hover, and being current hides a Lit state.
    if (id == m_current) return m_pressed && id == m_pressedId ? ButtonLook::Pressed : ButtonLook::Hover;
    if ((id == kFrameMute && m_muted) || (id == kFramePanel && m_panelShown)) return ButtonLook::Lit;
    return ButtonLook::Normal;
}

void CFrameFace::OnButtonDown(Point client, Point screen) {
    (void)screen;
    if (IsInputSuspended()) return;
    const unsigned hit = HitTest(client);
    m_pressed = true;
    m_pressedId = hit;
    // A press off every button, or anywhere when frameless, starts a drag. m_pressPoint keeps the
    // client offset that OnPointerMove subtracts from the screen position.
    if (hit == kFrameNone) {
        m_pressPoint = client;
        SetCurrent(kFrameDragging);
        return;
    }
    SetCurrent(hit);
    // SetCurrent repaints only on a change, and after a hover on this same button there is none.
    // The look still turns from Hover to Pressed, so it is invalidated here.
    Invalidate(hit);  // now pressed
    if (IsRepeatable(hit)) StartRepeat();
}

void CFrameFace::OnPointerMove(Point client, Point screen) {
    if (IsInputSuspended()) return;
    if (m_current == kFrameDragging) {
        // The new client top-left is the screen position minus the press offset: a press at client
        // (180, 10) with the pointer at screen (320, 235) asks for (140, 225). In full screen the
        // drag state stays but nothing moves.
        if (!m_fullScreen) m_listener.OnFaceDrag(Point{screen.x - m_pressPoint.x, screen.y - m_pressPoint.y});
        return;
    }
    const unsigned hit = HitTest(client);
    if (hit == m_current) return;
    SetCurrent(hit);
    // Moving onto another button keeps the timer running, and OnRepeatTick then acts for whichever
    // button is current. Sliding back onto a button does not restart a stopped repeat.
    if (hit == kFrameNone) StopRepeat();
}

void CFrameFace::OnButtonUp(Point client, Point screen) {
    (void)client;
    (void)screen;
    // Both are read before ResetPointerState clears them. The release point is not hit-tested: the
    // current button from the last move decides.
    const unsigned id = m_current;
    const bool pressed = m_pressed;
    ResetPointerState();
    // A release while input is suspended still ends the press (so no repeat runs on
    // and no drag outlives it), but runs no command.
    if (!pressed || IsInputSuspended()) return;
    if (const ButtonInfo* button = FindButton(id)) m_listener.OnFaceCommand(button->click);
}

void CFrameFace::OnPointerLeave() {
    if (m_pressed) return;  // the press keeps the pointer; its release decides
    SetCurrent(kFrameNone);
}

void CFrameFace::SetCurrent(unsigned id) {
    const unsigned old = m_current;
    m_current = id;
    if (old != id) {
        Invalidate(old);
        Invalidate(id);
    }
}

void CFrameFace::ResetPointerState() {
    StopRepeat();
    m_pressed = false;
    m_pressedId = kFrameNone;
    SetCurrent(kFrameNone);
}

void CFrameFace::StartRepeat() {
    // m_repeating records whether the clock took the timer, keyed by this object and
    // kRepeatTimerId, the same pair StopRepeat kills.
    m_repeating =
        m_clock.SetTimer(this, kRepeatTimerId, kRepeatPeriodMs, [this](unsigned) { OnRepeatTick(); });
}

void CFrameFace::StopRepeat() {
    if (!m_repeating) return;
    m_clock.KillTimer(this, kRepeatTimerId);
    m_repeating = false;
}

void CFrameFace::OnRepeatTick() {
    // While input is suspended the timer keeps running but its ticks do nothing.
    if (IsInputSuspended() || !IsRepeatable(m_current)) return;
    if (const ButtonInfo* button = FindButton(m_current)) m_listener.OnFaceCommand(button->repeat);
}

void CFrameFace::Invalidate(unsigned id) {
    if (id < kFrameMinimize || id > kFrameTurnOff) return;
    const FrameButton& b = Button(id);
    if (b.rect.IsEmpty()) return;
    // The looks are drawn with the source's size, which may reach past the hit rectangle.
    const Rect drawn{b.rect.left, b.rect.top, b.rect.left + b.source.Width(), b.rect.top + b.source.Height()};
    // Repaints the union of the hit rectangle and the drawn look. For Close at width 365 the hit
    // rectangle is {330, 8, 345, 21}, and its 16 x 14 look reaches {330, 8, 346, 22}, which covers
    // both.
    m_listener.OnFaceInvalidate(Rect{drawn.left, drawn.top, std::max(drawn.right, b.rect.right),
                                     std::max(drawn.bottom, b.rect.bottom)});
}

}  // namespace tv::ui
