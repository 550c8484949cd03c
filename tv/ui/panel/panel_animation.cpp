/*
 * Animates the panel window by turning each transition into a list of frames and queueing them.
 * Each frame holds a size plus right-face and strip drawing values. Play appends to the queue and
 * starts stepping only when no timer is pending, so transitions requested back to back play one
 * after another. Each Step applies one frame by resizing and fully invalidating the window, then
 * waits that frame's pause on the clock. Finish jumps straight to the last queued frame.
 */
#include "tv/ui/panel/panel_animation.h"

#include "tv/ui/panel/panel_layout.h"

namespace tv::ui {
namespace {
constexpr unsigned kFacePauseMs = 5;
constexpr unsigned kStripPauseMs = 10;
constexpr int kStep = 16;
constexpr int kStripImageRows = 36;
}  // namespace

CPanelAnimation::~CPanelAnimation() {
    // All of this object's timers are killed, so a pending Step cannot run after destruction.
    m_clock.KillTimers(this);
}

// With kStep 16, a fromWidth 40 above kLeftFaceWidth gives narrowing frames at +40, +24 and +8.
// Reveal frames follow at 0, 16, 32 and so on while below faceWidth, and a final frame with no
// pause ends at endWidth.
void CPanelAnimation::SlideRightFace(int fromWidth, int faceWidth, int endWidth) {
    std::vector<AnimationFrame> frames;
    // The window narrows to the divider, then the new face slides out of it.
    for (int w = fromWidth; w > kLeftFaceWidth; w -= kStep) {
        AnimationFrame f;
        f.size = {w, kPanelHeight};
        f.rightFaceWidth = faceWidth;
        f.pauseMs = kFacePauseMs;
        frames.push_back(f);
    }
    for (int extra = 0; extra < faceWidth; extra += kStep) {
        AnimationFrame f;
        f.size = {kLeftFaceWidth + extra, kPanelHeight};
        f.rightReveal = extra;
        f.rightFaceWidth = faceWidth;
        f.pauseMs = kFacePauseMs;
        frames.push_back(f);
    }
    AnimationFrame last;
    last.size = {endWidth, kPanelHeight};
    last.rightFaceWidth = faceWidth;
    frames.push_back(last);
    Play(frames);
}

void CPanelAnimation::OpenStrip() {
    std::vector<AnimationFrame> frames;
    // d takes 0, 16 and 32, giving heights of kPanelHeight plus 1, 17 and 33. These frames draw 1,
    // 17 and 33 strip rows starting at image rows 36, 20 and 4. The last frame lands on
    // kPanelStripHeight.
    for (int d = 0; d <= 32; d += kStep) {
        AnimationFrame f;
        f.size = {kPanelWidth, kPanelHeight + 1 + d};
        f.stripSourceY = kStripImageRows - d;
        f.stripRows = d + 1;
        f.pauseMs = kStripPauseMs;
        frames.push_back(f);
    }
    AnimationFrame last;
    last.size = {kPanelWidth, kPanelStripHeight};
    frames.push_back(last);
    Play(frames);
}

void CPanelAnimation::CloseStrip() {
    std::vector<AnimationFrame> frames;
    // These frames mirror OpenStrip: heights drop from kPanelStripHeight by 1, 17 and 33, drawing
    // 36, 20 and 4 rows from image rows 0, 16 and 32.
    for (int d = 0; d <= 32; d += kStep) {
        AnimationFrame f;
        f.size = {kPanelWidth, kPanelStripHeight - 1 - d};
        f.stripSourceY = d;
        f.stripRows = kStripImageRows - d;
        f.pauseMs = kStripPauseMs;
        frames.push_back(f);
    }
    AnimationFrame last;
    last.size = {kPanelWidth, kPanelHeight};
    frames.push_back(last);
    Play(frames);
}

void CPanelAnimation::Play(const std::vector<AnimationFrame>& frames) {
    m_frames.insert(m_frames.end(), frames.begin(), frames.end());
    // Stepping starts only when no timer is set, so a running animation is not stepped twice and
    // new frames wait behind it.
    if (!m_timerSet) Step();
}

void CPanelAnimation::Step() {
    // Any pending timer is killed first, so a timer-driven call leaves no timer behind before the
    // next one is set.
    if (m_timerSet) {
        m_clock.KillTimer(this, kTimerId);
        m_timerSet = false;
    }
    if (m_frames.empty()) {
        m_current.reset();
        return;
    }
    m_current = m_frames.front();
    m_frames.pop_front();
    if (m_window != nullptr) {
        m_window->Resize(m_current->size);
        m_window->Invalidate(Rect{});
    }
    if (m_frames.empty()) {
        // m_current holds only a frame that still has a successor, and it is cleared once the
        // resting frame is applied.
        m_current.reset();  // the last frame is the state at rest
        return;
    }
    // m_timerSet takes SetTimer's result, so if no timer is set the rest of the queue waits for
    // the next Play or Finish.
    m_timerSet = m_clock.SetTimer(this, kTimerId, m_current->pauseMs, [this](unsigned) { Step(); });
}

void CPanelAnimation::Finish() {
    if (m_timerSet) {
        m_clock.KillTimer(this, kTimerId);
        m_timerSet = false;
    }
    // With an empty queue, the window already holds the last applied frame, so only m_current is
    // cleared. Otherwise the in-between frames are skipped and only the final one is applied.
    if (m_frames.empty()) {
        m_current.reset();
        return;
    }
    const AnimationFrame last = m_frames.back();
    m_frames.clear();
    m_current.reset();
    if (m_window != nullptr) {
        m_window->Resize(last.size);
        m_window->Invalidate(Rect{});
    }
}

}  // namespace tv::ui
