// The panel's window animations as a queue of frames played from a window timer,
// so the event loop (and the bus) keeps running between the steps: the right face
// sliding out from the divider, the time-shift face growing and shrinking, and the
// number strip opening and closing. The panel's state changes at once; only the
// window's size and what is drawn follow the frames.
#pragma once

#include "platform/clock/clock.h"
#include "tv/ui/panel/panel_host.h"

#include <deque>
#include <optional>
#include <vector>

namespace tv::ui {

struct AnimationFrame {
    PanelSize size;
    // Extra width w of the right face drawn from the divider (source x = face width - w);
    // -1: the whole face.
    int rightReveal = -1;
    int rightFaceWidth = 223;
    // Rows of the strip image from stripSourceY drawn at the strip's top; -1: as the
    // strip state says.
    int stripSourceY = 0;
    int stripRows = -1;
    unsigned pauseMs = 0;
};

class CPanelAnimation {
public:
    static constexpr unsigned kTimerId = 11;

    CPanelAnimation(platform::IClock& clock, IPanelWindow*& window) : m_clock(clock), m_window(window) {}
    ~CPanelAnimation();
    CPanelAnimation(const CPanelAnimation&) = delete;
    CPanelAnimation& operator=(const CPanelAnimation&) = delete;

    // Right face change to a face of faceWidth pixels, from a window of fromWidth.
    void SlideRightFace(int fromWidth, int faceWidth, int endWidth);
    // Number strip.
    void OpenStrip();
    void CloseStrip();

    bool Running() const { return m_current.has_value() || !m_frames.empty(); }
    // The frame now shown; nullptr when none runs.
    const AnimationFrame* Current() const { return m_current ? &*m_current : nullptr; }
    // Shows the final frame at once (a new change comes before the last one ended).
    void Finish();

private:
    void Play(const std::vector<AnimationFrame>& frames);
    void Step();

    platform::IClock& m_clock;
    IPanelWindow*& m_window;
    std::deque<AnimationFrame> m_frames;
    std::optional<AnimationFrame> m_current;
    bool m_timerSet = false;
};

}  // namespace tv::ui
