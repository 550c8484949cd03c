/*
 * Implements the pointer state machine of a skinned face. Moves either drag the slider thumb or
 * set m_focus to the button under the pointer and show its focus look through the host. A press on
 * the thumb starts a drag, a press on empty face starts a window drag, and a press on a repeatable
 * button starts the 200 ms repeat timer. Release ends any of these and sends the focused button's
 * command. m_focus, m_repeatId and m_dragging are the shared state; ResetPointerState clears them
 * without sending a command.
 */
#include "tv/ui/toolkit/skin_surface.h"

#include "tv/ui/toolkit/input_suspended.h"

#include <algorithm>

namespace tv::ui {

CSkinSurface::CSkinSurface(ISurfaceHost& host, platform::IClock& clock, CPButton buttons)
    : m_host(host), m_clock(clock), m_buttons(std::move(buttons)) {}

CSkinSurface::~CSkinSurface() {
    // Timers are keyed by this, so the repeat timer set in OnButtonDown is killed here along with
    // any other timer of this surface.
    m_clock.KillTimers(this);
}

size_t CSkinSurface::AddRegion(const FaceRegion& region) {
    m_regions.push_back(region);
    return m_regions.size() - 1;
}

const FaceRegion* CSkinSurface::RegionOf(unsigned id) const {
    for (const FaceRegion& r : m_regions)
        if (r.Owns(id)) return &r;
    return nullptr;
}

const FaceRegion* CSkinSurface::RegionAt(Point p) const {
    for (const FaceRegion& r : m_regions)
        if (r.shown && r.hit.Contains(p)) return &r;
    return nullptr;
}

void CSkinSurface::SetSliderThumb(unsigned id, const Rect& track) {
    m_thumbId = id;
    m_track = track;
}

void CSkinSurface::SetLatched(unsigned id, bool on) {
    if (on)
        m_latched.insert(id);
    else
        m_latched.erase(id);
    // Only the button's area is repainted; PaintFace draws the on look from m_latched during that
    // repaint.
    if (m_buttons.Has(id)) m_host.Invalidate(m_buttons[id]);
}

void CSkinSurface::OnPointerMove(Point p) {
    if (IsInputSuspended()) return;
    if (m_dragging)
        DragThumb(p);
    else
        Hover(p);
}

void CSkinSurface::Hover(Point p) {
    const FaceRegion* region = RegionAt(p);
    const unsigned hit = region ? m_buttons.HitTest(p, region->firstId, region->lastId) : 0;
    // Moving within the same button, or staying off every button, changes nothing, so the focus
    // look is not redrawn on each move.
    if (hit == m_focus) return;
    if (m_focus != 0) m_host.Invalidate(m_buttons[m_focus]);
    m_focus = hit;
    // A disabled button still takes the focus but gets no focus look; a press on it then stops at
    // the ButtonEnabled check in OnButtonDown.
    if (hit != 0 && m_host.ButtonEnabled(hit))
        m_host.ShowImagePart(region->focusImage, m_buttons[hit], region->origin);
}

void CSkinSurface::DragThumb(Point p) {
    const Rect old = m_buttons[m_thumbId];
    // Keeps the thumb's left edge between track.left and track.right - 10, and std::max keeps
    // clamp's bounds ordered on a narrow track. For example, track 100..200, offset 3 and pointer
    // x 250 give 247, which clamps to 190, so the thumb spans 190..201.
    const int left = std::clamp(p.x - m_dragOffset, m_track.left, std::max(m_track.left, m_track.right - 10));
    m_buttons.Set(m_thumbId, Rect{left, old.top, left + 11, old.bottom});
    m_host.Invalidate(m_track);
}

void CSkinSurface::OnButtonDown(Point p) {
    if (IsInputSuspended()) return;
    m_host.HideToolTip();
    // The thumb is checked before ButtonEnabled, so it drags even when its id is reported
    // disabled; m_focus != 0 keeps an unset thumb id of 0 from matching.
    if (m_focus != 0 && m_focus == m_thumbId) {
        m_dragging = true;
        // The grip offset keeps the thumb from jumping so its left edge lands under the pointer.
        m_dragOffset = p.x - m_buttons[m_thumbId].left;
        m_host.SetPointerCapture(true);
        m_host.Invalidate(m_buttons[m_thumbId]);
        return;
    }
    if (!m_host.ButtonEnabled(m_focus)) return;
    // Reached only when ButtonEnabled(0) allows dragging the face.
    if (m_focus == 0) {
        m_host.BeginWindowDrag(p);
        return;
    }
    if (m_repeatable.count(m_focus) != 0) {
        m_repeatId = m_focus;
        // Only the timer starts here: while the button is held, each tick sends RepeatCommand, and
        // the command itself is sent on release.
        m_clock.SetTimer(this, kRepeatTimerId, kRepeatPeriodMs, [this](unsigned) { OnRepeatTick(); });
    }
    m_host.SetPointerCapture(true);
    // When p lies in no shown region, no pressed look is shown.
    if (const FaceRegion* region = RegionAt(p))
        m_host.ShowImagePart(region->pressedImage, m_buttons[m_focus], region->origin);
}

void CSkinSurface::OnButtonUp(Point) {
    if (IsInputSuspended()) return;
    // The repeat timer stops before the command, so no tick follows the release.
    StopRepeat();
    const unsigned id = m_focus;
    m_focus = 0;
    m_dragging = false;
    m_host.SetPointerCapture(false);
    // A release with no focus, such as after a window drag, sends nothing; after a thumb drag
    // m_focus still holds the thumb id, so its command is sent.
    if (id == 0) return;
    // The pressed look is not part of the paint: repaint the button in its normal look.
    m_host.Invalidate(m_buttons[id]);
    if (m_host.ButtonEnabled(id)) m_host.ButtonCommand(id);
}

void CSkinSurface::OnRepeatTick() {
    // Only while the pointer still holds the pressed button: sliding onto another
    // button must not repeat that one's command.
    if (m_repeatId == 0 || m_focus != m_repeatId || IsInputSuspended()) return;
    if (m_host.ButtonEnabled(m_repeatId)) m_host.RepeatCommand(m_repeatId);
}

void CSkinSurface::StopRepeat() {
    if (m_repeatId != 0) m_clock.KillTimer(this, kRepeatTimerId);
    m_repeatId = 0;
}

void CSkinSurface::ResetPointerState() {
    StopRepeat();
    if (m_focus != 0) m_host.Invalidate(m_buttons[m_focus]);
    m_focus = 0;
    m_dragging = false;
    m_host.SetPointerCapture(false);
}

}  // namespace tv::ui
