/*
 * Chooses and writes the TV sound decoder's mode for sound types 0-4. The constructor clamps type
 * and index; Apply writes the mode for the current type and index and sets m_nShown; Advance moves
 * the index along the type's cycle, for types 3 and 4 guided by the mode last detected; Next runs
 * Advance then Apply. For polling decoders, Poll reads the decoder's mode into m_nDetected and
 * reapplies when it changed, so m_nIndex, m_nDetected and m_nShown are state that every call reads
 * or updates.
 */
#include "tv/hardware/sound_mode.h"

#include <algorithm>

#include "tv/hardware/audio_settings.h"

namespace zem {

namespace {

// Decoder mode numbers of VELT_SetTVSoundMode / VELT_GetTVSoundMode.
constexpr int kModeSecondLanguage = 1;
constexpr int kModeStereo = 2;
constexpr int kModeMono = 5;
constexpr int kModeDualA = 6;
constexpr int kModeDualB = 7;
// Milliseconds passed to Delay between the two writes of WriteTwice.
constexpr int kWriteGapMs = 10;

}  // namespace

// The index is clamped to the clamped type's cycle, and polling needs a non-zero type, so Poll
// never acts for type 0.
CSoundMode::CSoundMode(IVeltDriver& driver, int soundType, int index, bool pollingDecoder)
    : m_driver(driver),
      m_nSoundType(std::clamp(soundType, 0, kMaxSoundType)),
      m_nIndex(std::clamp(index, 0, MaxSoundModeIndex(m_nSoundType))),
      m_bPolling(pollingDecoder && m_nSoundType != 0) {}

void CSoundMode::Write(int mode) {
    m_driver.SetTVSoundMode(mode);
}

void CSoundMode::WriteTwice(int first, int second) {
    Write(first);
    m_driver.Delay(kWriteGapMs);
    Write(second);
}

void CSoundMode::Apply() {
    switch (m_nSoundType) {
        case 0:
            WriteTwice(kModeStereo, kModeMono);
            m_nShown = kShownMono;
            return;
        case 1:
            // Index 0 is stereo, 1 mono (written as stereo then mono), 2 the second language.
            if (m_nIndex == 0) {
                Write(kModeStereo);
                m_nShown = kShownStereoDbx;
            } else if (m_nIndex == 1) {
                WriteTwice(kModeStereo, kModeMono);
                m_nShown = kShownMono;
            } else {
                Write(kModeSecondLanguage);
                m_nShown = kShownSap;
            }
            return;
        case 2:
            // A stereo carrier is taken as it is. Otherwise index 1 holds the main
            // language and index 2 the second one; index 0 (stereo gone) starts with
            // the second language. Applying keeps the user's choice.
            if (m_driver.IsTVStereo() != 0) {
                m_nIndex = 0;
                m_nShown = kShownStereo;
            } else if (m_nIndex == 1) {
                Write(kModeMono);
                m_nShown = kShownMain;
            } else {
                Write(kModeSecondLanguage);
                m_nIndex = 2;
                m_nShown = kShownSap;
            }
            return;
        default:
            break;
    }
    // Types 3 and 4 share their first four modes.
    if (m_nSoundType == 3 && m_bPolling && m_nDetected == kDetectedMono) m_nIndex = 1;
    switch (m_nIndex) {
        case 0:
            // Only type 3 sets the separation, to 0, before stereo.
            if (m_nSoundType == 3) m_driver.SetSoundSeparationValue(0);
            Write(kModeStereo);
            m_nShown = kShownStereo;
            break;
        case 1:
            if (m_nSoundType == 4)
                WriteTwice(kModeStereo, kModeMono);
            else
                Write(kModeMono);
            m_nShown = kShownMono;
            break;
        case 2:
            Write(kModeSecondLanguage);
            m_nShown = kShownDualA;
            break;
        case 3:
            Write(kModeDualB);
            m_nShown = kShownDualB;
            break;
        // Index 4 is reached only by type 4, as type 3's cycle ends at 3.
        default:
            Write(kModeDualA);
            m_nShown = kShownFmMono;
            break;
    }
}

// Type 2 toggles 1 and 2. With a detected mode, type 4 goes 0, 1, 4, 0 on stereo, 2, 3, 4, 2 on a
// second language, and toggles 0 and 4 on mono. Otherwise the index steps up and wraps after the
// last, as in type 1's 0, 1, 2, 0; type 0 stays at 0.
void CSoundMode::Advance() {
    const int last = MaxSoundModeIndex(m_nSoundType);
    const bool detected = m_bPolling && m_nDetected != kDetectedUnknown;
    if (m_nSoundType == 2) {
        m_nIndex = m_nIndex == 2 ? 1 : 2;
    } else if (m_nSoundType == 3 && detected) {
        if (m_nDetected == kDetectedMono)
            m_nIndex = 1;
        else if (m_nDetected == kDetectedStereo)
            m_nIndex = m_nIndex == 0 ? 1 : 0;
        else
            m_nIndex = m_nIndex == 2 ? 3 : 2;
    } else if (m_nSoundType == 4 && detected) {
        if (m_nDetected == kDetectedMono)
            m_nIndex = m_nIndex == 0 ? 4 : 0;
        else if (m_nDetected == kDetectedStereo)
            m_nIndex = m_nIndex == 0 ? 1 : (m_nIndex == 1 ? 4 : 0);
        else
            m_nIndex = m_nIndex == 2 ? 3 : (m_nIndex == 3 ? 4 : 2);
    } else if (last > 0) {
        m_nIndex = m_nIndex >= last ? 0 : m_nIndex + 1;
    }
}

void CSoundMode::Next() {
    Advance();
    Apply();
}

bool CSoundMode::Poll() {
    if (!m_bPolling) return false;
    int detected = kDetectedUnknown;
    int index = 0;
    // Only the second-language, stereo and mono mode numbers count; any other leaves the state as
    // it was and returns false.
    switch (m_driver.GetTVSoundMode()) {
        case kModeSecondLanguage:
            detected = kDetectedSecondLanguage;
            index = 2;
            break;
        case kModeStereo:
            detected = kDetectedStereo;
            index = 0;
            break;
        case kModeMono:
            detected = kDetectedMono;
            index = 1;
            break;
        default:
            return false;
    }
    // A repeated detection returns false without writing, so the decoder is written only when its
    // mode changes.
    if (detected == m_nDetected) return false;
    m_nDetected = detected;
    m_nIndex = std::min(index, MaxSoundModeIndex(m_nSoundType));
    Apply();
    return true;
}

}  // namespace zem
