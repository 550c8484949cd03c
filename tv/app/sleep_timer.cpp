/*
 * Counts the sleep time from a start tick in milliseconds. Check compares whole elapsed seconds
 * and turns the timer off after it fires once.
 */
#include "tv/app/sleep_timer.h"

namespace zem::tv {

void CSleepTimer::Start(int seconds, uint32_t nowTick) {
    m_nSeconds = seconds > 0 ? seconds : 0;
    m_startTick = nowTick;
}

CSleepTimer::Action CSleepTimer::Check(uint32_t nowTick, bool inputSuspended) {
    if (m_nSeconds <= 0) return Action::None;
    // Example: a start of 0xFFFF0000 and a now of 0x0000EA60 give 0x1EA60 ms, that is 125 s.
    const uint32_t elapsedSeconds = (nowTick - m_startTick) / 1000;  // wraps with the tick count
    if (elapsedSeconds < static_cast<uint32_t>(m_nSeconds)) return Action::None;
    // Cleared before returning, so the close or the cancel fires once and later checks return
    // None.
    m_nSeconds = 0;
    return inputSuspended ? Action::Cancelled : Action::Close;
}

void CSleepTimer::Extend(int seconds) {
    // Only extends a running timer; the extra seconds count from the same start tick.
    if (m_nSeconds > 0 && seconds > 0) m_nSeconds += seconds;
}

}  // namespace zem::tv
