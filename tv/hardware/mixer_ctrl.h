// The TV program's mixer object: mixer device 0, the five lines the card's sound
// passes (line input, auxiliary input, wave output, recording destination and
// speakers) and the card's own source line when the mixer has one. At start it
// notes each line's volume and mute state and sets the levels the program needs;
// at exit it gives every line back what it noted.
//
// Volumes are given on a 0-65535 scale, mapped linearly onto each control's own
// range (the identity for controls of that range); saved levels are restored as
// the control's own values, so a restore is exact.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/mixer/mixer.h"
#include "platform/ui/message_box.h"

namespace zem {

enum EMixerLine : int {
    kMixerLineIn = 0,
    kMixerAux = 1,
    kMixerWaveOut = 2,
    kMixerRecording = 3,
    kMixerSpeakers = 4,
    kMixerLineCount = 5,
};

inline constexpr unsigned IDS_NO_MIXER = 61945;
inline constexpr const char* kMixerOpenError = "Mixer Open Error";

class CMixerCtrl {
public:
    CMixerCtrl(platform::mixer::IMixerSystem& system, platform::IMessageBox& messages);

    // The start: opens device 0 (telling the user when there is none or it fails),
    // notes and sets the lines, unmutes the card's line named cardLineName, and
    // tests full-duplex sound. False when the program runs without a mixer.
    bool Open(const std::string& cardLineName, int volumeStep);
    // Gives each noted line its volumes and mute state back.
    void RestoreLines();

    bool IsOpen() const { return m_pMixer != nullptr; }
    bool FullDuplex() const { return m_bFullDuplex; }
    bool HasCardLine() const { return m_cardLine.m_nIndex >= 0; }

    // False without a mixer or when the line has no such control.
    bool SetVolume(EMixerLine line, uint16_t left, uint16_t right);
    bool SetMute(EMixerLine line, bool on);
    // 0-65535, or -1 when the line has no volume.
    int GetVolume(EMixerLine line, bool right);
    // 1 when any channel is muted, 0 when none, -1 when the line has no mute control.
    int GetMute(EMixerLine line);
    // Speakers volume of a volume step 0-32 (clamped): step x 65535 / 32.
    bool SetVolumeStep(int step);
    // Grows when any program changed the mixer; 0 without a mixer.
    uint32_t ChangeCount();

private:
    struct CSavedLine {
        int m_nIndex = -1;  // line of the mixer, -1 when it has none
        bool m_bHasVolume = false;
        platform::mixer::ChannelValues m_volume;
        int m_nMute = -1;
    };

    int LineIndex(EMixerLine line) const;
    int MuteOf(int index);
    void Note(CSavedLine& saved, int index);

    platform::mixer::IMixerSystem& m_system;
    platform::IMessageBox& m_messages;
    std::unique_ptr<platform::mixer::IMixer> m_pMixer;
    std::array<CSavedLine, kMixerLineCount> m_saved{};
    CSavedLine m_cardLine;
    bool m_bFullDuplex = false;
};

// Speakers volume of a volume step.
uint16_t SpeakerVolumeForStep(int step);

}  // namespace zem
