// The TV program's tuner object: the loaded frequency table, the channel groups,
// the current source and channels, tuning through the driver library, and the
// channel lockout.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/driver/velt_driver.h"
#include "platform/ui/message_box.h"
#include "tv/channels/ch_group_list.h"
#include "tv/channels/freq_table.h"
#include "tv/channels/lock_window.h"
#include "tv/channels/tuner_services.h"

namespace zem {

inline constexpr uint8_t kTunerDevice = 0xC2;
inline constexpr uint16_t kDetunedDivider = 1;
inline constexpr uint16_t kDetunedBand = 36512;
inline constexpr int kMinFineTune = -100;
inline constexpr int kMaxFineTune = 100;
inline constexpr size_t kMaxChannelNameLength = 25;

struct TunerServices {
    IVeltDriver& driver;
    ITunerProfile& profile;
    platform::IMessageBox& messages;
    IPasswordPrompt& password;
    ITunerHost& host;
    LocalClock clock;  // local time for the lock checks
};

class CTunerCtrl {
public:
    explicit CTunerCtrl(TunerServices services);
    // Frees the driver library and writes the channel memories when a user
    // group is current.
    ~CTunerCtrl();
    CTunerCtrl(const CTunerCtrl&) = delete;
    CTunerCtrl& operator=(const CTunerCtrl&) = delete;

    // Settings, FREQ.tbl and ChGroup.dta; false (after a message) when the
    // settings file or the table is missing or the table is damaged.
    bool Load();
    // ChGroup.dta, the [TVInfo] keys and FREQ.tbl; detunes a locked current channel.
    void Save();
    // Start-up check of the stored lock counts against the table. On a mismatch
    // it warns, clears every frequency so nothing can be tuned, and keeps the
    // damaged table and counts from being written back.
    bool CheckLockCounts();

    // Writes the tuner, muted around the write; both 0 = from the current channel.
    void Tune(uint16_t divider = 0, uint16_t band = 0);
    void Detune() { Tune(kDetunedDivider, kDetunedBand); }
    uint16_t Divider() const { return m_wDivider; }
    uint16_t BandWord() const { return m_wBand; }
    void Mute(bool on);
    bool IsMuted() const { return m_bMuted; }

    int Source() const { return m_nSource; }
    void SetSource(int source) { m_nSource = source == kSourceCable ? kSourceCable : kSourceAir; }
    int CurrentChannel() const { return m_current[m_nSource]; }
    int CurrentChannel(int source) const { return m_current[source == kSourceCable ? 1 : 0]; }
    // Sets the current channel of the current source without tuning.
    void SetCurrentChannel(int n) { m_current[m_nSource] = static_cast<uint8_t>(n); }
    int PreviousChannel() const { return m_previous[m_nSource]; }
    void SetPreviousChannel(int n) { m_previous[m_nSource] = static_cast<uint8_t>(n); }
    int HighestChannel() const { return m_highest[m_nSource]; }
    int HighestChannel(int source) const { return m_highest[source == kSourceCable ? 1 : 0]; }
    // One channel up or down as a byte, without groups or tuning (scans use it).
    void NextChannel() { SetCurrentChannel(CurrentChannel() + 1); }
    void PreviousChannelNumber() { SetCurrentChannel(CurrentChannel() - 1); }

    // Channel record fields of the current source; numbers the table does not
    // hold read as empty and are never written.
    bool IsInList(int n) const;
    void SetInList(int n, bool inList);
    bool IsSecam(int n) const;
    void SetSecam(int n, bool secam);
    float Frequency(int n) const;
    void SetFrequency(int n, float mhz);
    int FineTune(int n) const;
    void SetFineTune(int n, int steps);  // clamped to -100..100
    std::string Name(int n) const;
    void SetName(int n, const std::string& name);  // cut to 25 characters
    int RemapTarget(int n) const;
    bool SetRemapTarget(int n, int target);  // false for a target the table does not hold
    LockBlock Lock(int n) const;
    void SetLock(int n, const LockBlock& lock);

    // Standard code of a video source from [TVInfo] (0 tuner, 1 composite, 2 S-Video).
    int StandardForVideoSource(int videoSource);
    bool SignalPresent(bool afterDelay);
    bool DecoderLocked();

    // Lockout.
    bool IsLockedNow(int n) const;
    // Direct selection: refuses numbers outside 1..highest, asks for the password
    // of a channel locked now. True when the channel was tuned.
    bool SelectChannel(int n);
    // Swaps the current and previous channel through SelectChannel.
    bool Recall() { return SelectChannel(PreviousChannel()); }
    // The frame's 100 ms check: blocks the current channel when its lock window
    // opens and retunes it when the window ends.
    void PeriodicCheck();
    void SetLockCheck(bool on) { m_bLockCheck = on; }
    bool LockCheck() const { return m_bLockCheck; }
    bool IsPasswordDialogOpen() const { return m_bPasswordDialogOpen; }
    // The lock dialog marks a channel it just locked, so it is not blocked at once.
    void MarkEnforced() { m_bEnforced = true; }
    int LockCount(int source) const { return m_lockCount[source == kSourceCable ? 1 : 0]; }
    void SetLockCount(int source, int count) { m_lockCount[source == kSourceCable ? 1 : 0] = count; }
    bool IsTableDisabled() const { return m_bTableDisabled; }

    CFreqTable& FreqTable() { return m_table; }
    const CFreqTable& FreqTable() const { return m_table; }
    CChGroupList& Groups() { return m_groups; }
    const std::string& TablePath() const { return m_strTablePath; }
    const std::string& GroupsPath() const { return m_strGroupsPath; }
    ITunerProfile& Profile() { return m_services.profile; }
    platform::IMessageBox& Messages() { return m_services.messages; }

private:
    void SwitchSecamDk(int channel);
    bool AskPassword(int channel);
    int CountLocked(int source) const;
    ChannelRecord* Channel(int n) { return m_table.Channel(m_nSource, n); }
    const ChannelRecord* Channel(int n) const { return m_table.Channel(m_nSource, n); }

    TunerServices m_services;
    CFreqTable m_table;
    CChGroupList m_groups{*this};
    std::string m_strTablePath;
    std::string m_strGroupsPath;

    int m_nSource = kSourceAir;
    std::array<uint8_t, 2> m_current{1, 1};
    std::array<uint8_t, 2> m_previous{1, 1};
    std::array<uint8_t, 2> m_highest{2, 2};
    std::array<int, 2> m_lockCount{0, 0};
    uint16_t m_wDivider = 1;
    uint16_t m_wBand = kDetunedBand;
    bool m_bMuted = false;

    bool m_bLockCheck = true;
    bool m_bPasswordDialogOpen = false;
    bool m_bEnforced = true;
    int m_nLastCheckChannel = -1;
    int m_nLastCheckSource = -1;
    bool m_bTableDisabled = false;
};

}  // namespace zem
