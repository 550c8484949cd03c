// The TV sound mode of the card's stereo decoder: the cycle of modes for each decoder
// type ([PRODUCTINFO] SoundType 0-4), the code of the mode the panel shows, and the
// received sound a polling decoder reports.
#pragma once

#include "common/driver/velt_driver.h"

namespace zem {

// Shown-mode codes.
enum EShownMode : int {
    kShownMono = 0,
    kShownStereoDbx = 1,
    kShownSap = 2,
    kShownStereo = 3,
    kShownMain = 4,
    kShownSub = 5,
    kShownDualA = 6,
    kShownDualB = 7,
    kShownFmMono = 8,
};

// Received sound as the decoder reports it.
enum EDetectedSound : int {
    kDetectedUnknown = -1,
    kDetectedMono = 0,
    kDetectedStereo = 1,
    kDetectedSecondLanguage = 2,
};

class CSoundMode {
public:
    // soundType and index are clamped to the ranges the cycles know.
    CSoundMode(IVeltDriver& driver, int soundType, int index, bool pollingDecoder);

    // Selects the mode of the current index (after a channel change or detection).
    void Apply();
    // The "Audio Switch" command: the next mode of the cycle, then Apply.
    void Next();
    // Reads the received sound from a polling decoder; when it changed, selects the
    // matching mode. True when the shown mode may have changed (refresh the display).
    bool Poll();

    int SoundType() const { return m_nSoundType; }
    int Index() const { return m_nIndex; }
    int Shown() const { return m_nShown; }
    int Detected() const { return m_nDetected; }
    bool PollingDecoder() const { return m_bPolling; }

private:
    void Write(int mode);
    void WriteTwice(int first, int second);
    void Advance();

    IVeltDriver& m_driver;
    int m_nSoundType;
    int m_nIndex;
    bool m_bPolling;
    int m_nShown = kShownMono;
    int m_nDetected = kDetectedUnknown;
};

}  // namespace zem
