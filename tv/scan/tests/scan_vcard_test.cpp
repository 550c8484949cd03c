// Scans against the virtual card: the driver library's C functions over the card
// state in a private runtime folder, the country's block of the shipped FREQ.tbl,
// and the country's stations from the broadcast model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "common/driver/velt_driver.h"
#include "tv/epg/station_codes/station_identifier.h"
#include "tv/epg/station_codes/tests/scripted_vps.h"
#include "tv/scan/tests/scan_fixtures.h"
#include "vcard/model/broadcast_model.h"

namespace zem::test {
namespace {

using vcard::CBroadcastModel;
using vcard::CCountry;

// The linked driver with its waits recorded instead of slept, so a sweep of
// thousands of steps runs in moments; everything else reaches the card.
class RecordedDelays : public IVeltDriver {
public:
    // Forwards every call to the card except Delay, which is only recorded, so a sweep of
    // thousands of steps runs without sleeping while reception still comes from the card.
    explicit RecordedDelays(IVeltDriver& card) : m_card(card) {}
    std::vector<int> delays;
    int HWInit() override { return m_card.HWInit(); }
    void Free() override { m_card.Free(); }
    void I2CWriteDWord(uint8_t d, uint16_t a, uint16_t b) override { m_card.I2CWriteDWord(d, a, b); }
    void GetTVTunerStatusByte(uint8_t* s) override { m_card.GetTVTunerStatusByte(s); }
    int GetDecoderStatusByte(uint8_t* s) override { return m_card.GetDecoderStatusByte(s); }
    void Delay(int ms) override { delays.push_back(ms); }
    void SetSoundSource(int s) override { m_card.SetSoundSource(s); }
    void SetTVSoundMode(int m) override { m_card.SetTVSoundMode(m); }
    uint8_t GetTVSoundMode() override { return m_card.GetTVSoundMode(); }
    int IsTVStereo() override { return m_card.IsTVStereo(); }
    void SetSoundSeparationValue(int v) override { m_card.SetSoundSeparationValue(v); }
    void NICAMInit() override { m_card.NICAMInit(); }
    void FMInitial() override { m_card.FMInitial(); }
    void SetFMSoundMode(int m) override { m_card.SetFMSoundMode(m); }
    void SetFMTuning(int a, int b) override { m_card.SetFMTuning(a, b); }
    uint8_t FMStereoLevel() override { return m_card.FMStereoLevel(); }
    int IsFMStereo() override { return m_card.IsFMStereo(); }
    int IsFMTuned() override { return m_card.IsFMTuned(); }
    uint8_t GetRemoteFlag() override { return m_card.GetRemoteFlag(); }
    void SetRemoteFlag(uint8_t f, int m) override { m_card.SetRemoteFlag(f, m); }
    int IsRemoteDataReady() override { return m_card.IsRemoteDataReady(); }
    uint8_t GetRemoteData() override { return m_card.GetRemoteData(); }

private:
    IVeltDriver& m_card;
};

// The two ways the card learns its country: the settings file's CountryName, or the
// ZEMTUVO_VCARD_COUNTRY environment variable while the file leaves it out.
enum class CountryFrom { SettingsFile, Environment };

// Sets up one virtual-card scan: private folders, a copy of the shipped FREQ.tbl, a tuner over
// either the linked driver or its recording wrapper, and the model's country used to work out the
// expected stations.
class VirtualCardScan {
public:
    zem::testing::PrivateSuiteDirs dirs;
    // Holds the environment variable only while this object lives, so a case that sets it does not
    // leak into the next one.
    std::optional<zem::testing::ScopedEnv> countryEnv;
    // Wraps the process-wide linked driver; the constructor uses it unless real delays are asked
    // for.
    RecordedDelays fastDriver{VeltDriver()};
    MemoryProfile profile;
    platform::ScriptedMessageBox messages;
    ScriptedPassword password;
    FakeHost tunerHost;
    ScriptedHost host;
    std::unique_ptr<CTunerCtrl> tuner;
    const CCountry* country = nullptr;

    VirtualCardScan(const std::string& name, CountryFrom from, bool realDelays = false) {
        // The card reads its country when it opens; start from a closed card.
        VeltDriver().Free();
        const auto app = dirs.root() / "app";
        std::filesystem::create_directories(app);
        const std::string bin = std::getenv("ZEM_BIN_DIR");
        // The shipped table is copied so the tuner loads the real country blocks from its private
        // app folder.
        std::filesystem::copy_file(bin + "/../share/zemtuvo/FREQ.tbl", app / "FREQ.tbl");
        profile.settingsPath = (std::filesystem::path(dirs.config()) / "Zemtuvo.ini").string();
        profile.appDir = app.string();
        // The profile always names the country; the file carries the name only in the SettingsFile
        // case, and the Environment case passes it to the card through the variable instead.
        if (from == CountryFrom::SettingsFile) {
            std::ofstream(profile.settingsPath) << "[TVInfo]\nCountryName=" << name << "\n";
        } else {
            std::ofstream(profile.settingsPath) << "[TVInfo]\n";
            countryEnv.emplace("ZEMTUVO_VCARD_COUNTRY", name);
        }
        profile.values["TVInfo/CountryName"] = name;
        // With realDelays the tuner talks to the linked driver directly, so its delays reach the
        // card instead of the delays vector.
        IVeltDriver& driver = realDelays ? VeltDriver() : static_cast<IVeltDriver&>(fastDriver);
        tuner =
            std::make_unique<CTunerCtrl>(TunerServices{driver, profile, messages, password, tunerHost, {}});
        // Null when the broadcast model has no country of this name; Load then returns false.
        country = CBroadcastModel::BuiltIn().FindCountry(name);
    }
    ~VirtualCardScan() { tuner.reset(); }  // frees the card

    // True only if the tuner loaded, a table block matched the country, and the model knows the
    // country.
    bool Load() { return tuner->Load() && tuner->FreqTable().LoadedBlockIndex() >= 0 && country != nullptr; }

    std::set<uint32_t> StationKHz() const {
        std::set<uint32_t> out;
        for (const auto& s : country->m_tv) out.insert(s.m_pictureKHz);
        return out;
    }
    // Rounds to whole kHz so float carriers can be compared with the model's integer kHz; a float
    // lying just below a whole kHz still maps to it.
    static uint32_t KHz(float mhz) { return static_cast<uint32_t>(std::lround(mhz * 1000.0)); }
    // Channels of a source (up to the scan limit) whose carrier is a station's.
    std::vector<int> ExpectedChannels(int source) {
        const std::set<uint32_t> stations = StationKHz();
        const int was = tuner->Source();
        tuner->SetSource(source);
        std::vector<int> out;
        for (int n = 1; n <= std::min(ScanLimit(source), tuner->HighestChannel()); ++n)
            if (stations.count(KHz(tuner->Frequency(n)))) out.push_back(n);
        tuner->SetSource(was);
        return out;
    }
    std::vector<int> InList(int source) {
        const int was = tuner->Source();
        tuner->SetSource(source);
        std::vector<int> out;
        for (int n = 1; n <= tuner->HighestChannel(); ++n)
            if (tuner->IsInList(n)) out.push_back(n);
        tuner->SetSource(was);
        return out;
    }
    // Carriers of the found air and cable channels together, for comparing with all the country's
    // stations.
    std::set<uint32_t> FoundKHz(const std::vector<int>& air, const std::vector<int>& cable) {
        std::set<uint32_t> out;
        const int was = tuner->Source();
        tuner->SetSource(kSourceAir);
        for (int n : air) out.insert(KHz(tuner->Frequency(n)));
        tuner->SetSource(kSourceCable);
        for (int n : cable) out.insert(KHz(tuner->Frequency(n)));
        tuner->SetSource(was);
        return out;
    }
};

struct CountryCase {
    const char* name;
    CountryFrom from;
};
// One case per CountryFrom, so both ways of giving the country are tested.
const CountryCase kCountries[] = {
    {"Taiwan(NTSC)", CountryFrom::SettingsFile},
    {"West Europe(PALBG)", CountryFrom::Environment},
};

TEST(VirtualCardScan, FirstRunScanFindsExactlyTheCountrysStations) {
    for (const CountryCase& c : kCountries) {
        VirtualCardScan f(c.name, c.from);
        ASSERT_TRUE(f.Load()) << c.name;
        const std::vector<int> air = f.ExpectedChannels(kSourceAir);
        const std::vector<int> cable = f.ExpectedChannels(kSourceCable);
        ASSERT_FALSE(air.empty()) << c.name;
        CChannelScanner scanner(*f.tuner, f.host);
        RecordingAutoScanView view;
        // Scans both sources and fills their lists through the recording view.
        ASSERT_TRUE(scanner.FirstRunScan(ScanSources::Both, view));
        EXPECT_EQ(f.InList(kSourceAir), air) << c.name;
        EXPECT_EQ(f.InList(kSourceCable), cable) << c.name;
        // A station may sit on an air channel, a cable channel or both, but the union must be the
        // country's full station set.
        EXPECT_EQ(f.FoundKHz(air, cable), f.StationKHz()) << c.name << ": every station is found somewhere";
        // After the scan the air group is selected and the tuner sits on the first air station.
        EXPECT_EQ(f.tuner->Groups().CurrentGroup(), kGroupAir) << c.name;
        EXPECT_EQ(f.tuner->CurrentChannel(), air.front()) << c.name;
        // 194 delays of 30 ms in all, the two terms matching the air and cable parts of the scan.
        EXPECT_EQ(f.fastDriver.delays, std::vector<int>(69 + 125, 30)) << c.name << ": the signal delay";
    }
}

TEST(VirtualCardScan, QuickScanOnTheCardWithItsRealDelays) {
    // Uses the linked driver unwrapped, so the card sees the scan's real delays.
    VirtualCardScan f("West Europe(PALBG)", CountryFrom::SettingsFile, /*realDelays=*/true);
    ASSERT_TRUE(f.Load());
    const std::vector<int> air = f.ExpectedChannels(kSourceAir);
    CChannelScanner scanner(*f.tuner, f.host);
    ASSERT_TRUE(scanner.QuickScanCommand());
    EXPECT_EQ(f.InList(kSourceAir), air);
    EXPECT_EQ(f.tuner->CurrentChannel(), air.front());
    // The card now receives the first station.
    uint8_t status = 0;
    // Asks the card itself rather than the tuner; this test reads bit 0x40 set as receiving.
    VeltDriver().GetDecoderStatusByte(&status);
    EXPECT_NE(status & 0x40, 0);
}

TEST(VirtualCardScan, SetupScanOfCableFindsTheCableStations) {
    for (const CountryCase& c : kCountries) {
        VirtualCardScan f(c.name, c.from);
        ASSERT_TRUE(f.Load()) << c.name;
        const std::vector<int> cable = f.ExpectedChannels(kSourceCable);
        // SetupScan works on the source of the selected group, so selecting the cable group makes
        // it fill the cable list.
        f.tuner->Groups().SelectGroup(kGroupCable);
        CChannelScanner scanner(*f.tuner, f.host);
        RecordingList list;
        ASSERT_TRUE(scanner.SetupScan(list));
        EXPECT_EQ(f.InList(kSourceCable), cable) << c.name;
    }
}

TEST(VirtualCardScan, SweepFindsTheStationsInFrequencyOrder) {
    for (const CountryCase& c : kCountries) {
        VirtualCardScan f(c.name, c.from);
        ASSERT_TRUE(f.Load()) << c.name;
        f.tuner->Groups().SelectGroup(kGroupCable);
        CChannelScanner scanner(*f.tuner, f.host);
        RecordingSweepView view;
        // With no list view the sweep writes found stations into cable channels 1, 2 and so on.
        ASSERT_TRUE(scanner.Sweep(view, nullptr));
        const std::set<uint32_t> stations = f.StationKHz();
        // std::set iterates in ascending order, so the nth station by frequency must be channel n;
        // this holds only if the sweep stores stations in the order it meets them while climbing
        // the range.
        int n = 1;
        for (uint32_t khz : stations) {  // ascending
            EXPECT_EQ(VirtualCardScan::KHz(f.tuner->Frequency(n)), khz) << c.name << " channel " << n;
            EXPECT_TRUE(f.tuner->IsInList(n)) << c.name << " channel " << n;
            ++n;
        }
        EXPECT_EQ(view.progress.back(), 100) << c.name;
        // The sweep ends back on channel 1.
        EXPECT_EQ(f.tuner->CurrentChannel(), 1) << c.name;
    }
}

// With EPG available the channels are named from the VPS codes the stations send.
TEST(VirtualCardScan, NamesTheStationsFromTheirVpsCodes) {
    VirtualCardScan f("West Europe(PALBG)", CountryFrom::SettingsFile);
    ASSERT_TRUE(f.Load());
    // Set after Load, so the EPG value affects only the scan below.
    f.profile.values["EPG/ETS"] = "2";
    StationCodes codes;
    ScriptedVps vps;
    // Answers as a VPS decoder would: the code of the model's station at the tuner's current
    // divider and band word, but only when reception is Locked, and no code otherwise.
    vps.live = [&]() -> std::optional<StationCode> {
        const auto r = CBroadcastModel::ReceiveTV(*f.country, f.tuner->Divider(), f.tuner->BandWord());
        if (r.m_quality != vcard::EReception::Locked) return std::nullopt;
        return StationCode{r.m_station->m_vpsCountry, r.m_station->m_vpsNetwork};
    };
    // Found codes are saved to CNImark.dat in the private app folder and read back below.
    const std::string path = (f.dirs.root() / "app" / "CNImark.dat").string();
    CStationIdentifier stations(codes, vps, path);
    CChannelScanner scanner(*f.tuner, f.host, &stations);
    RecordingAutoScanView view;
    scanner.FirstRunScan(ScanSources::Both, view);

    StationCodes saved;
    ASSERT_TRUE(saved.Load(path));
    std::map<std::string, StationCode> named;  // channel name -> stored code
    // Every listed channel must have a stored code and a name taken from it; unlisted channels
    // must keep an empty name.
    for (int source : {kSourceAir, kSourceCable}) {
        f.tuner->SetSource(source);
        for (int n : f.InList(source)) {
            EXPECT_NE(saved.Get(source, n), kUnidentifiedStation) << source << "/" << n;
            named[f.tuner->Name(n)] = saved.Get(source, n);
        }
        for (int n = 1; n <= f.tuner->HighestChannel(); ++n) {
            if (!f.tuner->IsInList(n)) {
                EXPECT_EQ(f.tuner->Name(n), "") << source << "/" << n;
            }
        }
    }
    // Each known name must map to the code its station sends in the model.
    EXPECT_EQ(named["ARD"], (StationCode{0xD, 0xC1}));
    EXPECT_EQ(named["ZDF"], (StationCode{0xD, 0xC2}));
    EXPECT_EQ(named["3SAT"], (StationCode{0xD, 0xC7}));
    EXPECT_EQ(named["ORF-FS1"], (StationCode{0xA, 0xC1}));
    EXPECT_EQ(named["SRG-SF1"], (StationCode{0x4, 0xC1}));
}

}  // namespace
}  // namespace zem::test
