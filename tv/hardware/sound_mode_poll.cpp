/*
 * Runs CSoundMode::Poll on the owner window's timers when the decoder can report its received
 * sound. Start sets a repeating timer, Stop kills it, and ChannelSelected sets a separate one-shot
 * timer. Both paths end in PollNow, which calls onChange only when Poll says the shown mode may
 * have changed.
 */
#include "tv/hardware/sound_mode_poll.h"

namespace zem {

CSoundModePoll::CSoundModePoll(platform::IClock& clock, platform::TimerOwner owner, CSoundMode& mode,
                               std::function<void()> onChange)
    : m_clock(clock), m_owner(owner), m_mode(mode), m_onChange(std::move(onChange)) {}

// Both timers are killed here because their callbacks capture this and must not run after the
// object is gone.
CSoundModePoll::~CSoundModePoll() {
    m_clock.KillTimer(m_owner, kSoundPollTimer);
    m_clock.KillTimer(m_owner, kSoundPollOnceTimer);
}

void CSoundModePoll::Start() {
    if (!m_mode.PollingDecoder()) return;
    // Setting the timer again with the same owner and id is how Start resumes after Stop.
    m_clock.SetTimer(m_owner, kSoundPollTimer, kSoundPollPeriodMs, [this](unsigned) { PollNow(); });
}

void CSoundModePoll::Stop() {
    m_clock.KillTimer(m_owner, kSoundPollTimer);
}

void CSoundModePoll::ChannelSelected() {
    if (!m_mode.PollingDecoder()) return;
    // The one-shot callback kills its own timer id before polling, so each channel selection gives
    // at most one poll.
    m_clock.SetTimer(m_owner, kSoundPollOnceTimer, kSoundPollAfterTuneMs, [this](unsigned id) {
        m_clock.KillTimer(m_owner, id);
        PollNow();
    });
}

void CSoundModePoll::PollNow() {
    // onChange may be empty; the destruction test passes nullptr, so it is checked before the
    // call.
    if (m_mode.Poll() && m_onChange) m_onChange();
}

}  // namespace zem
