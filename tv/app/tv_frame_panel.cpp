// The main frame's side of the control panel: creating it, and the main-window and
// tuner operations the panel asks for (IPanelHost).
#include "tv/app/tv_frame.h"

#include "common/settings/app_dir.h"
#include "common/settings/settings.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace zem::tv {
namespace {
// Longest group name GroupName() asks the group list for.
constexpr size_t kGroupNameLength = 32;
}  // namespace

// The panel gets the clock, the message service and this frame as its host, and its window comes
// from the shell. If Create fails, both are reset so Panel() and Hooks() in the key host return
// null and callers fall back. m_bPanelExists is set only on success.
bool CTVFrame::CreatePanel() {
    m_pPanel = std::make_unique<::tv::ui::CControlPanel>(
        ::tv::ui::PanelServices{m_services.clock, m_services.messages, *this});
    m_pPanelWindow = m_services.shell.CreatePanelWindow(*m_pPanel);
    if (!m_pPanel->Create(m_pPanelWindow.get())) {
        m_pPanel.reset();
        m_pPanelWindow.reset();
        return false;
    }
    m_bPanelExists = true;
    return true;
}

void CTVFrame::SetPanelShown(bool shown) {
    if (m_pPanelWindow) m_pPanelWindow->ShowPanel(shown);
    m_window.SetPanelShown(shown);
}

void CTVFrame::PanelModeChanged(int mode) {
    // Stored so the key host can report the mode when no panel exists. Limits are applied only
    // after the frame has been created.
    m_nPanelMode = mode;
    // The Panel button lights while the panel shows; FM mode is about to show it.
    m_window.SetPanelShown(mode == kPanelFm || (m_pPanelWindow && m_pPanelWindow->PanelShown()));
    if (m_bCreated) ApplyLimits();
}

void CTVFrame::SwitchVideoSource(int source) {
    SelectVideoSource(source);
    ApplyLimits();
}

void CTVFrame::RefreshChannelDisplay() {
    if (!m_pPanel) return;
    m_pPanel->RefreshPart(1);  // the channel number
    m_pPanel->RefreshPart(5);  // the channel name
}

void CTVFrame::RefreshSoundDisplay() {
    if (m_pPanel) m_pPanel->RefreshPart(2);
    UpdateFace();  // the Mute button
}

int CTVFrame::CurrentChannel() const {
    return m_pTuner ? m_pTuner->CurrentChannel() : 0;
}

std::string CTVFrame::ChannelName() const {
    return m_pTuner ? m_pTuner->Name(m_pTuner->CurrentChannel()) : std::string();
}

std::string CTVFrame::GroupName() const {
    if (!m_pTuner) return {};
    const CChGroupList& groups = m_pTuner->Groups();
    return groups.GroupName(groups.CurrentGroup(), kGroupNameLength);
}

bool CTVFrame::TuneChannel(int number) {
    // Fails without a tuner, on any video source other than 0, or when the tuner rejects the
    // number.
    return m_pTuner && m_nVideoSource == 0 && m_pTuner->SelectChannel(number);
}

void CTVFrame::StepChannel(int direction) {
    if (!m_pTuner || m_nVideoSource != 0) return;
    if (direction > 0)
        m_pTuner->Groups().StepUp();
    else
        m_pTuner->Groups().StepDown();
}

void CTVFrame::PreviousChannel() {
    if (m_pTuner && m_nVideoSource == 0) m_pTuner->Recall();
}

void CTVFrame::NextGroup() {
    if (!m_pTuner) return;
    CChGroupList& groups = m_pTuner->Groups();
    // Groups wrap around: with 3 groups and group 2 current, (2 + 1) % 3 selects group 0. The
    // current channel is selected again only if the group switch succeeded.
    if (groups.SelectGroup((groups.CurrentGroup() + 1) % groups.Count()))
        m_pTuner->SelectChannel(m_pTuner->CurrentChannel());
}

bool CTVFrame::Muted() const {
    return m_pTuner ? m_pTuner->IsMuted() : false;
}

void CTVFrame::SetMuted(bool on) {
    if (!m_pTuner) return;
    m_pTuner->Mute(on);
    UpdateFace();
}

void CTVFrame::StepVolume(int direction) {
    if (!m_pVolume) return;
    if (direction > 0)
        m_pVolume->Up();
    else
        m_pVolume->Down();
}

int CTVFrame::SoundModeShown() const {
    return m_pSoundMode ? m_pSoundMode->Shown() : 0;
}

bool CTVFrame::SoundSwitchable() const {
    // Decoder type 0 has a single mode.
    return m_pSoundMode != nullptr && m_audio.m_nSoundType != 0;
}

void CTVFrame::NextSoundMode() {
    if (m_pSoundMode) m_pSoundMode->Next();
}

void CTVFrame::ShowOsd(int) {
    // The on-screen display comes with the full-screen panel.
}

void CTVFrame::StoreVcrGeometry() {
    // Only the first call stores the geometry. A second call while one is stored, or any call in
    // full screen, does nothing, so Restore returns to the first geometry.
    if (m_vcrGeometry || m_bFullScreen) return;
    m_vcrGeometry = VcrGeometry{m_window.ClientPosition(), m_window.ClientSize(), m_bFramed};
    SetFramed(false);
    // A window wholly left of or above the screen comes back to its edge.
    Point position = m_window.ClientPosition();
    const Size client = m_window.ClientSize();
    // Example: at x = -700 with width 640, the right edge is at -60, so x becomes 0. A window that
    // shows even partly keeps its position.
    if (position.x + client.width <= 0) position.x = 0;
    if (position.y + client.height <= 0) position.y = 0;
    // The rect is set only when a coordinate was moved.
    if (position.x != m_window.ClientPosition().x || position.y != m_window.ClientPosition().y)
        m_window.SetClientRect(position, client);
}

void CTVFrame::RestoreVcrGeometry() {
    if (!m_vcrGeometry) return;
    // The saved geometry is copied and cleared first, so the next StoreVcrGeometry takes a fresh
    // snapshot.
    const VcrGeometry saved = *m_vcrGeometry;
    m_vcrGeometry.reset();
    SetFramed(saved.framed);
    m_window.SetClientRect(saved.position, saved.client);
    Relayout();
    ApplyLimits();
}

void CTVFrame::RunAbout() {
    const int style = ReadInt("PRODUCTINFO", "TunerStyle", 0);
    // TunerStyle 1 and 0 choose one of two about titles; any other value passes an empty title.
    m_services.shell.RunAbout(style == 1 ? "Zemtu Studio" : style == 0 ? "Zemtu" : "");
}

void CTVFrame::OpenHelp() {
    m_services.shell.OpenPage(AppFile(AppDirForMainFrame(), "Orvana.htm"));
}

}  // namespace zem::tv
