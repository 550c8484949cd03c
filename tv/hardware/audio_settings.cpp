/*
 * Reads and writes the audio values of the PRODUCTINFO and HW_INFO sections, clamping every number
 * read into its range.
 */
#include "tv/hardware/audio_settings.h"

#include <algorithm>

#include "common/settings/settings.h"

namespace zem {

namespace {
constexpr const char* kProductInfo = "PRODUCTINFO";
constexpr const char* kHwInfo = "HW_INFO";
}  // namespace

// Types 1 and 2 cycle through indexes 0-2, type 3 through 0-3 and type 4 through 0-4; type 0 and
// any other value have index 0 only.
int MaxSoundModeIndex(int soundType) {
    switch (soundType) {
        case 1:
        case 2:
            return 2;
        case 3:
            return 3;
        case 4:
            return 4;
        default:
            return 0;
    }
}

int ClampVolumeStep(int step) {
    return std::clamp(step, 0, kMaxVolumeStep);
}

CAudioSettings LoadAudioSettings() {
    CAudioSettings s;
    s.m_nSoundType = std::clamp(ReadInt(kProductInfo, "SoundType", 0), 0, kMaxSoundType);
    // The switch is clamped after the type, so its range follows the clamped type: a stored 3 with
    // type 1 becomes 2.
    s.m_nAudioSwitch = std::clamp(ReadInt(kHwInfo, "AudioSwitch", 0), 0, MaxSoundModeIndex(s.m_nSoundType));
    s.m_nVolumeStep = LoadVolumeStep();
    s.m_bNicamDecoder =
        ReadInt(kHwInfo, "MSP3410DFound", 0) != 0 || ReadInt(kHwInfo, "MSP3415DFound", 0) != 0;
    // A found chip alone is not enough; sound type 0 never polls.
    s.m_bPollingDecoder = s.m_nSoundType != 0 && (ReadInt(kHwInfo, "TDA9840Found", 0) != 0 ||
                                                  ReadInt(kHwInfo, "TDA9873Found", 0) != 0);
    return s;
}

int LoadVolumeStep() {
    return ClampVolumeStep(ReadInt(kHwInfo, "VOLUME_NUMBER", kDefaultVolumeStep));
}

void SaveAudioSettings(int audioSwitch, int volumeStep) {
    WriteInt(kHwInfo, "AudioSwitch", audioSwitch);
    WriteInt(kHwInfo, "VOLUME_NUMBER", ClampVolumeStep(volumeStep));
}

}  // namespace zem
