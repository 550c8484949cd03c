/*
 * Runs the four channel scans over the tuner: the first-run scan per source, the setup scan of the
 * current source, the quick scan from TV mode, and the all-channels frequency sweep. Each scan
 * starts through Start, which refuses while another one runs and switches the tuner's periodic
 * lock check off. Each ends through Finish, which restores the lock check and clears the kind.
 * Between tuning and testing, every step pumps messages through the host, so a Stop from a handler
 * clears m_bRunning and the loop exits after its current channel. BeginStations and EndStations
 * bracket each loop, and Identify is called for each tested channel.
 */
#include "tv/scan/channel_scanner.h"

#include <algorithm>
#include <cmath>

#include "tv/channels/tuner_ctrl.h"
#include "tv/epg/station_codes/station_identifier.h"

namespace zem {

namespace {

constexpr int kFirstRunWaitMs = 10;
constexpr int kSetupWaitMs = 20;
constexpr int kSweepWaitMs = 20;
// Added after every sweep tune, on top of the station skip when a station was found.
constexpr double kSweepStepMHz = 0.25;
// After a station the sweep skips the rest of its channel.
constexpr double kSweepStationSkipMHz = 2.75;
// The sweep stores stations into channels 1 up to this number; the loop stops once the counter
// passes it.
constexpr int kSweepLastChannel = 125;
// The highest picture carrier a 16-bit divider of 1/16 MHz steps can reach; a
// sweep range from a damaged table is held inside it so the sweep always ends.
constexpr double kMaxTunerMHz = 4096.0;

}  // namespace

int ScanLimit(int source) {
    return SourceLimit(source);
}

int SweepProgress(double start, double end, double f) {
    // The negated comparison also rejects NaN; for example, start 100 and end 100 give 100 instead
    // of a division by zero.
    if (!(end > start) || !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(f)) return 100;
    const double percent = (f - start) * 100.0 / (end - start);
    // Example: start 40, end 60 and f 45.5 give 27.5, truncated to 27; any f past end clamps to
    // 100.
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

CChannelScanner::CChannelScanner(CTunerCtrl& tuner, IScanHost& host, CStationIdentifier* stations)
    : m_tuner(tuner), m_host(host), m_stations(stations) {}

bool CChannelScanner::Start(ScanKind kind) {
    if (IsScanning()) return false;
    m_kind = kind;
    m_bRunning = true;
    m_bLockCheckWas = m_tuner.LockCheck();
    m_tuner.SetLockCheck(false);
    return true;
}

void CChannelScanner::Finish() {
    m_tuner.SetLockCheck(m_bLockCheckWas);
    m_bRunning = false;
    m_kind = ScanKind::None;
}

bool CChannelScanner::MuteUnlessMuted() {
    if (m_tuner.IsMuted()) return false;
    m_tuner.Mute(true);
    return true;
}

void CChannelScanner::BeginStations() {
    m_bIdentify = false;
    // Identification runs only with a station identifier and [EPG] ETS set to 2; otherwise
    // m_bIdentify stays false and Identify does nothing.
    if (m_stations == nullptr || m_tuner.Profile().GetInt("EPG", "ETS", 0) != 2) return;
    // If Begin fails, the scan carries on without identification.
    m_bIdentify = m_stations->Begin();
}

void CChannelScanner::EndStations() {
    if (m_bIdentify) m_stations->End();
    m_bIdentify = false;
}

void CChannelScanner::Identify(bool signal) {
    if (!m_bIdentify) return;
    m_stations->IdentifyStation(m_tuner, signal, [this](int ms) { m_host.Wait(ms); });
}

void CChannelScanner::PutAllInListIfNoneFound(int last) {
    for (int n = 1; n <= last; ++n) {
        if (m_tuner.IsInList(n)) return;
    }
    // Records without a frequency are placeholders for numbers the plan lacks, not channels.
    for (int n = 1; n <= last; ++n) m_tuner.SetInList(n, m_tuner.Frequency(n) > 0.0f);
}

int CChannelScanner::FirstChannelInList() const {
    const int limit = ScanLimit(m_tuner.Source());
    for (int n = 1; n <= limit; ++n) {
        if (m_tuner.IsInList(n)) return n;
    }
    return 1;
}

// ---- first-run scan ----

bool CChannelScanner::FirstRunScan(ScanSources sources, IAutoScanView& view) {
    if (!Start(ScanKind::FirstRun)) return false;
    // Mutes unconditionally, unlike the other scans, and unmutes at the end whatever the sound was
    // before.
    m_tuner.Mute(true);
    view.SetScanning(true);
    BeginStations();

    const bool air = sources != ScanSources::Cable;
    const bool cable = sources != ScanSources::Air;
    if (air) ScanSource(kSourceAir, view);
    // A scan stopped during Air leaves Cable as it was.
    if (cable && m_bRunning) ScanSource(kSourceCable, view);

    EndStations();
    view.SetScanning(false);
    // Air is true for Both too, so after Both the Air group is left selected.
    m_tuner.Groups().SelectGroup(air ? kGroupAir : kGroupCable);
    m_tuner.Tune();
    m_tuner.Mute(false);
    Finish();
    view.CloseDialog();
    return true;
}

void CChannelScanner::ScanSource(int source, IAutoScanView& view) {
    m_tuner.Groups().SelectGroup(source == kSourceCable ? kGroupCable : kGroupAir);
    m_tuner.SetSource(source);
    view.ShowSource(source);
    const int limit = ScanLimit(source);
    // m_bRunning is tested only before each channel, so a Stop during channel n still finishes n.
    for (int n = 1; n <= limit && m_bRunning; ++n) {
        m_tuner.SetCurrentChannel(n);
        view.ShowChannel(n);
        m_tuner.Tune();
        m_host.PumpMessages();
        m_host.Wait(kFirstRunWaitMs);
        const bool signal = m_tuner.SignalPresent(true);
        m_tuner.SetInList(n, signal);
        Identify(signal);
    }
    // Covers up to the table's highest channel, which may differ from the scan limit used by the
    // loop.
    PutAllInListIfNoneFound(m_tuner.HighestChannel());
    m_tuner.SetCurrentChannel(FirstChannelInList());
}

// ---- setup scan ----

bool CChannelScanner::SetupScan(ISetupListView& list) {
    if (!Start(ScanKind::Setup)) return false;
    const bool mutedHere = MuteUnlessMuted();
    list.SetScanning(true);
    // Remembered so the setup scan ends back on the channel that was current and selects its row.
    const int before = m_tuner.CurrentChannel();
    BeginStations();

    const int limit = ScanLimit(m_tuner.Source());
    for (int n = 1; n <= limit && m_bRunning; ++n) {
        m_tuner.SetCurrentChannel(n);
        m_tuner.Tune();
        list.SelectRow(n);
        m_host.PumpMessages();
        m_host.Wait(kSetupWaitMs);
        const bool signal = m_tuner.SignalPresent(true);
        m_tuner.SetInList(n, signal);
        Identify(signal);
        list.UpdateRow(n);
    }

    EndStations();
    list.SetScanning(false);
    m_tuner.SetCurrentChannel(before);
    m_tuner.Tune();
    list.SelectRow(before);
    if (mutedHere) m_tuner.Mute(false);
    Finish();
    return true;
}

// ---- quick scan ----

bool CChannelScanner::QuickScanCommand() {
    // A second Auto Scan command while the quick scan runs acts as Stop.
    if (m_kind == ScanKind::Quick) {
        Stop();
        return true;
    }
    const int group = m_tuner.Groups().CurrentGroup();
    // Only the built-in Air and Cable groups run it; any other group returns false before anything
    // is tuned.
    if (group != kGroupAir && group != kGroupCable) return false;
    if (!Start(ScanKind::Quick)) return false;
    m_host.SetInputSuspended(true);
    const bool mutedHere = MuteUnlessMuted();

    const int limit = ScanLimit(m_tuner.Source());
    for (int n = 1; n <= limit && m_bRunning; ++n) {
        m_tuner.SetFineTune(n, 0);
        m_tuner.SetCurrentChannel(n);
        m_tuner.Tune();
        m_host.RefreshPanel();
        m_host.PumpMessages();
        m_tuner.SetInList(n, m_tuner.SignalPresent(true));
    }
    PutAllInListIfNoneFound(limit);

    m_tuner.SetCurrentChannel(FirstChannelInList());
    m_tuner.Tune();
    m_host.RefreshPanel();
    if (mutedHere) m_tuner.Mute(false);
    m_host.SetInputSuspended(false);
    Finish();
    return true;
}

// ---- all-channels sweep ----

void CChannelScanner::StoreSweepStation(int channel, double mhz) {
    m_tuner.SetInList(channel, true);
    m_tuner.SetFrequency(channel, static_cast<float>(mhz));
    m_tuner.SetFineTune(channel, 0);
    // The channel of a found station loses its lock, and the source's lock count drops by one,
    // never below zero.
    LockBlock lock = m_tuner.Lock(channel);
    if (lock.locked != 0) {
        lock.locked = 0;
        m_tuner.SetLock(channel, lock);
        const int source = m_tuner.Source();
        m_tuner.SetLockCount(source, std::max(0, m_tuner.LockCount(source) - 1));
    }
    m_tuner.Groups().SetMember(channel, true);
    Identify(true);
}

bool CChannelScanner::Sweep(ISweepView& view, ISetupListView* list) {
    if (!Start(ScanKind::Sweep)) return false;
    const FreqHeader& header = m_tuner.FreqTable().Header();
    double start = header.sweepStart;
    double end = header.sweepEnd;
    // A non-finite bound collapses the range to 0-0, so the loop runs a single step and ends.
    if (!std::isfinite(start) || !std::isfinite(end)) start = end = 0.0;
    start = std::clamp(start, 0.0, kMaxTunerMHz);
    end = std::clamp(end, 0.0, kMaxTunerMHz);

    const bool mutedHere = MuteUnlessMuted();
    view.SetSweeping(true);
    const int before = m_tuner.CurrentChannel();
    m_tuner.SetCurrentChannel(0);
    BeginStations();

    double f = start;
    // Because this is a do-while, at least one tune happens even when start is not below end.
    do {
        TunerWords words = m_tuner.FreqTable().ConvertFrequency(static_cast<float>(f));
        // Both words 0 would mean "the current channel" to the tuner.
        if (words == TunerWords{}) words = {kDetunedDivider, kDetunedBand};
        m_tuner.Tune(words.divider, words.band);
        m_host.PumpMessages();
        m_host.Wait(kSweepWaitMs);
        if (m_tuner.DecoderLocked() && m_tuner.SignalPresent(false)) {
            // The counter advances even past the last channel, which is what ends the loop once
            // the limit is passed.
            const int n = m_tuner.CurrentChannel() + 1;
            m_tuner.SetCurrentChannel(n);
            if (n <= kSweepLastChannel) {
                StoreSweepStation(n, f);
                if (list != nullptr) {
                    list->UpdateRow(n);
                    list->SelectRow(n);
                }
            }
            // Example: a station at 55.25 MHz moves f by 2.75 plus the step of 0.25, to 58.25.
            f += kSweepStationSkipMHz;
        }
        f += kSweepStepMHz;
        view.ShowProgress(SweepProgress(start, end, f));
    } while (m_bRunning && m_tuner.CurrentChannel() <= kSweepLastChannel && f < end);

    EndStations();
    if (!m_tuner.SelectChannel(1)) {
        // Channel 1 could not be chosen (an empty table, or a locked channel whose
        // password was not given): back to the channel of before, untuned.
        m_tuner.SetCurrentChannel(before);
        m_tuner.Detune();
    }
    if (list != nullptr) list->ShowFineTune(m_tuner.FineTune(m_tuner.CurrentChannel()));
    view.SetSweeping(false);
    if (mutedHere) m_tuner.Mute(false);
    Finish();
    return true;
}

}  // namespace zem
