#include "tv/ui/splash/splash_animation.h"

namespace tv::ui {

CSplashAnimation::CSplashAnimation(platform::IClock& clock, std::function<void(int frame)> onFrame)
    : m_clock(clock), m_onFrame(std::move(onFrame)), m_shared(std::make_shared<Shared>()) {
    // The tick runs on the timer thread: it only posts the frame advance to the UI
    // thread, at most one at a time so a busy UI thread does not pile them up.
    m_timerId = m_clock.timeSetEvent(
        kPeriodMs, kResolutionMs,
        [this, shared = m_shared](unsigned) {
            if (shared->tickPending.exchange(true)) return;
            m_clock.PostToUiThread([this, shared] {
                shared->tickPending = false;
                if (shared->alive) Advance();
            });
        },
        platform::TIME_PERIODIC);
}

CSplashAnimation::~CSplashAnimation() {
    if (m_timerId != 0) m_clock.timeKillEvent(m_timerId);
    // A tick posted before the kill finds the animation gone.
    m_shared->alive = false;
}

void CSplashAnimation::Advance() {
    m_frame = (m_frame + 1) % kFrameCount;
    if (m_onFrame) m_onFrame(m_frame);
}

}  // namespace tv::ui
