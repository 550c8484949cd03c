// ChGroup.dta images of any shape load safely, and every group operation on
// the result stays inside the group records and the channel table.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/driver/fake_velt_driver.h"
#include "tv/channels/tuner_ctrl.h"

namespace {

// A profile that returns every default and stores nothing.
class NullProfile : public zem::ITunerProfile {
public:
    std::string SettingsFilePath() override { return {}; }
    std::string ApplicationDirectory() override { return {}; }
    int GetInt(const char*, const char*, int def) override { return def; }
    std::string GetString(const char*, const char*, const char* def, unsigned) override { return def; }
    void WriteString(const char*, const char*, const std::string&) override {}
};

class NullMessages : public platform::IMessageBox {
public:
    // Every message box is answered OK.
    int Show(platform::NativeWindow*, std::string_view, const char*, unsigned) override { return platform::IDOK; }
};

class NullPassword : public zem::IPasswordPrompt {
public:
    // Every password request is cancelled.
    std::optional<std::string> AskPassword(int) override { return std::nullopt; }
};

// A small table: 30 Air and 20 Cable channels, every third one in the list.
std::vector<uint8_t> SmallTable() {
    zem::FreqBlock block;
    block.header.airCount = 30;
    block.header.cableCount = 20;
    for (int source : {zem::kSourceAir, zem::kSourceCable}) {
        // Numbers and remap targets equal the index, and frequencies are 50 + 7n MHz: n = 29 gives
        // 253 MHz. Every third index from 0 is in the list, which gives 10 Air and 7 Cable
        // channels.
        for (int n = 0; n < block.Count(source); ++n) {
            auto& r = block.channels[source][n];
            r.number = r.remapTarget = static_cast<uint8_t>(n);
            r.frequency = 50.0f + 7.0f * n;
            r.flags = n % 3 == 0 ? zem::kChannelInList : 0;
        }
    }
    // A leading zero word, the index of the only block.
    std::vector<uint8_t> file{0, 0, 0, 0};
    zem::EncodeFreqBlock(block, file);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The table is built once per process and reused for every input.
    static const std::vector<uint8_t> table = SmallTable();
    zem::testing::CFakeVeltDriver driver;
    NullProfile profile;
    NullMessages messages;
    NullPassword password;
    zem::ITunerHost host;
    zem::CTunerCtrl tuner(
        zem::TunerServices{driver, profile, messages, password, host, [] { return zem::LocalTime{}; }});
    // The fixed channel table is loaded before the fuzzed group data.
    tuner.FreqTable().LoadFromBytes(table, "");
    zem::CChGroupList& groups = tuner.Groups();
    groups.LoadFromBytes(std::span<const uint8_t>(data, size));
    // Whatever the input, at least two groups must exist, and the current one must be a valid
    // index.
    if (groups.Count() < 2 || groups.CurrentGroup() < 0 || groups.CurrentGroup() >= groups.Count())
        std::abort();
    // At most eight groups are exercised per input to keep each run short.
    for (int i = 0; i < groups.Count() && i < 8; ++i) {
        groups.SelectGroup(i);
        (void)groups.GroupName(i, 100);
        // -1 and indexes past the 50 table entries probe IsMember's bounds.
        for (int n = -1; n < 256; ++n) (void)groups.IsMember(n);
        groups.StepUp();
        groups.StepDown();
    }
    // Deletion is tried only when a user group is current.
    if (groups.IsUserGroupCurrent()) groups.DeleteCurrentGroup();
    return 0;
}
