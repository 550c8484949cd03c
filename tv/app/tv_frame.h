// The TV program's main frame: brings the hardware up in its creation (driver library,
// tuner object with the frequency table and channel groups, capture object with the
// preview graph, audio), restores the last channel, runs the 100 ms housekeeping timer
// (clock, lock check, sleep time, display-settings watcher), keeps the window geometry
// and video-buffer settings, and shuts everything down in order, saving its settings.
// Plain C++: the window, the clock, the boxes and the bus are handed in.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/driver/velt_driver.h"
#include "platform/bus/message_bus.h"
#include "platform/clock/clock.h"
#include "platform/media/media_system.h"
#include "platform/mixer/mixer.h"
#include "tv/app/command_line.h"
#include "tv/app/frame_menu.h"
#include "tv/app/frame_services.h"
#include "tv/app/frame_settings.h"
#include "tv/app/sleep_timer.h"
#include "tv/capture/dsc.h"
#include "tv/channels/platform_services.h"
#include "tv/channels/tuner_ctrl.h"
#include "tv/hardware/audio_routing.h"
#include "tv/hardware/audio_settings.h"
#include "tv/hardware/mixer_ctrl.h"
#include "tv/hardware/sound_mode.h"
#include "tv/hardware/sound_mode_poll.h"
#include "tv/hardware/volume_ctrl.h"
#include "tv/ui/frame_face/frame_face.h"
#include "tv/ui/panel/control_panel.h"

namespace tv::ui {
class CKeyHandler;
}

namespace zem::tv {

class CTVFrameKeys;

inline constexpr unsigned kHousekeepingTimer = 0;
inline constexpr unsigned kHousekeepingPeriodMs = 100;
inline constexpr unsigned IDS_LOW_COLOR_DEPTH = 61948;
inline constexpr unsigned IDS_CLOSE_FOR_DISPLAY = 62010;
inline constexpr const char* kComInitFailed = "COM initialization fail!";

struct FrameServices {
    platform::IClock& clock;
    platform::IMessageBox& messages;
    platform::bus::IMessageBus& bus;
    IVeltDriver& driver;
    platform::media::CMediaSystem& media;
    platform::mixer::IMixerSystem& mixers;
    IPasswordPrompt& password;
    IFrameShell& shell;
};

class CTVFrame final : public ITunerHost, public IAudioStartupHost, public ::tv::ui::IPanelHost {
public:
    // Construction: reads the settings, chooses the buffer size when none is stored,
    // checks the start position, reads the guide keys and keeps the screen awake.
    CTVFrame(FrameServices services, IFrameWindow& window);
    ~CTVFrame() override;
    CTVFrame(const CTVFrame&) = delete;
    CTVFrame& operator=(const CTVFrame&) = delete;

    // Window creation: mixer, hardware start-up, colour settings, the control panel (not
    // shown), timer 0. False when the window cannot come up (COM could not be initialised,
    // no panel window); the program then ends.
    bool Create();
    // Shows the window, then the first-run scan and the channel restore when the tuner
    // came up.
    void Show();
    void StartChannels();
    // Carries out the command line's start mode: VCR and FM show the panel in that mode;
    // "/R" then starts recording through the panel's record slot.
    void CarryOut(EStartMode mode);
    // Shutdown, when the window is destroyed; runs once.
    void Destroy();

    // Timer 0.
    void OnTimer();
    // The window was moved: in interactive record review and time shift the video is
    // kept on the 4-pixel screen grid.
    void OnClientMoved();
    // The window was resized: the face and the video are laid out for the nearest size
    // whose video area is a multiple of 4 (sizes below 160 x 120 are ignored).
    void OnClientResized();
    // Right-click menu.
    std::vector<FrameMenuItem> Menu() const;
    void OnMenuCommand(unsigned id);
    // Size index 0-5, or 9 for the next of the cycle.
    void SetBufferSize(int index);
    void SetFramed(bool framed);
    void SetFullScreen(bool on);
    // 0 tuner, 1 composite, 2 S-Video: routes the card's video and, unless muted, its
    // sound; an input the card lacks selects the tuner. False without a capture object.
    bool SelectVideoSource(int source);
    // The skinned frame's buttons: channel clicks go through the control panel, their
    // repeats step the channel group directly.
    void OnFaceCommand(::tv::ui::FaceCommand command);
    ::tv::ui::FaceMode FaceMode() const;
    int VolumeStep() const { return m_pVolume ? m_pVolume->Step() : m_audio.m_nVolumeStep; }
    // The keys of both windows, remote commands and clicks on the video.
    ::tv::ui::CKeyHandler& Keys();
    // The control panel (null before Create and after Destroy).
    ::tv::ui::CControlPanel* Panel() { return m_pPanel.get(); }
    bool PanelWanted() const override { return m_bPanelWanted; }

    // State for the window and tests.
    CTunerCtrl* Tuner() { return m_pTuner.get(); }
    CDSC* Capture() { return m_pDSC.get(); }
    CMixerCtrl& Mixer() { return m_mixer; }
    EStartMode RequestedStartMode() const { return m_startMode; }
    int PanelMode() const { return m_nPanelMode; }
    bool Framed() const { return m_bFramed; }
    bool FullScreen() const { return m_bFullScreen; }
    bool Closing() const { return m_bClosing; }
    bool Created() const { return m_bCreated; }
    int SizeIndex() const { return m_nVideoBuffer; }
    Size Buffer() const { return m_buffer; }
    int ColorFormat() const { return m_nColorFormat; }
    Size LayoutSize() const { return m_layout; }
    const CSoundMode* SoundMode() const { return m_pSoundMode.get(); }
    int Standard() const;
    bool EnableEpg() const { return m_bEnableEpg; }
    const CSleepTimer& SleepTimer() const { return m_sleep; }
    SizeLimits Limits() const;
    const std::string& AppDir() const { return m_settings.m_strAppDir; }

    // ITunerHost
    int CaptureStandard() override;
    void ReselectTunerInput() override;
    bool VideoSourceIsTuner() override { return m_nVideoSource == 0; }
    void RefreshChannelDisplay() override;
    void RefreshSoundDisplay() override;
    int UnmutedSoundSource() override;
    void SetInputSuspended(bool on) override;
    void ChannelSelected() override;

    // IAudioStartupHost
    bool IsMuted() override;
    int VideoSource() override { return m_nVideoSource; }
    void RouteCaptureAudio(int videoSource) override;
    void MuteAgain() override;

    // IPanelHost (tv_frame_panel.cpp)
    int VideoSource() const override { return m_nVideoSource; }
    void SwitchVideoSource(int source) override;
    void RedrawFrame() override { UpdateFace(); }
    bool HasTuner() const override { return m_pTuner != nullptr; }
    int CurrentChannel() const override;
    std::string ChannelName() const override;
    std::string GroupName() const override;
    bool TuneChannel(int number) override;
    void StepChannel(int direction) override;
    void PreviousChannel() override;
    void NextGroup() override;
    bool Muted() const override;
    void SetMuted(bool on) override;
    int Volume() const override { return VolumeStep(); }
    void StepVolume(int direction) override;
    int SoundModeShown() const override;
    bool SoundSwitchable() const override;
    void NextSoundMode() override;
    int SoundType() const override { return m_audio.m_nSoundType; }
    void CycleWindowSize() override { SetBufferSize(kNextBufferIndex); }
    void SetWindowSize(int index) override { SetBufferSize(index); }
    void ToggleFullScreen() override { SetFullScreen(!m_bFullScreen); }
    void SetAlwaysOnTop(bool on) override { m_window.SetAlwaysOnTop(on); }
    void ShowMain() override { m_window.ShowFrame(); }
    void HideMain() override { m_window.HideFrame(); }
    void CloseMain() override { m_window.RequestClose(); }
    void ShowOsd(int type) override;
    void StoreVcrGeometry() override;
    void RestoreVcrGeometry() override;
    void RunAbout() override;
    void OpenHelp() override;
    void ClearSleepTime() override { m_sleep.Clear(); }
    void PanelModeChanged(int mode) override;

private:
    friend class CTVFrameKeys;  // the key handler's host, in tv_frame_keys.cpp

    bool CreatePanel();
    void SetPanelShown(bool shown);
    // After a wake-up from suspend the preview is built again.
    void OnResumeFromSuspend();
    void StartHardware();
    bool StartPreview();
    void StartAudio();
    void ApplyColorSettings();
    void PlaceVideo();
    void Relayout();
    void ApplyLimits();
    void UpdateFace();
    void RunFirstScan();
    void AdvanceToListedChannel();
    void RestoreChannel();
    void WatchDisplayProperties();
    int Ask(unsigned id, unsigned type);

    FrameServices m_services;
    IFrameWindow& m_window;
    CProfileTunerProfile m_tunerProfile;
    CFrameSettings m_settings;

    int m_nVideoSource = 0;
    int m_nVideoBuffer = 2;
    Size m_buffer;
    Size m_layout;  // the aligned client size the face and the video are laid out for
    int m_nColorFormat = kColorFormatOverlay;
    bool m_bFramed = true;
    bool m_bFullScreen = false;
    Point m_savedPosition;  // before full screen
    Size m_savedClient;
    bool m_bSavedFramed = true;
    int m_nPanelMode = kPanelTvTuner;
    bool m_bPanelExists = false;
    int m_nEts = 0;
    bool m_bEnableEpg = false;
    bool m_bStereoDecoder = false;
    EStartMode m_startMode = EStartMode::Tv;

    CSleepTimer m_sleep;
    int m_nLastSecond = -1;
    bool m_bDisplayAsked = false;
    bool m_bDisplayQuestionOpen = false;

    bool m_bComInitialized = false;
    bool m_bCreated = false;
    bool m_bClosing = false;
    bool m_bDestroyed = false;

    CAudioSettings m_audio;
    CMixerCtrl m_mixer;
    std::unique_ptr<CVolumeCtrl> m_pVolume;
    std::unique_ptr<CTunerCtrl> m_pTuner;
    std::unique_ptr<CDSC> m_pDSC;
    std::unique_ptr<CSoundMode> m_pSoundMode;
    std::unique_ptr<CSoundModePoll> m_pSoundPoll;
    std::unique_ptr<CTVFrameKeys> m_pKeys;

    // The control panel and its window; the panel goes first, its window after it.
    std::unique_ptr<::tv::ui::IPanelWindow> m_pPanelWindow;
    std::unique_ptr<::tv::ui::CControlPanel> m_pPanel;
    bool m_bPanelWanted = false;  // switched on with the face's Panel button
    // The window's geometry and style before VCR mode, while VCR mode keeps it.
    struct VcrGeometry {
        Point position;
        Size client;
        bool framed = true;
    };
    std::optional<VcrGeometry> m_vcrGeometry;
};

}  // namespace zem::tv
