// A tuner over a small table and a scripted card whose stations sit on chosen
// frequencies, a recording scan host and recording views.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tv/channels/tests/channel_fixtures.h"
#include "tv/scan/channel_scanner.h"

namespace zem::test {

// A card that receives a station where the written divider is within one step
// of a station's picture carrier plus the table's intermediate frequency.
class StationDriver : public testing::CFakeVeltDriver {
public:
    // Picture carriers in MHz; a station is received when the last divider written is within one
    // unit of (carrier + ifMHz) * 16.
    std::vector<double> stationsMHz;
    double ifMHz = 45.75;
    bool everywhere = false;  // every divider carries a station
    // First word of the last tuner write, kept as the divider that Receiving tests.
    uint16_t tuned = 0;

    void I2CWriteDWord(uint8_t device, uint16_t w1, uint16_t w2) override {
        CFakeVeltDriver::I2CWriteDWord(device, w1, w2);
        tuned = w1;
    }
    // Example: a station at 58 MHz gives (58 + 45.75) * 16 = 1660, so dividers 1659 to 1661
    // receive it; a quarter-megahertz step moves the divider by 4, so exactly one sweep step hits
    // it.
    bool Receiving() const {
        if (everywhere) return true;
        for (double mhz : stationsMHz) {
            const double divider = (mhz + ifMHz) * 16.0;
            if (tuned >= divider - 1.0 && tuned <= divider + 1.0) return true;
        }
        return false;
    }
    // Both status bytes follow Receiving, so code reading either one gets the same answer.
    void GetTVTunerStatusByte(uint8_t* status) override { *status = Receiving() ? 0x00 : 0x04; }
    int GetDecoderStatusByte(uint8_t* status) override {
        *status = Receiving() ? 0x40 : 0x00;
        return 1;
    }
    // Frequencies (MHz) of the tuner writes, in order.
    std::vector<double> TunedMHz() const {
        std::vector<double> out;
        // Inverts the divider: word 1660 gives 1660 / 16 - 45.75 = 58 MHz. It reads m_i2cWrites,
        // so it lists only writes made since the fixture cleared them.
        for (const I2CWrite& write : m_i2cWrites) out.push_back(write.word1 / 16.0 - ifMHz);
        return out;
    }
};

// Counts each pump and runs onPump, which lets a test click or stop mid-scan; waits and input
// suspension are recorded instead of performed.
class ScriptedHost : public IScanHost {
public:
    std::function<void()> onPump;
    std::vector<int> waits;
    std::vector<bool> suspended;
    int pumps = 0;
    int refreshes = 0;

    void PumpMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
    void Wait(int ms) override { waits.push_back(ms); }
    void SetInputSuspended(bool on) override { suspended.push_back(on); }
    void RefreshPanel() override { ++refreshes; }
};

class RecordingAutoScanView : public IAutoScanView {
public:
    std::vector<std::string> events;  // "scanning 1", "source 0", "closed"
    std::vector<int> channels;
    void SetScanning(bool on) override { events.push_back(std::string("scanning ") + (on ? "1" : "0")); }
    void ShowSource(int source) override { events.push_back("source " + std::to_string(source)); }
    void ShowChannel(int channel) override { channels.push_back(channel); }
    void CloseDialog() override { events.push_back("closed"); }
};

class RecordingList : public ISetupListView {
public:
    std::vector<int> selected, updated;
    std::vector<bool> scanning;
    std::vector<int> fineTunes;
    void SelectRow(int n) override { selected.push_back(n); }
    void UpdateRow(int n) override { updated.push_back(n); }
    void SetScanning(bool on) override { scanning.push_back(on); }
    void ShowFineTune(int v) override { fineTunes.push_back(v); }
};

class RecordingSweepView : public ISweepView {
public:
    std::vector<bool> sweeping;
    std::vector<int> progress;
    void SetSweeping(bool on) override { sweeping.push_back(on); }
    void ShowProgress(int percent) override { progress.push_back(percent); }
};

// Testland: channel n at 50 + 8n MHz (Air), 53 + 8n MHz (Cable), all in the list.
struct ScanFixture {
    // Members are built in order and destroyed in reverse, so tuner, declared last and built on
    // the services above, is destroyed first.
    zem::testing::TempDir dir;
    StationDriver driver;
    MemoryProfile profile;
    platform::ScriptedMessageBox messages;
    ScriptedPassword password;
    FakeHost tunerHost;
    ScriptedHost host;
    std::unique_ptr<CTunerCtrl> tuner;

    // Writes a settings file with a TVInfo section and a FREQ.tbl holding one block; edit can
    // alter that block before it is written, as the damaged-range sweeps do.
    explicit ScanFixture(CountryInfo desc = {"Testland"}, const std::function<void(FreqBlock&)>& edit = {}) {
        profile.settingsPath = (dir / "Zemtuvo.ini").string();
        profile.appDir = dir.str();
        std::ofstream(profile.settingsPath) << "[TVInfo]\n";
        profile.values["TVInfo/CountryName"] = desc.name;
        FreqBlock block = MakeBlock(desc);
        if (edit) edit(block);
        WriteFile(dir / "FREQ.tbl", MakeFreqFile({block}));
        tuner = std::make_unique<CTunerCtrl>(TunerServices{driver, profile, messages, password, tunerHost,
                                                           [] { return LocalTime{2024, 3, 10, 1, 12, 0}; }});
        // If the table fails to load, every test built on it would be meaningless, so the process
        // aborts.
        if (!tuner->Load()) std::abort();
        // Drops the writes and sound changes made by Load, so tests see only what the scan does.
        driver.m_i2cWrites.clear();
        driver.m_soundSources.clear();
    }
    // For example, AirMHz(2) is 66 and CableMHz(2) is 69.
    static double AirMHz(int n) { return 50.0 + 8.0 * n; }
    static double CableMHz(int n) { return 53.0 + 8.0 * n; }
    // Reads one source's list and then puts the previous source back, so checking does not change
    // which source the scan left selected.
    std::vector<int> InList(int source) {
        const int was = tuner->Source();
        tuner->SetSource(source);
        std::vector<int> out;
        for (int n = 1; n <= tuner->HighestChannel(); ++n)
            if (tuner->IsInList(n)) out.push_back(n);
        tuner->SetSource(was);
        return out;
    }
};

}  // namespace zem::test
