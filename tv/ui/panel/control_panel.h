// CControlPanel: the TV program's control panel in plain C++: its mode and layout,
// the button table over a CSkinSurface, the enabled rules and latched looks, every
// button command, channel and frequency digit entry, the number strip and the
// window animations, the display's state, and its settings. The main window is its
// IPanelHost; the parts of the program that own recording, time shift, the radio
// and the sibling programs are reached through CPanelHooks. A window that forwards
// pointer events and paints from this state is its IPanelWindow.
#pragma once

#include "platform/clock/clock.h"
#include "platform/ui/message_box.h"
#include "tv/ui/panel/panel_animation.h"
#include "tv/ui/panel/panel_hooks.h"
#include "tv/ui/panel/panel_host.h"
#include "tv/ui/panel/panel_layout.h"
#include "tv/ui/toolkit/skin_surface.h"
#include "tv/ui/toolkit/tool_tips.h"

#include <memory>
#include <set>

namespace tv::ui {

struct PanelServices {
    platform::IClock& clock;
    platform::IMessageBox& messages;
    IPanelHost& host;
};

// Settings read at creation.
struct PanelSettings {
    Point position{50, 400};
    bool fmLayout = false;   // [PRODUCTINFO] TunerStyle 1
    bool countDown = true;   // [MPEG_INFO] IsCaptureTimeDuration 1
    int videoImageSize = 2;  // [MPEG_INFO] VideoImageSize, 0-5
};
PanelSettings LoadPanelSettings();
// The stored position, or (100, 300) unless at least 20 pixels of the panel lie on
// the screen each way.
Point PanelStartPosition(Point stored, PanelSize screen);

class CControlPanel final : private ISurfaceHost {
public:
    static constexpr unsigned kTvEntryTimer = 2;
    static constexpr unsigned kTvEntryMs = 3000;
    static constexpr unsigned kFmSelectionMs = 3000;
    static constexpr unsigned kFmFrequencyMs = 4000;

    explicit CControlPanel(PanelServices services);
    ~CControlPanel() override;
    CControlPanel(const CControlPanel&) = delete;
    CControlPanel& operator=(const CControlPanel&) = delete;

    // Creation: reads the settings, places the window at the checked position, 480 x 130
    // while the start mode (1 with an external input, else 0) is laid out, then 480 x 93.
    // The window is not shown. False without a window.
    bool Create(IPanelWindow* window, const PanelSettings& settings = LoadPanelSettings());
    // Writes [PANEL_INFO] m_PanelMode, Position_x and Position_y; runs once.
    void Destroy();
    // The window moved.
    void OnMoved(Point topLeft) { m_position = topLeft; }
    Point Position() const { return m_position; }

    CPanelHooks& Hooks() { return m_hooks; }

    // --- Operations offered to the main window, the keys and the other parts ---
    void EnterTvMode();
    void EnterFmMode();
    void EnterVcrMode();
    // 0 tuner (on the tuner already: next channel group), 1 composite, 2 S-Video.
    void SelectInput(int input);
    void ChannelUp();
    void ChannelDown();
    void PreviousChannel();
    void AudioSwitch();
    void MuteToggle();
    void VolumeStep(int direction);
    void TvDigit(int digit);
    void FmDigit(int digit);
    void ShowNumberStrip(bool show);
    // Latches for the owners of ids 9, 20, 23, 24, 34, 35, 37, 45, 50, 54.
    void SetLatched(unsigned id, bool on);
    // Refresh part n (0..8): display rectangle 1, 3, 2, 4, 11, 5, 6, 7, 0.
    void RefreshPart(int n);
    // Lays out mode m (the mode becomes m) without animation.
    void LayOut(int mode);
    // Changes to mode m with the face animation (time shift and interactive record use it).
    void ChangeMode(int mode);
    void StopEntry();
    // Turn Off: in time shift first asks; true when the main window is being closed.
    bool TurnOff();
    void OpenCdPlayer();
    void StopFmScan();
    // A sequence capture handed to the album; cleared when the album reports back.
    void SetAlbumBusy(bool on);
    bool AlbumBusy() const { return m_bAlbumBusy; }
    void ClearAlbumBusy();
    // The main window's clock, every second.
    void SetClock(int hour, int minute, int second);
    // Recording and time-shift counters in seconds, written by their owners.
    void SetRecordTimes(int elapsed, int limit);
    void SetTimeShiftTime(int seconds);
    void SetReviewTimes(int recorded, int remaining, int playing);

    // --- State ---
    int Mode() const { return m_nMode; }
    bool FmLayout() const { return m_settings.fmLayout; }
    bool StripOpen() const { return m_bStripOpen; }
    bool EntryPending() const { return m_nEntryCount > 0 || m_bFmEntryRunning; }
    int TypedNumber() const { return m_nTyped; }
    bool FrequencyEntry() const { return m_bFrequencyEntry; }
    bool ChannelSelection() const { return !m_bFrequencyEntry; }
    double TypedFrequency() const { return m_fTypedFrequency; }
    bool IsLatched(unsigned id) const { return m_surface.IsLatched(id); }
    bool ButtonEnabled(unsigned id) const override;
    const CToolTips& ToolTips() const { return m_tips; }
    const CSkinSurface& Surface() const { return m_surface; }
    const PanelSettings& Settings() const { return m_settings; }
    const CPanelAnimation& Animation() const { return m_animation; }
    IPanelHost& Host() const { return m_services.host; }
    const CPanelHooks& Hooks() const { return m_hooks; }
    int Hour() const { return m_nHour; }
    int Minute() const { return m_nMinute; }
    int Second() const { return m_nSecond; }
    int RecordElapsed() const { return m_nElapsed; }
    int RecordLimit() const { return m_nLimit; }
    int TimeShiftTime() const { return m_nTimeShift; }
    int ReviewRecorded() const { return m_nReviewRecorded; }
    int ReviewRemaining() const { return m_nReviewRemaining; }
    int ReviewPlaying() const { return m_nReviewPlaying; }
    bool TypedChannelRefused() const { return m_bTypedRefused; }

    // Pointer messages from the window (client coordinates).
    void OnPointerMove(Point p) { m_surface.OnPointerMove(p); }
    void OnButtonDown(Point p);
    void OnButtonUp(Point p) { m_surface.OnButtonUp(p); }

    // The command of a button, as a click runs it (enabled or not: the caller checks).
    void ButtonCommand(unsigned id) override;

private:
    // ISurfaceHost
    void RepeatCommand(unsigned id) override;
    void Invalidate(const Rect& rect) override;
    void ShowImagePart(unsigned imageId, const Rect& rect, Point origin) override;
    void SetPointerCapture(bool on) override;
    void BeginWindowDrag(Point pressPoint) override;
    void HideToolTip() override;

    void PlaceButtons();
    void BuildTips();
    void ApplyHideRules();
    void SyncLatches();
    void InvalidateDisplay(int rectNumber);
    void AnimateTo(int mode);
    void OpenStrip(bool animate);
    void CloseStrip(bool animate);
    void LeaveFmSound();
    void SelectExternalInput(int input);
    void SelectTunerInput();
    void Resize();
    void VcrResize();
    void VcrConfiguration();
    void ApplyRecordLimit();
    void TvEntryExpired();
    // Tunes what the FM entry typed (the fourth digit, a second preset digit, or the
    // timer's expiry) and ends the entry.
    void TuneFmEntry();
    void StartFmTimer(unsigned ms);
    void StopFmTimer();
    void ToggleFrequencyEntry();
    bool Recording() const { return Ask(m_hooks.recording); }
    int WindowWidth() const;

    PanelServices m_services;
    IPanelWindow* m_pWindow = nullptr;
    CPanelHooks m_hooks;
    CSkinSurface m_surface;
    CToolTips m_tips;
    CPanelAnimation m_animation;
    PanelSettings m_settings;
    Point m_position;
    bool m_bCreated = false;
    bool m_bDestroyed = false;

    int m_nMode = kModeTvTuner;
    bool m_bStripOpen = false;
    bool m_bAlbumBusy = false;
    bool m_bAlwaysOnTop = false;
    std::set<unsigned> m_ownerLatches;  // latches set by the owners of their commands

    // TV digit entry.
    int m_nTyped = 0;
    int m_nEntryCount = 0;
    bool m_bTypedRefused = false;
    // FM entry.
    bool m_bFrequencyEntry = false;
    double m_fTypedFrequency = 0;
    int m_nFmDigits = 0;
    bool m_bFmEntryRunning = false;
    unsigned m_nFmTimer = 0;
    unsigned m_nFmGeneration = 0;

    // Display state.
    int m_nHour = 0, m_nMinute = 0, m_nSecond = 0;
    int m_nElapsed = 0, m_nLimit = 0, m_nTimeShift = 0;
    int m_nReviewRecorded = 0, m_nReviewRemaining = 0, m_nReviewPlaying = 0;
};

}  // namespace tv::ui
