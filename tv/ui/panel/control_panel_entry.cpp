// Channel and frequency digit entry.
#include "tv/ui/panel/control_panel.h"

namespace tv::ui {
namespace {
constexpr int kFrequencyDigits = 4;  // the fourth digit of a frequency tunes at once
}  // namespace

void CControlPanel::TvDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    IPanelHost& host = m_services.host;
    // Digits are ignored without a tuner or when an external input is selected.
    if (!host.HasTuner() || host.VideoSource() != 0) return;
    m_bTypedRefused = false;
    // A first digit 3 waits for one more digit, and 3 then 5 tunes 35 at once. A first digit 1
    // allows two more, so 1, 2, 4 tunes 124 on the third digit. If no further digit comes, the
    // timer tunes whatever was typed.
    if (m_nEntryCount == 0) {
        m_services.clock.SetTimer(this, kTvEntryTimer, kTvEntryMs, [this](unsigned) { TvEntryExpired(); });
        m_nTyped = digit;
        m_nEntryCount = digit > 1 ? 2 : 1;  // a first digit above 1 starts a two-digit number
    } else if (m_nEntryCount > 1) {
        m_services.clock.KillTimer(this, kTvEntryTimer);
        m_nTyped = m_nTyped * 10 + digit;
        TvEntryExpired();
        return;
    } else {
        m_nTyped = m_nTyped * 10 + digit;
        ++m_nEntryCount;
    }
    InvalidateDisplay(3);
}

void CControlPanel::TvEntryExpired() {
    m_services.clock.KillTimer(this, kTvEntryTimer);
    // A call with nothing pending returns here, so a late expiry after an immediate tune does
    // nothing. m_bTypedRefused records whether the host rejected the number.
    if (m_nEntryCount == 0) return;
    const int typed = m_nTyped;
    m_nTyped = 0;
    m_nEntryCount = 0;
    m_bTypedRefused = !m_services.host.TuneChannel(typed);
    InvalidateDisplay(3);
    InvalidateDisplay(5);
}

void CControlPanel::FmDigit(int digit) {
    if (digit < 0 || digit > 9 || m_nMode != kModeFm) return;
    // Frequency and preset entry share m_bFmEntryRunning. The first digit of either one resets the
    // state and starts the timer.
    if (m_bFrequencyEntry) {
        if (!m_bFmEntryRunning) {
            m_fTypedFrequency = 0;
            m_nFmDigits = 0;
            StartFmTimer(kFmFrequencyMs);
        }
        // Each digit adds a tenth, so 1, 0, 1, 5 builds 0.1, 1.0, 10.1 and then 101.5, which is
        // tuned without waiting for the timer.
        m_fTypedFrequency = m_fTypedFrequency * 10 + digit / 10.0;
        ++m_nFmDigits;
        InvalidateDisplay(7);
        if (m_nFmDigits >= kFrequencyDigits) TuneFmEntry();
        return;
    }
    // Preset numbers take at most two digits. The first starts the timer and a second tunes at
    // once, so 1 then 4 tunes preset 14.
    if (!m_bFmEntryRunning) {
        m_nTyped = digit;
        StartFmTimer(kFmSelectionMs);
        InvalidateDisplay(6);
        return;
    }
    m_nTyped = m_nTyped * 10 + digit;
    InvalidateDisplay(6);
    TuneFmEntry();
}

void CControlPanel::StartFmTimer(unsigned ms) {
    StopFmTimer();
    // The generation is read after StopFmTimer has incremented it, so only this timer's callback
    // can match it.
    const unsigned generation = m_nFmGeneration;
    m_bFmEntryRunning = true;
    m_nFmTimer = m_services.clock.StartTimer(ms, false, [this, generation] {
        // An expiry of an entry that has stopped since does nothing.
        if (generation != m_nFmGeneration || !m_bFmEntryRunning) return;
        m_nFmTimer = 0;  // a one-shot timer that fired is gone
        TuneFmEntry();
    });
}

void CControlPanel::StopFmTimer() {
    if (m_nFmTimer != 0) m_services.clock.StopTimer(m_nFmTimer);
    m_nFmTimer = 0;
    m_bFmEntryRunning = false;
    ++m_nFmGeneration;  // an expiry already on its way finds a newer generation and does nothing
}

void CControlPanel::TuneFmEntry() {
    // StopFmTimer runs first, which moves the generation on so a timer expiry cannot tune the same
    // entry a second time.
    StopFmTimer();
    if (m_bFrequencyEntry) {
        const double mhz = m_fTypedFrequency;
        m_nFmDigits = 0;
        RunHook(m_hooks.fmTuneFrequency, mhz);
        m_fTypedFrequency = 0;
        InvalidateDisplay(7);
        return;
    }
    const int preset = m_nTyped;
    m_nTyped = 0;
    RunHook(m_hooks.fmTunePreset, preset);
    InvalidateDisplay(5);
    InvalidateDisplay(6);
    InvalidateDisplay(7);
}

void CControlPanel::ToggleFrequencyEntry() {
    StopEntry();
    // StopEntry leaves m_bFrequencyEntry alone, so the pending entry is dropped before the mode is
    // flipped.
    m_bFrequencyEntry = !m_bFrequencyEntry;
    m_fTypedFrequency = 0;
    m_nFmDigits = 0;
    SyncLatches();
    InvalidateDisplay(7);
}

void CControlPanel::StopEntry() {
    m_services.clock.KillTimer(this, kTvEntryTimer);
    StopFmTimer();
    m_nTyped = 0;
    m_nEntryCount = 0;
    m_fTypedFrequency = 0;
    m_nFmDigits = 0;
    m_bTypedRefused = false;
    InvalidateDisplay(0);
    InvalidateDisplay(5);
}

}  // namespace tv::ui
