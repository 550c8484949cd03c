// Stand-ins for the tuner's services and a builder of small FREQ.tbl images.
#pragma once

#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/driver/fake_velt_driver.h"
#include "common/testing/temp_dir.h"
#include "platform/ui/scripted_message_box.h"
#include "tv/channels/freq_table.h"
#include "tv/channels/le_bytes.h"
#include "tv/channels/tuner_ctrl.h"
#include "tv/channels/tv_standard.h"

namespace zem::test {

// Keeps settings in memory, in a map keyed "Section/Key". GetInt parses with std::stoi, so a
// stored value that is not a number throws. GetString cuts the value to size - 1, like a buffer
// that keeps room for its terminator; size 0 means no cut. Get reads the TVInfo section and
// returns "<unset>" for a missing key.
class MemoryProfile : public ITunerProfile {
public:
    std::string settingsPath;
    std::string appDir;
    std::map<std::string, std::string> values;  // "Section/Key" -> value

    std::string SettingsFilePath() override { return settingsPath; }
    std::string ApplicationDirectory() override { return appDir; }
    int GetInt(const char* section, const char* key, int def) override {
        auto it = values.find(Key(section, key));
        return it == values.end() ? def : std::stoi(it->second);
    }
    std::string GetString(const char* section, const char* key, const char* def, unsigned size) override {
        auto it = values.find(Key(section, key));
        std::string v = it == values.end() ? def : it->second;
        if (size > 0 && v.size() > size - 1) v.resize(size - 1);
        return v;
    }
    void WriteString(const char* section, const char* key, const std::string& value) override {
        values[Key(section, key)] = value;
    }
    std::string Get(const char* key) const {
        auto it = values.find(Key("TVInfo", key));
        return it == values.end() ? "<unset>" : it->second;
    }
    static std::string Key(const char* section, const char* key) { return std::string(section) + "/" + key; }
};

// Records every channel a password was asked for, then hands out the scripted answers front first.
class ScriptedPassword : public IPasswordPrompt {
public:
    std::deque<std::optional<std::string>> answers;  // nothing left = Cancel
    std::vector<int> asked;
    std::optional<std::string> AskPassword(int channel) override {
        asked.push_back(channel);
        if (answers.empty()) return std::nullopt;
        auto r = answers.front();
        answers.pop_front();
        return r;
    }
};

// Counts input reselects and changes to the suspend state. When profile is set, a reselect
// re-reads TVSystem from it, so a test can change the standard through the settings.
class FakeHost : public ITunerHost {
public:
    int standard = 0;
    int reselects = 0;
    bool tunerInput = true;
    int suspendedChanges = 0;
    MemoryProfile* profile = nullptr;  // reselecting reads TVSystem anew, as the capture code does

    int CaptureStandard() override { return standard; }
    void ReselectTunerInput() override {
        ++reselects;
        if (profile) standard = StandardCodeFromName(profile->Get("TVSystem"));
    }
    bool VideoSourceIsTuner() override { return tunerInput; }
    void SetInputSuspended(bool) override { ++suspendedChanges; }
};

// One country for a FREQ.tbl image; records default to channel n at 50 + 8n MHz.
struct CountryInfo {
    std::string name;
    int airCount = 10;
    int cableCount = 10;
    uint32_t flags = 0;
    float midEdge = 160.0f;
    float highEdge = 450.0f;
    float ifLow = 45.75f;
    float ifMidHigh = 45.75f;
    uint16_t bandLow = 0xA0, bandMid = 0x90, bandHigh = 0x30;
};

// The header counts are set before the loop because b.Count(s) bounds the loop. Record n points
// its remap target at itself, is in the list, and is named "A<n>" or "C<n>". Its frequency is 50 +
// 8n MHz on air and 3 MHz more on cable, so air 1 is at 58 MHz and cable 1 at 61 MHz.
inline FreqBlock MakeBlock(const CountryInfo& desc) {
    FreqBlock b;
    std::strncpy(b.header.countryName.data(), desc.name.c_str(), b.header.countryName.size() - 1);
    b.header.airCount = desc.airCount;
    b.header.cableCount = desc.cableCount;
    b.header.flags = desc.flags;
    b.header.midBandEdge = desc.midEdge;
    b.header.highBandEdge = desc.highEdge;
    b.header.ifOffsetLow = desc.ifLow;
    b.header.ifOffsetMidHigh = desc.ifMidHigh;
    b.header.bandLow = desc.bandLow;
    b.header.bandMid = desc.bandMid;
    b.header.bandHigh = desc.bandHigh;
    b.header.sweepStart = 48.0f;
    b.header.sweepEnd = 860.0f;
    for (int s = 0; s < 2; ++s) {
        for (int n = 0; n < b.Count(s); ++n) {
            ChannelRecord& r = b.channels[s][n];
            r.number = static_cast<uint8_t>(n);
            r.remapTarget = static_cast<uint8_t>(n);
            r.frequency = 50.0f + 8.0f * n + (s == 1 ? 3.0f : 0.0f);
            r.flags = kChannelInList;
            std::snprintf(r.name.data(), r.name.size(), "%s%d", s == 0 ? "A" : "C", n);
        }
    }
    return b;
}

inline std::vector<uint8_t> MakeFreqFile(const std::vector<FreqBlock>& blocks) {
    std::vector<uint8_t> out;
    // The file starts with the index of the last block, blocks.size() - 1 (2 for three blocks),
    // followed by each encoded block.
    channels::LeWriter(out).I32(static_cast<int32_t>(blocks.size()) - 1);
    for (const FreqBlock& b : blocks) EncodeFreqBlock(b, out);
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A tuner over a private application directory with a settings file present.
class TunerFixture {
public:
    zem::testing::TempDir dir;
    testing::CFakeVeltDriver driver;
    MemoryProfile profile;
    platform::ScriptedMessageBox messages;
    ScriptedPassword password;
    FakeHost host;
    // The tuner reads this fixed clock through the lambda in Make, so a test can change now before
    // a lock is checked.
    LocalTime now{2024, 3, 10, 1, 12, 0};  // Sunday 10 March 2024, 12:00

    // The settings file is written with a [TVInfo] section so that it exists on disk, while the
    // values live in the map. CountryName matches the default table's country. host.profile links
    // the host to the profile so that reselecting reads TVSystem.
    TunerFixture() {
        profile.settingsPath = (dir / "Zemtuvo.ini").string();
        profile.appDir = dir.str();
        std::ofstream(profile.settingsPath) << "[TVInfo]\n";
        profile.values["TVInfo/CountryName"] = "Testland";
        host.profile = &profile;
    }
    std::filesystem::path TablePath() const { return dir / "FREQ.tbl"; }
    std::filesystem::path GroupsPath() const { return dir / "ChGroup.dta"; }
    void WriteTable(const std::vector<FreqBlock>& blocks) { WriteFile(TablePath(), MakeFreqFile(blocks)); }

    std::unique_ptr<CTunerCtrl> Make() {
        // The time lambda captures this, so the fixture must outlive every tuner it makes.
        return std::make_unique<CTunerCtrl>(
            TunerServices{driver, profile, messages, password, host, [this] { return now; }});
    }
    // A tuner loaded from a table of one country "Testland".
    std::unique_ptr<CTunerCtrl> Loaded(const CountryInfo& desc = {"Testland"}) {
        // The table is written only when absent. A test can write its own table first, and a
        // second Loaded() reopens the table the first tuner saved.
        if (!std::filesystem::exists(TablePath())) WriteTable({MakeBlock(desc)});
        auto tuner = Make();
        // A failed Load gives nullptr.
        if (!tuner->Load()) return nullptr;
        return tuner;
    }
};

}  // namespace zem::test
