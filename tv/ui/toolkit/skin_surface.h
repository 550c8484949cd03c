// SkinSurface: the pointer behaviour of a skinned face (hover, press, release,
// auto-repeat, slider thumb, window drag) and its latched buttons, in plain C++.
// The window that hosts it forwards pointer messages and carries out the drawing
// and window requests of ISurfaceHost; the owner of the surface (the control panel,
// the full-screen panel) decides which buttons are enabled and what they do.
#pragma once

#include "platform/clock/clock.h"
#include "tv/ui/toolkit/face_region.h"
#include "tv/ui/toolkit/pbutton.h"

#include <set>
#include <vector>

namespace tv::ui {

class ISurfaceHost {
public:
    virtual ~ISurfaceHost() = default;

    // Surface-specific rules. ButtonEnabled(0) decides whether the face may be dragged.
    virtual bool ButtonEnabled(unsigned id) const = 0;
    virtual void ButtonCommand(unsigned id) = 0;
    // One auto-repeat tick of a held repeatable button: the same operation as its command.
    virtual void RepeatCommand(unsigned id) { ButtonCommand(id); }

    // Window services.
    virtual void Invalidate(const Rect& rect) = 0;
    // Shows rect of the face copied from the image at once (rect minus origin in the image).
    virtual void ShowImagePart(unsigned imageId, const Rect& rect, Point origin) = 0;
    virtual void SetPointerCapture(bool on) = 0;
    // Starts moving the window as a caption drag from the press point.
    virtual void BeginWindowDrag(Point pressPoint) = 0;
    virtual void HideToolTip() = 0;
};

class CSkinSurface {
public:
    static constexpr unsigned kRepeatTimerId = 4;
    static constexpr unsigned kRepeatPeriodMs = 200;

    CSkinSurface(ISurfaceHost& host, platform::IClock& clock, CPButton buttons);
    ~CSkinSurface();
    CSkinSurface(const CSkinSurface&) = delete;
    CSkinSurface& operator=(const CSkinSurface&) = delete;

    // Regions are scanned in the order added.
    size_t AddRegion(const FaceRegion& region);
    FaceRegion& Region(size_t index) { return m_regions.at(index); }
    const std::vector<FaceRegion>& Regions() const { return m_regions; }
    // The region whose id range holds id; nullptr when none.
    const FaceRegion* RegionOf(unsigned id) const;

    CPButton& Buttons() { return m_buttons; }
    const CPButton& Buttons() const { return m_buttons; }
    void SetRepeatable(std::set<unsigned> ids) { m_repeatable = std::move(ids); }
    // The thumb moves between track.left and track.right - 10 while dragged.
    void SetSliderThumb(unsigned id, const Rect& track);

    void SetLatched(unsigned id, bool on);
    bool IsLatched(unsigned id) const { return m_latched.count(id) != 0; }
    const std::set<unsigned>& Latched() const { return m_latched; }

    // Pointer messages; all ignored while InputSuspended is set.
    void OnPointerMove(Point p);
    void OnButtonDown(Point p);
    void OnButtonUp(Point p);

    unsigned Focus() const { return m_focus; }
    bool DraggingThumb() const { return m_dragging; }
    bool Repeating() const { return m_repeatId != 0; }
    // A layout change: the focus and any press in progress end without a command.
    void ResetPointerState();

private:
    const FaceRegion* RegionAt(Point p) const;
    void Hover(Point p);
    void DragThumb(Point p);
    void StopRepeat();
    void OnRepeatTick();

    ISurfaceHost& m_host;
    platform::IClock& m_clock;
    CPButton m_buttons;
    std::vector<FaceRegion> m_regions;
    std::set<unsigned> m_repeatable;
    std::set<unsigned> m_latched;
    unsigned m_focus = 0;
    unsigned m_repeatId = 0;  // the repeatable button being held
    unsigned m_thumbId = 0;
    Rect m_track;
    bool m_dragging = false;
    int m_dragOffset = 0;
};

}  // namespace tv::ui
