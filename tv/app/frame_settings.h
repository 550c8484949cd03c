// The main window's settings in the shared settings file, read at construction with
// every value brought into range (none is used as an index as it stands), and written
// at close.
#pragma once

#include <string>

#include "tv/app/frame_geometry.h"

namespace zem::tv {

struct CFrameSettings {
    std::string m_strAppDir;
    int m_nSleepTime = 0;    // seconds; 0 = off
    int m_nVideoSource = 0;  // 0 tuner, 1 composite, 2 S-Video
    int m_nSoundType = 0;
    int m_nAudioSwitch = 0;
    int m_nVolumeStep = 10;
    Size m_buffer;  // 0 x 0: not yet chosen
    int m_nVideoBuffer = 2;
    int m_nColorFormat = kColorFormatOverlay;
    Point m_position{50, 50};
    Size m_client{365, 302};
};

// Client sizes outside these bounds are taken as damaged and replaced by the default.
inline constexpr int kMaxClientSide = 8192;

CFrameSettings LoadFrameSettings();

// What the frame writes at close.
struct FrameExitState {
    int videoSource = 0;
    int audioSwitch = 0;
    int volumeStep = 10;
    bool framed = true;
    bool enableEpg = false;
    int lastPanelMode = 0;
    int videoBuffer = 2;
    Size buffer;
    int colorFormat = kColorFormatOverlay;
    Point position;
    Size client;
};
void SaveFrameSettings(const FrameExitState& state);

}  // namespace zem::tv
