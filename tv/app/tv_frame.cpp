/*
 * Runs the TV main frame's life cycle. The constructor only reads stored settings and derives the
 * buffer and client sizes. Create lays out the window, opens the mixer and starts COM, driver,
 * tuner, capture preview and audio in that order. It then builds the panel and the housekeeping
 * timer, and StartChannels and CarryOut follow it. The timer drives the panel clock, the tuner's
 * periodic check, the sleep timer and the display-settings watcher. Every geometry change ends in
 * Relayout and ApplyLimits, so video placement, face and size limits agree. Destroy acts once,
 * releases objects in reverse and saves an exit state.
 */
#include "tv/app/tv_frame.h"

#include "tv/app/tv_frame_keys.h"

#include "common/ids/ids.h"
#include "common/settings/app_dir.h"
#include "common/settings/settings.h"
#include "platform/com/com.h"
#include "platform/ui/string_table.h"
#include "tv/capture/dsc_vps_source.h"
#include "tv/channels/tv_standard.h"
#include "tv/epg/station_codes/station_identifier.h"
#include "tv/hardware/card_line_name.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace zem::tv {
namespace {

// Settings section that holds the standard names, the colour controls and the first-run scan flag.
constexpr const char* kTvInfo = "TVInfo";
// The array index is passed as the control number to SetColorControl, so this order decides which
// control each key sets.
constexpr const char* kColorKeys[] = {"Brightness", "Contrast", "Hue", "Saturation"};
// Used when a colour key is missing. Every value read is clamped to 0-10000 before use.
constexpr int kDefaultColor = 5000;
// Capture size used in full screen whatever buffer size is chosen.
constexpr Size kFullScreenBuffer{640, 480};

}  // namespace

// No hardware is started here. Create must follow before tuner, capture or audio objects exist.
CTVFrame::CTVFrame(FrameServices services, IFrameWindow& window)
    : m_services(services),
      m_window(window),
      m_mixer(services.mixers, services.messages) {
    m_settings = LoadFrameSettings();
    // The sleep timer counts from the tick count at construction. A stored sleep time of 0 or less
    // leaves it off.
    if (m_settings.m_nSleepTime > 0) m_sleep.Start(m_settings.m_nSleepTime, m_services.clock.GetTickCount());
    m_nVideoSource = m_settings.m_nVideoSource;
    m_nVideoBuffer = m_settings.m_nVideoBuffer;
    m_nColorFormat = m_settings.m_nColorFormat;
    m_buffer = m_settings.m_buffer;
    Size client = m_settings.m_client;
    // A stored width of 0 means no buffer size was saved. The size then comes from the standard
    // and buffer index, and the client is that size plus kFrameExtraWidth and kFrameExtraHeight.
    if (m_buffer.width == 0) {
        m_buffer = VideoBufferSize(Standard(), m_nVideoBuffer);
        client = {m_buffer.width + kFrameExtraWidth, m_buffer.height + kFrameExtraHeight};
    }
    m_settings.m_client = client;
    // The stored position is passed to StartPosition with the client size and the current screen
    // size, and its result replaces it.
    m_settings.m_position = StartPosition(m_settings.m_position, client, m_window.ScreenSize());

    m_nEts = ReadInt("EPG", "ETS", 0);
    // The guide is enabled only with ETS equal to 2 and EnableEPG not 0; a missing EnableEPG
    // counts as 1.
    m_bEnableEpg = m_nEts == 2 && ReadInt("EPG", "EnableEPG", 1) != 0;
    m_audio = LoadAudioSettings();
    // Sound type, audio switch and volume step from the frame settings override what
    // LoadAudioSettings read.
    m_audio.m_nSoundType = m_settings.m_nSoundType;
    m_audio.m_nAudioSwitch = m_settings.m_nAudioSwitch;
    m_audio.m_nVolumeStep = m_settings.m_nVolumeStep;
    m_bStereoDecoder = m_audio.m_bPollingDecoder;
    m_pKeys = std::make_unique<CTVFrameKeys>(*this);
    // Paired with RestorePowerSettings at the end of Destroy.
    m_services.shell.SavePowerSettings();
}

CTVFrame::~CTVFrame() {
    // Destroy is guarded by m_bDestroyed, so an earlier explicit call makes this one do nothing.
    Destroy();
}

::tv::ui::CKeyHandler& CTVFrame::Keys() {
    // m_pKeys is made in the constructor, so the handler exists for the frame's whole life.
    return m_pKeys->Handler();
}

int CTVFrame::Standard() const {
    const char* key = StandardKeyForVideoSource(m_nVideoSource);
    // A source with no standard key gives 0. Otherwise the stored name, read with size 8 and
    // defaulting to NTSC, is turned into a code.
    return key ? StandardCodeFromName(ReadString(kTvInfo, key, "NTSC", 8)) : 0;
}

bool CTVFrame::Create() {
    // The window gets its rect before the first Relayout. Since m_bCreated is still false, that
    // Relayout uses m_settings.m_client rather than the window's size.
    m_window.SetClientRect(m_settings.m_position, m_settings.m_client);
    Relayout();
    // The mixer is opened before CVolumeCtrl is built on it with the same step.
    m_mixer.Open(CardLineName(), m_audio.m_nVolumeStep);
    m_pVolume = std::make_unique<CVolumeCtrl>(m_mixer, m_audio.m_nVolumeStep);
    StartHardware();
    // Only a COM failure stops creation. A missing driver, tuner or preview leaves the frame up
    // without those objects.
    if (!m_bComInitialized) return false;
    ApplyColorSettings();
    if (!CreatePanel()) return false;
    m_services.clock.SetTimer(this, kHousekeepingTimer, kHousekeepingPeriodMs,
                              [this](unsigned) { OnTimer(); });
    m_services.shell.WatchResume([this] { OnResumeFromSuspend(); });
    m_bCreated = true;
    // Laid out again now that m_bCreated is set, so the layout follows the window's real client
    // size.
    Relayout();
    ApplyLimits();
    return true;
}

void CTVFrame::StartHardware() {
    // Below 16 bits of colour the user is warned, but start-up goes on.
    if (m_window.ScreenDepth() < 16) Ask(IDS_LOW_COLOR_DEPTH, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    m_services.shell.ShowSplash();
    if (platform::FAILED(platform::CoInitialize(nullptr))) {
        m_services.shell.CloseSplash();
        m_services.messages.Show(m_window.Native(), kComInitFailed, ids::kTvProgram.title, platform::MB_OK);
        return;
    }
    m_bComInitialized = true;
    // When HWInit returns 0 the frame runs without tuner, capture or audio objects, and members
    // that use them check for null.
    if (m_services.driver.HWInit() == 0) {
        m_services.shell.CloseSplash();
        return;
    }
    m_pTuner = std::make_unique<CTunerCtrl>(TunerServices{m_services.driver, m_tunerProfile, m_services.messages,
                                                          m_services.password, *this, SystemLocalTime});
    // A tuner that fails to load is dropped, so a non-null m_pTuner is always a loaded one.
    if (!m_pTuner->Load()) {
        m_pTuner.reset();
        m_services.shell.CloseSplash();
        return;
    }
    // A failed preview drops both capture and tuner objects. After start-up, a tuner therefore
    // exists only together with a capture object.
    if (!StartPreview()) {
        m_pDSC.reset();
        m_pTuner.reset();
        m_services.shell.CloseSplash();
        return;
    }
    // Audio starts only after the tuner and the preview are both up.
    StartAudio();
    m_services.shell.CloseSplash();
}

bool CTVFrame::StartPreview() {
    m_pDSC = std::make_unique<CDSC>(m_services.media, m_services.messages);
    m_pDSC->AttachOwner(m_window.Native());
    PlaceVideo();
    if (!m_pDSC->StartPreview(m_buffer.width, m_buffer.height, m_nColorFormat)) return false;
    // The renderer could not take the overlay format: the fall-back format stays.
    if (m_nColorFormat == kColorFormatOverlay && !m_pDSC->Overlay()) m_nColorFormat = 0;
    const int standard = m_pTuner->StandardForVideoSource(m_nVideoSource);
    // A standard of 0 leaves the capture format as it is.
    if (standard != 0 && standard != m_pDSC->GetTVFormat()) m_pDSC->SetTVFormat(standard);
    PlaceVideo();
    return true;
}

void CTVFrame::StartAudio() {
    m_pSoundMode = std::make_unique<CSoundMode>(m_services.driver, m_audio.m_nSoundType,
                                                m_audio.m_nAudioSwitch, m_audio.m_bPollingDecoder);
    m_pSoundPoll = std::make_unique<CSoundModePoll>(m_services.clock, this, *m_pSoundMode,
                                                    [this] { RefreshSoundDisplay(); });
    // StartupAudio gets this frame as its IAudioStartupHost, so it can query mute state and source
    // and route capture audio back through it.
    StartupAudio(m_services.driver, m_audio, *m_pSoundMode, *this);
    m_mixer.SetVolumeStep(m_audio.m_nVolumeStep);
    // Selecting the saved source here routes its video and sound through the audio setup just
    // built.
    SelectVideoSource(m_nVideoSource);
    // Polling runs only with the polling decoder; StartChannels and Destroy stop and restart it
    // around the scan and shutdown.
    if (m_audio.m_bPollingDecoder) m_pSoundPoll->Start();
}

void CTVFrame::ApplyColorSettings() {
    if (!m_pDSC) return;
    // Each of the four values is clamped, e.g. a stored 12000 becomes 10000 and a missing key
    // gives 5000.
    for (int p = 0; p < 4; ++p)
        m_pDSC->SetColorControl(p, std::clamp(ReadInt(kTvInfo, kColorKeys[p], kDefaultColor), 0, 10000));
}

bool CTVFrame::SelectVideoSource(int source) {
    if (!m_pDSC) return false;
    // A failed route on a non-zero source falls back to input 0. A failed route on input 0 itself
    // returns false and leaves m_nVideoSource unchanged.
    if (!m_pDSC->RouteVideoInput(source)) {
        if (source == 0) return false;
        source = 0;  // an input the card lacks: the tuner is shown instead
        m_pDSC->RouteVideoInput(source);
    }
    m_nVideoSource = source;
    // While muted, the sound routing is not touched.
    if (!IsMuted()) {
        m_services.driver.SetSoundSource(SoundSourceForVideo(source));
        // With the NICAM decoder, the capture object's audio input is not rerouted.
        if (!m_audio.m_bNicamDecoder) RouteCaptureAudio(source);
    }
    const int standard = m_pTuner ? m_pTuner->StandardForVideoSource(source) : 0;
    // On a standard change the format is set and the preview restarted at the current buffer size,
    // then the video is placed again.
    if (standard != 0 && standard != m_pDSC->GetTVFormat()) {
        m_pDSC->SetTVFormat(standard);
        m_pDSC->StartPreview(m_buffer.width, m_buffer.height, m_nColorFormat);
        PlaceVideo();
    }
    UpdateFace();
    return true;
}

void CTVFrame::PlaceVideo() {
    if (!m_pDSC) return;
    // In full screen the framed layout is never used, whatever m_bFramed holds.
    const ::tv::ui::Rect video = ::tv::ui::VideoArea(m_layout, m_bFramed && !m_bFullScreen);
    // Width and height are clamped at 0, so a tiny layout never yields negative sizes.
    m_pDSC->SetVideoRect(video.left, video.top, std::max(0, video.Width()), std::max(0, video.Height()));
}

void CTVFrame::Relayout() {
    // Before the window exists its size is the one it is created with.
    const Size client = m_bCreated || m_bFullScreen ? m_window.ClientSize() : m_settings.m_client;
    // When AlignClientSize gives no value, the previous layout is kept.
    if (const auto aligned = ::tv::ui::AlignClientSize(client, m_bFramed && !m_bFullScreen)) m_layout = *aligned;
    PlaceVideo();
    UpdateFace();
}

void CTVFrame::Show() {
    m_window.ShowFrame();
}

void CTVFrame::StartChannels() {
    if (!m_pTuner) return;
    ::tv::ui::SetInputSuspended(true);
    // The scan runs when IsAutoScan is 1 or missing. Polling stops and the tuner is muted while it
    // runs, then the flag is written as "0" so it runs only once.
    if (ReadInt(kTvInfo, "IsAutoScan", 1) == 1) {
        if (m_pSoundPoll) m_pSoundPoll->Stop();
        m_pTuner->Mute(true);
        RunFirstScan();
        m_pTuner->Mute(false);
        if (m_pSoundPoll && m_audio.m_bPollingDecoder) m_pSoundPoll->Start();
        WriteString(kTvInfo, "IsAutoScan", "0");
        // After the scan, a current channel that is not in the list is moved to one that is.
        AdvanceToListedChannel();
    }
    // CancelEPG is written as "0" whenever the guide is off or the key is non-zero, so afterwards
    // it reads 0 on every path.
    if (m_nEts != 2 || !m_bEnableEpg || ReadInt("Scheduler", "CancelEPG", 0) != 0)
        WriteString("Scheduler", "CancelEPG", "0");
    // A lock-count mismatch has disabled the table; the channel is left alone, and the
    // program still takes input again.
    if (m_pTuner->CheckLockCounts()) {
        // The channel is restored only on the tuner input, but the lock check is switched on for
        // every source.
        if (m_nVideoSource == 0) RestoreChannel();
        m_pTuner->SetLockCheck(true);
    }
    ::tv::ui::SetInputSuspended(false);
}

void CTVFrame::RunFirstScan() {
    // With station codes on, the scan names the stations it finds from their VPS codes.
    if (m_nEts != 2 || !m_pDSC) {
        m_services.shell.RunAutoScan(*m_pTuner, nullptr);
        return;
    }
    // codes, vps and stations are locals, and RunAutoScan gets a pointer to stations, so the scan
    // must finish before this function returns.
    StationCodes codes;
    CDscVpsSource vps(*m_pDSC);
    CStationIdentifier stations(codes, vps, StationCodes::DefaultPath());
    m_services.shell.RunAutoScan(*m_pTuner, &stations);
}

void CTVFrame::AdvanceToListedChannel() {
    // Channels are 1-based and the search wraps. With highest 10 and current 9, steps 1 to 9 try
    // 10, 1, 2 and so on up to 8. If none is listed, the current channel stays.
    const int highest = m_pTuner->HighestChannel();
    const int current = m_pTuner->CurrentChannel();
    if (m_pTuner->IsInList(current)) return;
    for (int step = 1; step < highest; ++step) {
        const int n = (current - 1 + step) % highest + 1;
        if (m_pTuner->IsInList(n)) {
            m_pTuner->SetCurrentChannel(n);
            return;
        }
    }
}

void CTVFrame::RestoreChannel() {
    // The current channel is tried first, then 1 up to the highest. If none can be selected, the
    // tuner is left as it is.
    if (m_pTuner->SelectChannel(m_pTuner->CurrentChannel())) return;
    for (int n = 1; n <= m_pTuner->HighestChannel(); ++n)
        if (m_pTuner->SelectChannel(n)) return;
}

void CTVFrame::CarryOut(EStartMode mode) {
    // The mode is stored even without a panel, so RequestedStartMode reports it.
    m_startMode = mode;
    if (!m_pPanel) return;
    switch (mode) {
        case EStartMode::Record:
        case EStartMode::Vcr:
            m_pPanel->EnterVcrMode();
            SetPanelShown(true);
            // Record enters VCR mode and shows the panel before running the record hook.
            if (mode == EStartMode::Record) ::tv::ui::RunHook(m_pPanel->Hooks().record);
            break;
        case EStartMode::Fm:
        case EStartMode::FmRecord:
            m_pPanel->EnterFmMode();
            break;
        case EStartMode::Tv:
            break;
    }
    // Both panel modes change the limits, so they are applied after any mode.
    ApplyLimits();
}

void CTVFrame::OnTimer() {
    // Once shutdown has begun, ticks do nothing.
    if (m_bClosing) return;
    const platform::LocalTime now = m_services.clock.GetLocalTime();
    // The panel clock changes only when the second does, though the timer fires far more often.
    if (now.second != m_nLastSecond) {
        m_nLastSecond = now.second;
        if (m_pPanel) m_pPanel->SetClock(now.hour, now.minute, now.second);
    }
    if (m_pTuner) m_pTuner->PeriodicCheck();
    // When the sleep time runs out, a close is requested and the display watcher is skipped for
    // that tick.
    switch (m_sleep.Check(m_services.clock.GetTickCount(), ::tv::ui::IsInputSuspended())) {
        case CSleepTimer::Action::Close:
            m_window.RequestClose();
            return;
        case CSleepTimer::Action::Cancelled:
        case CSleepTimer::Action::None:
            break;
    }
    WatchDisplayProperties();
}

void CTVFrame::WatchDisplayProperties() {
    if (m_bDisplayQuestionOpen) return;  // the timer keeps running under the box
    const bool present =
        m_services.bus.FindWindowA(ids::kDisplayProperties.className, ids::kDisplayProperties.title) !=
        platform::bus::kNoWindow;
    // Once the display-settings window is gone, the question may be asked again the next time it
    // appears.
    if (!present) {
        m_bDisplayAsked = false;
        return;
    }
    // The question is asked once per appearance. The open flag stops ticks that run while the box
    // is up from asking again.
    if (m_bDisplayAsked) return;
    m_bDisplayAsked = true;
    m_bDisplayQuestionOpen = true;
    const int answer = Ask(IDS_CLOSE_FOR_DISPLAY, platform::MB_YESNO | platform::MB_ICONEXCLAMATION |
                                                      platform::MB_SYSTEMMODAL | platform::MB_TOPMOST);
    m_bDisplayQuestionOpen = false;
    // A close is requested only on Yes, and only if shutdown did not start while the box was open.
    if (answer == platform::IDYES && !m_bClosing) m_window.RequestClose();
}

int CTVFrame::Ask(unsigned id, unsigned type) {
    return m_services.messages.Show(m_window.Native(), platform::LoadString(id), ids::kTvProgram.title, type);
}

void CTVFrame::OnClientMoved() {
    if (m_bClosing || m_bFullScreen) return;
    const Point position = m_window.ClientPosition();
    const Point aligned = ::tv::ui::AlignWindowPosition(position, m_bFramed, m_nPanelMode);
    // The rect is set only when alignment moved the point, and the current size is kept.
    if (aligned != position) m_window.SetClientRect(aligned, m_window.ClientSize());
}

void CTVFrame::OnClientResized() {
    if (m_bClosing) return;
    Relayout();
}

std::vector<FrameMenuItem> CTVFrame::Menu() const {
    return BuildFrameMenu({Standard(), m_nVideoBuffer, ReadInt("iEPG", "Support", 0)});
}

void CTVFrame::OnMenuCommand(unsigned id) {
    // A command that maps to a size index goes to SetBufferSize. Otherwise only kCmdIepg is
    // handled, by opening the help page.
    if (const int index = SizeIndexOfCommand(id); index >= 0) {
        SetBufferSize(index);
        return;
    }
    if (id == kCmdIepg) m_services.shell.OpenPage(AppFile(HelpDir(), "TitanTV.htm"));
}

void CTVFrame::SetBufferSize(int index) {
    // kNextBufferIndex is replaced by the next index in the cycle. Any index outside 0 to
    // kBufferSizeCount-1 after that is ignored.
    if (index == kNextBufferIndex) index = NextBufferIndex(m_nVideoBuffer, m_bFramed);
    if (index < 0 || index >= kBufferSizeCount) return;
    m_nVideoBuffer = index;
    m_buffer = VideoBufferSize(Standard(), index);
    Size client = m_buffer;
    // An unframed window's client equals the buffer. A framed one adds the frame extras to it.
    if (m_bFramed) client = {client.width + kFrameExtraWidth, client.height + kFrameExtraHeight};
    m_window.SetClientRect(KeepOnScreen(m_window.ClientPosition()), client);
    // The preview restarts at the new size before Relayout places the video.
    if (m_pDSC) m_pDSC->StartPreview(m_buffer.width, m_buffer.height, m_nColorFormat);
    Relayout();
    ApplyLimits();
}

void CTVFrame::SetFramed(bool framed) {
    if (framed == m_bFramed) return;
    m_bFramed = framed;
    const Size client = m_window.ClientSize();
    // The client grows or shrinks by the frame extras while the buffer stays. Unframing, for
    // example, subtracts kFrameExtraWidth and kFrameExtraHeight.
    const int sign = framed ? 1 : -1;
    m_window.SetClientRect(m_window.ClientPosition(), {client.width + sign * kFrameExtraWidth,
                                                       client.height + sign * kFrameExtraHeight});
    Relayout();
    ApplyLimits();
}

void CTVFrame::SetFullScreen(bool on) {
    if (on == m_bFullScreen) return;
    if (on) {
        // Position, size and framing are saved on entry and restored on exit. Destroy also saves
        // these values when it runs in full screen.
        m_savedPosition = m_window.ClientPosition();
        m_savedClient = m_window.ClientSize();
        m_bSavedFramed = m_bFramed;
        m_bFramed = false;
        m_bFullScreen = true;
        // The display mode is kept; the renderer scales the 640 x 480 picture. The
        // window takes the whole screen itself, so it does without a window manager.
        m_window.SetFullScreen(true);
        m_window.SetClientRect({0, 0}, m_window.ScreenSize());
        if (m_pDSC) m_pDSC->StartPreview(kFullScreenBuffer.width, kFullScreenBuffer.height, m_nColorFormat);
    } else {
        // Leaving full screen restores the saved framing and rect, then restarts the preview at
        // the chosen buffer size.
        m_bFullScreen = false;
        m_window.SetFullScreen(false);
        m_bFramed = m_bSavedFramed;
        m_window.SetClientRect(m_savedPosition, m_savedClient);
        if (m_pDSC) m_pDSC->StartPreview(m_buffer.width, m_buffer.height, m_nColorFormat);
    }
    Relayout();
    ApplyLimits();
}

void CTVFrame::OnResumeFromSuspend() {
    if (!m_pDSC || m_bClosing) return;
    // The preview is rebuilt at the size in use before the suspend: the full-screen buffer or the
    // chosen one.
    const Size size = m_bFullScreen ? kFullScreenBuffer : m_buffer;
    m_pDSC->StartPreview(size.width, size.height, m_nColorFormat);
    PlaceVideo();
}

SizeLimits CTVFrame::Limits() const {
    SizeLimitInput in;
    in.panelMode = m_nPanelMode;
    in.colorFormat = m_nColorFormat;
    in.framed = m_bFramed;
    in.panelExists = m_bPanelExists;
    in.standard = Standard();
    in.client = m_window.ClientSize();
    in.buffer = m_buffer;
    in.screen = m_window.ScreenSize();
    return ComputeSizeLimits(in);
}

void CTVFrame::ApplyLimits() {
    // Limits are not applied in full screen.
    if (!m_bFullScreen) m_window.SetSizeLimits(Limits());
    UpdateFace();
}

::tv::ui::FaceMode CTVFrame::FaceMode() const {
    ::tv::ui::FaceMode mode;
    mode.framed = m_bFramed && !m_bFullScreen;
    mode.timeShift = m_nPanelMode == ::tv::ui::kPanelModeTimeShift;
    mode.externalInput = m_nVideoSource != 0;
    mode.hasTuner = m_pTuner != nullptr;
    return mode;
}

void CTVFrame::UpdateFace() {
    m_window.SetFace(FaceView{FaceMode(), m_layout, IsMuted(), m_pDSC != nullptr, m_bFullScreen});
}

void CTVFrame::OnFaceCommand(::tv::ui::FaceCommand command) {
    using ::tv::ui::FaceCommand;
    if (m_bClosing) return;
    switch (command) {
        case FaceCommand::Minimize:
            m_window.Minimize();
            break;
        case FaceCommand::FullScreenToggle:
            SetFullScreen(!m_bFullScreen);
            break;
        case FaceCommand::Close:
            m_window.RequestClose();
            break;
        case FaceCommand::PanelToggle:
            if (m_pPanelWindow) {
                // The wish is stored so PanelWanted reports it. Without a panel window the button
                // does nothing.
                m_bPanelWanted = !m_pPanelWindow->PanelShown();
                SetPanelShown(m_bPanelWanted);
            }
            break;
        case FaceCommand::MuteToggle:
            SetMuted(!Muted());
            break;
        case FaceCommand::VolumeDown:
        case FaceCommand::VolumeUp:
            StepVolume(command == FaceCommand::VolumeUp ? 1 : -1);
            if (m_pPanel) m_pPanel->RefreshPart(4);  // the volume bar
            break;
        case FaceCommand::ChannelDown:
            if (m_pPanel) m_pPanel->ChannelDown();
            break;
        case FaceCommand::ChannelUp:
            if (m_pPanel) m_pPanel->ChannelUp();
            break;
        // A repeat steps the group itself, so a digit entry on the panel stays.
        case FaceCommand::RepeatChannelDown:
            StepChannel(-1);
            RefreshChannelDisplay();
            break;
        case FaceCommand::RepeatChannelUp:
            StepChannel(1);
            RefreshChannelDisplay();
            break;
    }
}

void CTVFrame::Destroy() {
    // A frame that was never created only balances COM, once. The flag makes every later call a
    // no-op.
    if (m_bDestroyed || !m_bCreated) {
        if (!m_bDestroyed && m_bComInitialized) platform::CoUninitialize();
        m_bDestroyed = true;
        return;
    }
    m_bDestroyed = true;
    m_bClosing = true;
    // Muting comes first, so nothing is heard while the rest shuts down.
    if (m_pTuner && !m_pTuner->IsMuted()) m_pTuner->Mute(true);

    auto& bus = m_services.bus;
    // Other programs' windows are told of the shutdown if they are present. The album gets a sent
    // message and the teletext viewer a posted one.
    if (const auto album = bus.FindWindowA(ids::kAlbum.className, ids::kAlbum.title);
        album != platform::bus::kNoWindow)
        bus.SendMessageA(album, ids::kMsgTvShutdown, 0, 0);
    if (const auto teletext = bus.FindWindowA(ids::kTeletextViewer.className, ids::kTeletextViewer.title);
        teletext != platform::bus::kNoWindow)
        bus.PostMessageA(teletext, ids::kMsgTeletextTuned, 255, 0);

    m_mixer.RestoreLines();
    // The panel writes its keys; its window goes after it, then the panel object.
    if (m_pPanel) m_pPanel->Destroy();
    m_pPanelWindow.reset();
    m_pPanel.reset();
    // Geometry is read while the window and panel state still stand. In full screen the saved
    // values are used, so the normal window is what gets stored.
    const Point position = m_bFullScreen ? m_savedPosition : m_window.ClientPosition();
    const Size client = m_bFullScreen ? m_savedClient : m_window.ClientSize();
    const bool framed = m_bFullScreen ? m_bSavedFramed : m_bFramed;
    // Timers and the resume watch are cleared so no callback reaches a frame being torn down.
    m_services.clock.KillTimers(this);
    m_services.shell.WatchResume({});
    m_pSoundPoll.reset();
    // The sound mode index is read before the sound mode object is released.
    if (m_pSoundMode) m_audio.m_nAudioSwitch = m_pSoundMode->Index();

    // The tuner saves before release, and tuner and capture go before CoUninitialize.
    if (m_pTuner) m_pTuner->Save();
    m_pTuner.reset();
    m_pDSC.reset();
    m_pSoundMode.reset();
    if (m_bComInitialized) platform::CoUninitialize();

    FrameExitState exit;
    exit.videoSource = m_nVideoSource;
    exit.audioSwitch = m_audio.m_nAudioSwitch;
    exit.volumeStep = VolumeStep();
    exit.framed = framed;
    exit.enableEpg = m_bEnableEpg;
    exit.lastPanelMode = m_nPanelMode;
    exit.videoBuffer = m_nVideoBuffer;
    exit.buffer = m_buffer;
    exit.colorFormat = m_nColorFormat;
    exit.position = position;
    exit.client = client;
    SaveFrameSettings(exit);
    m_services.shell.RestorePowerSettings();
}

int CTVFrame::CaptureStandard() {
    // Without a capture object the standard reads as 0.
    return m_pDSC ? m_pDSC->GetTVFormat() : 0;
}

void CTVFrame::ReselectTunerInput() {
    if (!m_pDSC || !m_pTuner) return;
    // Switches capture back to input 0 and the tuner's standard for it, without changing
    // m_nVideoSource or the sound routing.
    m_pDSC->RouteVideoInput(0);
    const int standard = m_pTuner->StandardForVideoSource(0);
    if (standard != 0 && standard != m_pDSC->GetTVFormat()) m_pDSC->SetTVFormat(standard);
}

int CTVFrame::UnmutedSoundSource() {
    return zem::UnmutedSoundSource(m_nPanelMode == kPanelFm, m_nVideoSource);
}

void CTVFrame::SetInputSuspended(bool on) {
    ::tv::ui::SetInputSuspended(on);
}

bool CTVFrame::IsMuted() {
    // With no tuner the frame counts as not muted.
    return m_pTuner ? m_pTuner->IsMuted() : false;
}

void CTVFrame::RouteCaptureAudio(int videoSource) {
    if (m_pDSC) m_pDSC->RouteAudioInput(SoundSourceForVideo(videoSource));
}

void CTVFrame::ChannelSelected() {
    // Without audio objects nothing happens. Otherwise the sound mode is applied again, the poller
    // is told and the display refreshed.
    if (!m_pSoundMode) return;
    m_pSoundMode->Apply();
    if (m_pSoundPoll) m_pSoundPoll->ChannelSelected();
    RefreshSoundDisplay();
}

void CTVFrame::MuteAgain() {
    if (m_pTuner) m_pTuner->Mute(true);
}

}  // namespace zem::tv
