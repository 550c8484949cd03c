// Creation, settings, layout, the enabled rules and the latched looks.
#include "tv/ui/panel/control_panel.h"

#include "common/settings/settings.h"
#include "platform/ui/string_table.h"

#include <algorithm>

namespace tv::ui {
namespace {

// Settings section that LoadPanelSettings reads the position from and Destroy writes the mode and
// position back to.
constexpr const char* kPanelInfo = "PANEL_INFO";
// Used by PanelStartPosition when the stored position leaves fewer than kMinVisible pixels of the
// panel on the screen in either direction.
constexpr Point kFallbackPosition{100, 300};
constexpr int kMinVisible = 20;              // pixels of the panel that must lie on the screen each way
constexpr unsigned kDisplayToolBase = 1000;  // tool numbers of the display areas' tips

// Cleared by ApplyHideRules while the recording hook reports true. Clearing runs after
// PlaceButtons, so these buttons have no rectangle to hit.
constexpr unsigned kHiddenWhileRecording[] = {
    kBtnTvMode,  kBtnFmMode,   kBtnCdPlayer,          kBtnComposite, kBtnTvInput,
    kBtnSVideo,  kBtnVcrPlay,  kBtnInteractiveRecord, kBtnResize,    kBtnVcrResize,
    kBtnSetup,   kBtnVcrSetup, kBtnFmSetup,           kBtnChannelUp, kBtnChannelDown,
    kBtnNumbers, kBtnLoop};
// Cleared by ApplyHideRules while m_bAlbumBusy is set.
constexpr unsigned kHiddenWhileAlbumBusy[] = {kBtnFmMode,   kBtnCdPlayer, kBtnVcrMode,   kBtnSetup,
                                              kBtnVcrSetup, kBtnFmSetup,  kBtnTimeShift, kBtnPreview16};
// Handed to the surface in Create as its set of repeatable buttons.
constexpr unsigned kRepeatable[] = {kBtnVolumeDown, kBtnVolumeUp, kBtnChannelUp,  kBtnChannelDown,
                                    kBtnFmTuneDown, kBtnFmTuneUp, kBtnFmPresetUp, kBtnFmPresetDown};

// FM always shows the channel name. Other modes show it only on the tuner source (0) and only in
// the tuner-based modes. BuildTips uses this to decide on the tip for display rectangle 5.
bool ShowsChannelName(int mode, int videoSource) {
    if (mode == kModeFm) return true;
    return videoSource == 0 &&
           (mode == kModeTvTuner || mode == kModeVcrTuner || mode == kModeTimeShift || mode == kModeReview);
}

}  // namespace

// Missing keys take the defaults given here. fmLayout and countDown are true only for a stored 1.
// An image size outside 0..5, such as 7 or -1, becomes 2.
PanelSettings LoadPanelSettings() {
    PanelSettings s;
    s.position = {zem::ReadInt(kPanelInfo, "Position_x", 50), zem::ReadInt(kPanelInfo, "Position_y", 400)};
    s.fmLayout = zem::ReadInt("PRODUCTINFO", "TunerStyle", 0) == 1;
    s.countDown = zem::ReadInt("MPEG_INFO", "IsCaptureTimeDuration", 1) == 1;
    const int size = zem::ReadInt("MPEG_INFO", "VideoImageSize", 2);
    s.videoImageSize = size >= 0 && size <= 5 ? size : 2;
    return s;
}

// Visible extent is the overlap of the panel with the screen on each axis. For example, x =
// screen.width - 10 gives min(x + kPanelWidth, screen.width) - x = 10, which is below 20, so the
// fallback is returned.
Point PanelStartPosition(Point stored, PanelSize screen) {
    // Long arithmetic: a damaged settings file may hold numbers near the int limits.
    const long long x = stored.x;
    const long long y = stored.y;
    const long long visibleWidth =
        std::min<long long>(x + kPanelWidth, screen.width) - std::max<long long>(x, 0);
    const long long visibleHeight =
        std::min<long long>(y + kPanelHeight, screen.height) - std::max<long long>(y, 0);
    // A panel lying wholly off screen gives a zero or negative overlap and also falls back.
    if (visibleWidth < kMinVisible || visibleHeight < kMinVisible) return kFallbackPosition;
    return stored;
}

CControlPanel::CControlPanel(PanelServices services)
    : m_services(services),
      m_surface(*this, services.clock, CPButton(PanelButtonIds())),
      m_animation(services.clock, m_pWindow) {}

// Destroy writes the settings only if Create succeeded and Destroy has not run yet. Timers are
// killed after that.
CControlPanel::~CControlPanel() {
    Destroy();
    m_services.clock.KillTimers(this);
    StopFmTimer();
}

// m_pWindow is set first because LayOut repaints through it. The three regions are added before
// LayOut, which only replaces the right and strip regions once they exist. m_bCreated is still
// false during LayOut, so the host is told the start mode even when it equals the default m_nMode.
bool CControlPanel::Create(IPanelWindow* window, const PanelSettings& settings) {
    if (window == nullptr) return false;
    m_pWindow = window;
    m_settings = settings;
    m_position = PanelStartPosition(settings.position, window->ScreenSize());
    m_surface.AddRegion(LeftRegion(settings.fmLayout));
    m_surface.AddRegion(RightRegion(kModeTvTuner));
    m_surface.AddRegion(StripRegion(kModeTvTuner));
    m_surface.SetRepeatable(std::set<unsigned>(std::begin(kRepeatable), std::end(kRepeatable)));
    m_surface.SetSliderThumb(kBtnIrThumb, DisplayRect(12));
    window->Move(m_position);
    window->Resize({kPanelWidth, kPanelStripHeight});
    const int source = m_services.host.VideoSource();
    // Sources 1 and 2 are the external inputs (composite, S-Video), so the panel starts in the
    // external TV mode.
    LayOut(source == 1 || source == 2 ? kModeTvExternal : kModeTvTuner);
    window->Resize({kPanelWidth, kPanelHeight});
    m_bCreated = true;
    return true;
}

void CControlPanel::Destroy() {
    // Guards make Destroy a no-op before creation and on every call after the first, including the
    // one from the destructor.
    if (!m_bCreated || m_bDestroyed) return;
    m_bDestroyed = true;
    m_animation.Finish();
    zem::WriteInt(kPanelInfo, "m_PanelMode", m_nMode);
    zem::WriteInt(kPanelInfo, "Position_x", m_position.x);
    zem::WriteInt(kPanelInfo, "Position_y", m_position.y);
}

// Modes outside 0..kModeCount-1 are ignored. The order matters: buttons are placed, then hide
// rules clear some, then tips are built from what remains, and latches are synced last.
void CControlPanel::LayOut(int mode) {
    if (mode < 0 || mode >= kModeCount) return;
    // Resets the surface's pointer state, since the button rectangles are about to be rebuilt.
    m_surface.ResetPointerState();
    const bool changed = mode != m_nMode || !m_bCreated;
    m_nMode = mode;
    // The right and strip regions exist only after Create added them.
    if (m_surface.Regions().size() > kStripRegion) {
        m_surface.Region(kRightRegion) = RightRegion(mode);
        FaceRegion strip = StripRegion(mode);
        // The strip keeps its open or closed state across mode changes.
        strip.shown = m_bStripOpen;
        m_surface.Region(kStripRegion) = strip;
    }
    PlaceButtons();
    ApplyHideRules();
    BuildTips();
    SyncLatches();
    // Only the panel: the rest of the desktop has nothing of it to repaint.
    Invalidate(Rect{});
    // The host hears only of a real mode change or of the first layout.
    if (changed) m_services.host.PanelModeChanged(mode);
}

void CControlPanel::PlaceButtons() {
    CPButton& buttons = m_surface.Buttons();
    // Leaving a mode empties every rectangle first, so no stale button can be hit.
    buttons.ClearAll();
    // Left buttons are placed in every mode. ModeButtons adds those of the current mode, with
    // positions depending on the FM layout setting.
    for (unsigned id : LeftButtons()) buttons.Set(id, ButtonRect(id, m_nMode, m_settings.fmLayout));
    for (unsigned id : ModeButtons(m_nMode)) buttons.Set(id, ButtonRect(id, m_nMode, m_settings.fmLayout));
    if (m_bStripOpen) {
        // Ten consecutive ids from the FM or TV first digit, so digit i gets id first + i.
        const unsigned first = m_nMode == kModeFm ? kBtnFmDigitFirst : kBtnTvDigitFirst;
        for (int i = 0; i < 10; ++i) buttons.Set(first + static_cast<unsigned>(i), DigitRect(i));
    }
}

void CControlPanel::ApplyHideRules() {
    CPButton& buttons = m_surface.Buttons();
    // Read once, so the VCR rule and the recording rule below see the same answer.
    const bool recording = Recording();
    if (IsTvGroup(m_nMode)) {
        if (!Ask(m_hooks.timeShiftAvailable)) buttons.Clear(kBtnTimeShift);
        if (Ask(m_hooks.captionUnusable)) buttons.Clear(kBtnCaption);
    }
    // Outside recording, pause and stop have nothing to act on in the VCR modes and are removed.
    if (IsVcrGroup(m_nMode) && !recording) {
        if (!Ask(m_hooks.timeShiftAvailable)) buttons.Clear(kBtnInteractiveRecord);
        buttons.Clear(kBtnPause);
        buttons.Clear(kBtnStop);
    }
    if (recording)
        for (unsigned id : kHiddenWhileRecording) buttons.Clear(id);
    if (m_bAlbumBusy)
        for (unsigned id : kHiddenWhileAlbumBusy) buttons.Clear(id);
}

// Rebuilt from scratch on each layout. Display tips use tool number kDisplayToolBase plus the
// rectangle number, so display rectangle 5 becomes tool 1005.
void CControlPanel::BuildTips() {
    m_tips.Clear();
    auto text = [](unsigned stringId) { return platform::LoadString(stringId); };
    auto addDisplay = [&](int rect, unsigned stringId) {
        m_tips.Add(kDisplayToolBase + static_cast<unsigned>(rect), DisplayRect(rect), text(stringId));
    };
    // The review mode replaces the information tip with its own set of time tips below.
    if (m_nMode != kModeReview) addDisplay(0, IDS_TIP_DISPLAY_INFORMATION);
    if (ShowsChannelName(m_nMode, m_services.host.VideoSource())) addDisplay(5, IDS_TIP_CHANNEL_NAME);
    if (m_nMode == kModeReview) {
        addDisplay(8, IDS_TIP_RECORDING_TIME);
        addDisplay(9, IDS_TIP_REMAIN_TIME);
        addDisplay(10, IDS_TIP_PLAYING_TIME);
        if (m_services.host.VideoSource() == 0) addDisplay(3, IDS_TIP_CHANNEL_NUMBER);
        addDisplay(11, IDS_TIP_VOLUME);
        addDisplay(12, IDS_TIP_REVIEW_SCROLL_BAR);
    }
    const CPButton& buttons = m_surface.Buttons();
    for (unsigned id : buttons.Ids()) {
        const unsigned tip = ButtonTipId(id, m_nMode);
        // A tip id of 0 means the button has no tip in this mode.
        if (tip != 0) m_tips.Add(id, buttons[id], text(tip));
    }
}

// In FM, the scan and recorder hooks override the table below. While scanning, only kBtnFmScan is
// enabled. While the recorder runs, only mute and the two volume buttons are.
bool CControlPanel::ButtonEnabled(unsigned id) const {
    const int m = m_nMode;
    if (m == kModeFm) {
        if (Ask(m_hooks.fmScanning)) return id == kBtnFmScan;
        if (Ask(m_hooks.recorderRunning)) return id == kBtnMute || id == kBtnVolumeDown || id == kBtnVolumeUp;
    }
    switch (id) {
        case kBtnTvMode:
            return !IsTvGroup(m) && m != kModeTimeShift;
        case kBtnFmMode:
            return m != kModeFm;
        case kBtnVcrMode:
            return !IsVcrGroup(m) && m != kModeReview;
        case kBtnMute:
            return m != kModeReview && m != kModeTimeShift;
        case kBtnAudioSwitch:
            // Sound switching needs both the host's permission and the tuner source.
            return m_services.host.SoundSwitchable() && m_services.host.VideoSource() == 0;
        case kBtnComposite:
            return m_services.host.VideoSource() != 1;
        case kBtnSVideo:
            return m_services.host.VideoSource() != 2;
        case kBtnRecord:
            return !Recording();
        case kBtnIrThumb:
            return false;
        default:
            return true;
    }
}

// Ids without a button entry are ignored. Always-on-top and frequency entry are kept as panel
// flags that SyncLatches reads. Every other id is kept in m_ownerLatches.
void CControlPanel::SetLatched(unsigned id, bool on) {
    if (!m_surface.Buttons().Has(id)) return;
    if (id == kBtnAlwaysOnTop)
        m_bAlwaysOnTop = on;
    else if (id == kBtnFmSetFrequency)
        m_bFrequencyEntry = on;
    else if (on)
        m_ownerLatches.insert(id);
    else
        m_ownerLatches.erase(id);
    SyncLatches();
}

// The wanted set is built from scratch from the mode, the host and the hooks, then compared with
// the surface's current latches. Only buttons whose state differs are changed.
void CControlPanel::SyncLatches() {
    const int m = m_nMode;
    std::set<unsigned> want = m_ownerLatches;
    if (IsTvGroup(m) || m == kModeTimeShift) want.insert(kBtnTvMode);
    if (m == kModeFm) want.insert(kBtnFmMode);
    if (IsVcrGroup(m) || m == kModeReview) want.insert(kBtnVcrMode);
    if (m_services.host.Muted()) want.insert(kBtnMute);
    if (m_bAlwaysOnTop) want.insert(kBtnAlwaysOnTop);
    if (m == kModeFm && m_bFrequencyEntry) want.insert(kBtnFmSetFrequency);
    if (Recording()) want.insert(kBtnRecord);
    if (Ask(m_hooks.recordPaused)) want.insert(kBtnPause);
    if (Ask(m_hooks.captionRunning)) want.insert(kBtnCaption);
    if (Ask(m_hooks.fmScanning)) want.insert(kBtnFmScan);
    // The numbers button latches in FM while channel selection (not frequency entry) is active,
    // and in the other modes while the strip is open.
    if ((m == kModeFm && !m_bFrequencyEntry) || (m != kModeFm && m_bStripOpen)) want.insert(kBtnNumbers);
    const std::set<unsigned> have = m_surface.Latched();
    for (unsigned id : have)
        if (want.count(id) == 0) m_surface.SetLatched(id, false);
    for (unsigned id : want)
        if (have.count(id) == 0) m_surface.SetLatched(id, true);
}

void CControlPanel::RefreshPart(int n) {
    // Out-of-range n is ignored. Otherwise the part's display rectangle is repainted after the
    // latches are refreshed.
    if (n < 0 || n >= static_cast<int>(std::size(kRefreshParts))) return;
    SyncLatches();
    InvalidateDisplay(kRefreshParts[n]);
}

void CControlPanel::InvalidateDisplay(int rectNumber) {
    Invalidate(DisplayRect(rectNumber));
}

int CControlPanel::WindowWidth() const {
    // Time shift uses its own window width. Every other mode uses the standard panel width.
    return m_nMode == kModeTimeShift ? kTimeShiftWidth : kPanelWidth;
}

// ISurfaceHost: the window's services.
void CControlPanel::Invalidate(const Rect& rect) {
    // Each window service is a no-op until Create has stored a window.
    if (m_pWindow) m_pWindow->Invalidate(rect);
}
void CControlPanel::ShowImagePart(unsigned imageId, const Rect& rect, Point origin) {
    if (m_pWindow) m_pWindow->ShowImagePart(imageId, rect, origin);
}
void CControlPanel::SetPointerCapture(bool on) {
    if (m_pWindow) m_pWindow->SetPointerCapture(on);
}
void CControlPanel::BeginWindowDrag(Point pressPoint) {
    if (m_pWindow) m_pWindow->BeginWindowDrag(pressPoint);
}
void CControlPanel::HideToolTip() {
    if (m_pWindow) m_pWindow->HideToolTip();
}

void CControlPanel::OnButtonDown(Point p) {
    // Any press on the panel clears the host's sleep time before the surface handles the press.
    m_services.host.ClearSleepTime();
    m_surface.OnButtonDown(p);
}

void CControlPanel::SetClock(int hour, int minute, int second) {
    m_nHour = hour;
    m_nMinute = minute;
    m_nSecond = second;
    // The clock and the recording and time-shift counters share display rectangle 4, so each
    // setter repaints only that rectangle.
    InvalidateDisplay(4);
}

void CControlPanel::SetRecordTimes(int elapsed, int limit) {
    // Negative counts are clamped, so an elapsed of -5 is stored as 0.
    m_nElapsed = std::max(0, elapsed);
    m_nLimit = std::max(0, limit);
    InvalidateDisplay(4);
}

void CControlPanel::SetTimeShiftTime(int seconds) {
    m_nTimeShift = seconds;
    InvalidateDisplay(4);
}

void CControlPanel::SetReviewTimes(int recorded, int remaining, int playing) {
    m_nReviewRecorded = recorded;
    m_nReviewRemaining = remaining;
    m_nReviewPlaying = playing;
    // The review times each have their own display rectangle: 8, 9 and 10, the same ones BuildTips
    // gives their tips.
    InvalidateDisplay(8);
    InvalidateDisplay(9);
    InvalidateDisplay(10);
}

}  // namespace tv::ui
