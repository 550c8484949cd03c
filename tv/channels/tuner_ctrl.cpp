/*
 * CTunerCtrl keeps the channel table for the air and cable sources, tunes the hardware through the
 * driver and enforces time-window locks with a password. Load reads the stored source, channels
 * and lock counts from the profile along with the table file. CheckLockCounts then compares those
 * counts with the table, and Save writes both back together with the groups. Tune turns the
 * current channel into tuner words, mutes around the I2C write and switches between SECAM-DK and
 * PAL-DK where the country needs it. PeriodicCheck remembers the last channel, source and whether
 * its lock is enforced, so it blocks once when a window opens and retunes once when it ends.
 */
#include "tv/channels/tuner_ctrl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tv/channels/tv_standard.h"

namespace zem {

namespace {

constexpr const char* kTvInfo = "TVInfo";

// Joins a directory and a file name without doubling the slash. An empty directory yields the bare
// name.
std::string WithFile(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The tuner's own warnings carry the program's short name as their caption.
void ShowWarning(platform::IMessageBox& messages, const char* text) {
    messages.Show(nullptr, text, "Zemtuvo", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

}  // namespace

CTunerCtrl::CTunerCtrl(TunerServices services) : m_services(std::move(services)) {
    // IsLockedNow calls the clock on every check, so a missing one is replaced with the system's
    // local time.
    if (!m_services.clock) m_services.clock = SystemLocalTime;
}

CTunerCtrl::~CTunerCtrl() {
    // The driver is freed before the group memories are written, so "Free" is the last logged
    // driver call.
    m_services.driver.Free();
    m_groups.WriteChannelMemories();
}

bool CTunerCtrl::Load() {
    ITunerProfile& profile = m_services.profile;
    const std::string settings = profile.SettingsFilePath();
    // The settings file is checked first; if it is missing, nothing else is read and no paths are
    // set.
    if (!std::ifstream(settings)) {
        char text[600];
        // snprintf cuts the message short rather than overrun the buffer when the path is very
        // long.
        std::snprintf(text, sizeof text, "Cannot find %s file in the Windows Directory!", settings.c_str());
        ShowWarning(m_services.messages, text);
        return false;
    }
    const std::string dir = profile.ApplicationDirectory();
    m_strTablePath = WithFile(dir, "FREQ.tbl");
    m_strGroupsPath = WithFile(dir, "ChGroup.dta");

    SetSource(profile.GetInt(kTvInfo, "ChType", 0));
    const int air = profile.GetInt(kTvInfo, "ChAir", 1);
    const int cable = profile.GetInt(kTvInfo, "ChCable", 1);
    const std::string country = profile.GetString(kTvInfo, "CountryName", "Taiwan(NTSC)", 255);

    switch (m_table.Load(m_strTablePath, country)) {
        case CFreqTable::LoadResult::CannotOpen:
            ShowWarning(m_services.messages, "Cannot find FREQ.tbl file in the Application Directory!");
            return false;
        case CFreqTable::LoadResult::Damaged:
            ShowWarning(m_services.messages, "The FREQ.tbl file in the Application Directory is damaged!");
            return false;
        case CFreqTable::LoadResult::Loaded:
        // A country missing from the table is not an error here; loading goes on.
        case CFreqTable::LoadResult::CountryNotFound:
            break;
    }

    for (int source : {kSourceAir, kSourceCable}) {
        // The highest channel is the count less one, since entry 0 is never a channel, and it is
        // floored at 0 for an empty source.
        m_highest[source] = static_cast<uint8_t>(std::max(0, m_table.Count(source) - 1));
    }
    // A stored channel the table cannot hold starts on channel 1.
    const int stored[2] = {air, cable};
    for (int source : {kSourceAir, kSourceCable}) {
        const int n = stored[source] >= 1 && stored[source] <= m_highest[source] ? stored[source] : 1;
        // A stored channel outside 1..highest starts on 1. For example, a cable value of 200 with
        // 30 entries gives 1, and previous starts equal to current.
        m_current[source] = m_previous[source] = static_cast<uint8_t>(n);
    }
    // These counts are only kept here; CheckLockCounts compares them with the table later.
    m_lockCount[0] = profile.GetInt(kTvInfo, "LockCountAir", 0);
    m_lockCount[1] = profile.GetInt(kTvInfo, "LockCountCable", 0);

    m_groups.Load(m_strGroupsPath, m_current[0], m_current[1]);
    return true;
}

int CTunerCtrl::CountLocked(int source) const {
    int count = 0;
    // Runs from 1 to Count - 1, skipping entry 0, and counts only records whose locked byte is
    // exactly 1.
    for (int n = 1; n < m_table.Count(source); ++n) {
        if (m_table.Channel(source, n)->locked == 1) ++count;
    }
    return count;
}

bool CTunerCtrl::CheckLockCounts() {
    if (CountLocked(kSourceAir) == m_lockCount[0] && CountLocked(kSourceCable) == m_lockCount[1]) return true;
    ShowWarning(m_services.messages, "Application has been destroyed. Please re-install application!");
    // On a mismatch the frequencies are cleared and the flag set. The flag keeps Save from
    // overwriting the table file or the stored counts.
    m_table.ClearFrequencies();
    m_bTableDisabled = true;
    return false;
}

void CTunerCtrl::Save() {
    m_groups.Save(m_strGroupsPath);
    ITunerProfile& profile = m_services.profile;
    profile.WriteString(kTvInfo, "ChType", std::to_string(m_nSource));
    profile.WriteString(kTvInfo, "ChAir", std::to_string(m_current[0]));
    profile.WriteString(kTvInfo, "ChCable", std::to_string(m_current[1]));
    if (!m_bTableDisabled) {
        // A table whose frequencies were cleared by the lock-count check is
        // neither written back nor made to agree with the stored counts.
        m_lockCount[0] = CountLocked(kSourceAir);
        m_lockCount[1] = CountLocked(kSourceCable);
        profile.WriteString(kTvInfo, "LockCountAir", std::to_string(m_lockCount[0]));
        profile.WriteString(kTvInfo, "LockCountCable", std::to_string(m_lockCount[1]));
        m_table.Save(m_strTablePath);
    }
    const ChannelRecord* current = Channel(CurrentChannel());
    // A locked current channel is left detuned, so the picture does not stay on it after saving.
    if (current != nullptr && current->locked == 1) Detune();
}

void CTunerCtrl::Mute(bool on) {
    // Muting selects sound source 0; unmuting restores whatever source the host reports.
    m_services.driver.SetSoundSource(on ? 0 : m_services.host.UnmutedSoundSource());
    m_bMuted = on;
    m_services.host.RefreshSoundDisplay();
}

void CTunerCtrl::SwitchSecamDk(int channel) {
    // Only countries flagged for SECAM-DK switch standards. The profile is written and the input
    // reselected only when the capture standard differs, so repeated tunes of one channel reselect
    // once.
    if (!m_table.IsSecamDkCountry()) return;
    const bool secam = IsSecam(channel);
    const int wanted = secam ? kStandardSecamDk : kStandardPalDk;
    if (m_services.host.CaptureStandard() == wanted) return;
    m_services.profile.WriteString(kTvInfo, "TVSystem", secam ? "SECAMDK" : "PALDK");
    m_services.host.ReselectTunerInput();
}

void CTunerCtrl::Tune(uint16_t divider, uint16_t band) {
    // Two zero words mean "tune the current channel": the table supplies the words and the
    // standard may switch. Explicit words, as a detune passes, skip both.
    if (divider == 0 && band == 0) {
        const TunerWords words = m_table.Convert(m_nSource, CurrentChannel());
        divider = words.divider;
        band = words.band;
        SwitchSecamDk(CurrentChannel());
    }
    m_wDivider = divider;
    m_wBand = band;
    // True when this call must do the muting, that is when sound is not already muted; only then
    // is it restored afterwards.
    const bool mutedHere = !m_bMuted;
    if (mutedHere) Mute(true);
    m_services.driver.I2CWriteDWord(kTunerDevice, divider, band);
    if (mutedHere) Mute(false);
    m_services.host.RefreshChannelDisplay();
}

bool CTunerCtrl::IsInList(int n) const {
    const ChannelRecord* r = Channel(n);
    return r != nullptr && (r->flags & kChannelInList) != 0;
}

void CTunerCtrl::SetInList(int n, bool inList) {
    if (ChannelRecord* r = Channel(n)) {
        // The ~ promotes to int, so the result is cast back to the byte-wide flags.
        r->flags = static_cast<uint8_t>(inList ? (r->flags | kChannelInList) : (r->flags & ~kChannelInList));
    }
}

bool CTunerCtrl::IsSecam(int n) const {
    const ChannelRecord* r = Channel(n);
    return r != nullptr && (r->flags & kChannelSecam) != 0;
}

void CTunerCtrl::SetSecam(int n, bool secam) {
    if (ChannelRecord* r = Channel(n)) {
        r->flags = static_cast<uint8_t>(secam ? (r->flags | kChannelSecam) : (r->flags & ~kChannelSecam));
    }
}

float CTunerCtrl::Frequency(int n) const {
    const ChannelRecord* r = Channel(n);
    return r != nullptr ? r->frequency : 0.0f;
}

void CTunerCtrl::SetFrequency(int n, float mhz) {
    if (ChannelRecord* r = Channel(n)) r->frequency = mhz;
}

int CTunerCtrl::FineTune(int n) const {
    const ChannelRecord* r = Channel(n);
    return r != nullptr ? r->fineTune : 0;
}

void CTunerCtrl::SetFineTune(int n, int steps) {
    if (ChannelRecord* r = Channel(n)) r->fineTune = std::clamp(steps, kMinFineTune, kMaxFineTune);
}

std::string CTunerCtrl::Name(int n) const {
    const ChannelRecord* r = Channel(n);
    return r != nullptr ? r->Name() : std::string();
}

void CTunerCtrl::SetName(int n, const std::string& name) {
    ChannelRecord* r = Channel(n);
    if (r == nullptr) return;
    r->name.fill('\0');
    // The field is cleared first so a shorter name leaves no old bytes, and at most
    // kMaxChannelNameLength bytes are copied.
    std::memcpy(r->name.data(), name.data(), std::min(name.size(), kMaxChannelNameLength));
}

int CTunerCtrl::RemapTarget(int n) const {
    const ChannelRecord* r = Channel(n);
    return r != nullptr ? r->remapTarget : 0;
}

bool CTunerCtrl::SetRemapTarget(int n, int target) {
    ChannelRecord* r = Channel(n);
    // Both numbers must be records the table holds; otherwise nothing changes and false is
    // returned.
    if (r == nullptr || Channel(target) == nullptr) return false;
    r->remapTarget = static_cast<uint8_t>(target);
    return true;
}

LockBlock CTunerCtrl::Lock(int n) const {
    LockBlock lock;
    // An unknown channel yields a default LockBlock.
    if (const ChannelRecord* r = Channel(n)) {
        lock.type = r->lockType;
        lock.day = r->lockDay;
        lock.hour = r->lockHour;
        lock.minute = r->lockMinute;
        lock.length = r->lockLength;
        lock.password = r->password;
        lock.locked = r->locked;
    }
    return lock;
}

void CTunerCtrl::SetLock(int n, const LockBlock& lock) {
    ChannelRecord* r = Channel(n);
    if (r == nullptr) return;
    // Only the low four bits of the type are kept; 0x13 is stored as 3. The length is capped at
    // kMaxLockLength.
    r->lockType = lock.type & 0x0F;
    r->lockDay = lock.day;
    r->lockHour = lock.hour;
    r->lockMinute = lock.minute;
    r->lockLength = std::min<uint16_t>(lock.length, kMaxLockLength);
    r->password = lock.password;
    r->locked = lock.locked;
}

int CTunerCtrl::StandardForVideoSource(int videoSource) {
    const char* key = StandardKeyForVideoSource(videoSource);
    if (key == nullptr) return 0;
    // At most eight bytes are read, leaving seven characters, and a missing key reads as "NTSC". A
    // video source with no key answers 0.
    return StandardCodeFromName(m_services.profile.GetString(kTvInfo, key, "NTSC", 8));
}

bool CTunerCtrl::SignalPresent(bool afterDelay) {
    if (afterDelay) m_services.driver.Delay(30);
    // Starting at 0xFF means a read that fills nothing leaves bit 0x04 set, which reads as no
    // signal.
    uint8_t status = 0xFF;
    m_services.driver.GetTVTunerStatusByte(&status);
    return (status & 0x04) == 0;
}

bool CTunerCtrl::DecoderLocked() {
    uint8_t status = 0;
    return m_services.driver.GetDecoderStatusByte(&status) != 0 && (status & 0x40) != 0;
}

bool CTunerCtrl::IsLockedNow(int n) const {
    const ChannelRecord* r = Channel(n);
    // The lock is checked against the clock's current time on every call.
    return r != nullptr && IsLockInForce(Lock(n), m_services.clock());
}

bool CTunerCtrl::AskPassword(int channel) {
    // The flag makes a PeriodicCheck during the question return early. Input stays suspended only
    // while the prompt is up.
    m_bPasswordDialogOpen = true;
    m_services.host.SetInputSuspended(true);
    const std::optional<std::string> typed = m_services.password.AskPassword(channel);
    m_services.host.SetInputSuspended(false);
    m_bPasswordDialogOpen = false;
    if (!typed) return false;
    // Exactly the four password bytes; a shorter entry is padded with zeros.
    std::array<char, 4> entered{};
    std::memcpy(entered.data(), typed->data(), std::min<size_t>(typed->size(), entered.size()));
    // Four bytes are compared, so extra typed characters are ignored. A cancel returns false above
    // without a box.
    if (entered == Lock(channel).password) return true;
    m_services.messages.Show(nullptr, "You have a wrong password!", "Password error",
                             platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

bool CTunerCtrl::SelectChannel(int n) {
    // Only 1..HighestChannel() can be selected; anything else returns false before any driver
    // call.
    if (n <= 0 || n > HighestChannel()) return false;
    const int old = CurrentChannel();
    if (IsLockedNow(n)) {
        // The candidate becomes current while its password is asked, and the old channel is
        // restored if the answer fails.
        SetCurrentChannel(n);
        if (!AskPassword(n)) {
            SetCurrentChannel(old);
            return false;
        }
    } else {
        SetCurrentChannel(n);
    }
    // Previous changes only on success. Tune with no words then takes them from the table for the
    // new current channel.
    SetPreviousChannel(old);
    Tune();
    m_services.host.ChannelSelected();
    return true;
}

void CTunerCtrl::PeriodicCheck() {
    // Scans and the lock dialog switch the check off; a nested call while the
    // password question is open must not ask again.
    if (!m_bLockCheck || m_bPasswordDialogOpen) return;
    const int channel = CurrentChannel();
    const bool lockedNow = IsLockedNow(channel);
    // The first look at a channel or source only records it. Enforced starts equal to lockedNow,
    // so a channel entered inside its window, password given, is not asked again.
    if (channel != m_nLastCheckChannel || m_nSource != m_nLastCheckSource) {
        m_nLastCheckChannel = channel;
        m_nLastCheckSource = m_nSource;
        m_bEnforced = lockedNow;
        return;
    }
    if (lockedNow && !m_bEnforced) {
        // Blocking happens only while the tuner is the video input, and enforcement is not marked
        // until it does.
        if (!m_services.host.VideoSourceIsTuner()) return;
        m_bEnforced = true;
        Detune();
        // Enforcement is marked before detuning so later checks do not ask again. A cancelled
        // question leaves the same channel current but untuned.
        SelectChannel(channel);
    } else if (!lockedNow && m_bEnforced) {
        // The window has ended: retune once, and block again when it next opens.
        m_bEnforced = false;
        // The window is over, so the channel is not locked now and SelectChannel retunes it
        // without asking.
        SelectChannel(channel);
    }
}

}  // namespace zem
