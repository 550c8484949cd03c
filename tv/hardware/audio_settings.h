// The TV audio settings of the shared settings file, read once at start and written
// at close. Every value is brought into range here, so no stored number is ever
// used as an index as it stands.
#pragma once

namespace zem {

inline constexpr int kMaxSoundType = 4;
inline constexpr int kMaxVolumeStep = 32;
inline constexpr int kDefaultVolumeStep = 10;

struct CAudioSettings {
    int m_nSoundType = 0;    // decoder type 0-4
    int m_nAudioSwitch = 0;  // sound-mode index within the type's cycle
    int m_nVolumeStep = kDefaultVolumeStep;
    bool m_bNicamDecoder = false;    // MSP3410D or MSP3415D found
    bool m_bPollingDecoder = false;  // TDA9840 or TDA9873 found with a non-zero sound type
};

// Highest sound-mode index of a decoder type's cycle.
int MaxSoundModeIndex(int soundType);
int ClampVolumeStep(int step);

CAudioSettings LoadAudioSettings();
// [HW_INFO] VOLUME_NUMBER alone (default 10), clamped.
int LoadVolumeStep();
// Writes [HW_INFO] AudioSwitch and VOLUME_NUMBER.
void SaveAudioSettings(int audioSwitch, int volumeStep);

}  // namespace zem
