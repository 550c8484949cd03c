/*
 * Reads the main window's keys from the shared settings file, putting each value into range, and
 * writes the close-time state back. Some keys are written with fixed values: SleepTime 0,
 * FlipHorizontal 1 and DisplayStyle from the frame flag.
 */
#include "tv/app/frame_settings.h"

#include <algorithm>

#include "common/settings/app_dir.h"
#include "common/settings/settings.h"
#include "tv/hardware/audio_settings.h"
#include "tv/hardware/sound_mode.h"

namespace zem::tv {
namespace {

constexpr const char* kMainFrame = "MAINFRM_INFO";

int InRangeOr(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

}  // namespace

CFrameSettings LoadFrameSettings() {
    CFrameSettings s;
    s.m_strAppDir = AppDirForMainFrame();
    // A negative sleep time becomes 0, which means off.
    s.m_nSleepTime = std::max(0, ReadInt("APPLICATION_INFO", "SleepTime", 0));
    s.m_nVideoSource = InRangeOr(ReadInt("HW_INFO", "VIDEO_SOURCE", 0), 0, 2, 0);
    // SoundType is read first because it sets the highest AudioSwitch allowed.
    s.m_nSoundType = std::clamp(ReadInt("PRODUCTINFO", "SoundType", 0), 0, kMaxSoundType);
    s.m_nAudioSwitch = std::clamp(ReadInt("HW_INFO", "AudioSwitch", 0), 0, MaxSoundModeIndex(s.m_nSoundType));
    s.m_nVolumeStep = ClampVolumeStep(ReadInt("HW_INFO", "VOLUME_NUMBER", kDefaultVolumeStep));
    s.m_buffer = {ReadInt(kMainFrame, "BUFFER_WIDTH", 0), ReadInt(kMainFrame, "BUFFER_HEIGHT", 0)};
    // If either dimension is outside 1 to 4096, both are reset to 0 x 0.
    if (s.m_buffer.width <= 0 || s.m_buffer.height <= 0 || s.m_buffer.width > 4096 ||
        s.m_buffer.height > 4096)
        s.m_buffer = {};  // chosen again from the size index
    // InRangeOr gives the default, not the nearest bound. For example, VideoBuffer 9 gives 2, not
    // 5.
    s.m_nVideoBuffer = InRangeOr(ReadInt(kMainFrame, "VideoBuffer", 2), 0, kBufferSizeCount - 1, 2);
    s.m_nColorFormat =
        InRangeOr(ReadInt(kMainFrame, "ColorFormat", kColorFormatOverlay), 0, 3, kColorFormatOverlay);
    s.m_position = {ReadInt(kMainFrame, "MainFrmPos_left", 50), ReadInt(kMainFrame, "MainFrmPos_top", 50)};
    // The right and bottom keys hold the client's width and height, not edge coordinates, and are
    // written back the same way.
    const Size client{ReadInt(kMainFrame, "MainFrmPos_right", 365),
                      ReadInt(kMainFrame, "MainFrmPos_bottom", 302)};
    // A damaged size leaves the default 365 x 302 in place.
    if (client.width >= 160 && client.height >= 120 && client.width <= kMaxClientSide &&
        client.height <= kMaxClientSide)
        s.m_client = client;
    return s;
}

void SaveFrameSettings(const FrameExitState& st) {
    // The sleep timer is stored as 0 at each close, so it does not carry over to the next start.
    WriteString("APPLICATION_INFO", "SleepTime", "0");
    WriteInt("HW_INFO", "VIDEO_SOURCE", st.videoSource);
    SaveAudioSettings(st.audioSwitch, st.volumeStep);
    WriteString(kMainFrame, "DisplayStyle", st.framed ? "1" : "0");
    WriteString("OVERLAY", "FlipHorizontal", "1");
    WriteInt("EPG", "EnableEPG", st.enableEpg ? 1 : 0);
    WriteInt(kMainFrame, "LastPannelMode", st.lastPanelMode);
    WriteInt(kMainFrame, "VideoBuffer", st.videoBuffer);
    WriteInt(kMainFrame, "BUFFER_WIDTH", st.buffer.width);
    WriteInt(kMainFrame, "BUFFER_HEIGHT", st.buffer.height);
    WriteInt(kMainFrame, "ColorFormat", st.colorFormat);
    WriteInt(kMainFrame, "MainFrmPos_left", st.position.x);
    WriteInt(kMainFrame, "MainFrmPos_top", st.position.y);
    WriteInt(kMainFrame, "MainFrmPos_right", st.client.width);
    WriteInt(kMainFrame, "MainFrmPos_bottom", st.client.height);
}

}  // namespace zem::tv
