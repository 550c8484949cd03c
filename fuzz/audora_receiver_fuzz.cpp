// Messages of any number and parameters, sent and posted to the sound recorder through
// the bus: refused ones are answered 0, and any run of accepted ones (record, play,
// stop, format, exit, in any order) is handled without a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/bus_messages.h"
#include "platform/audio/clocked_wave_player.h"
#include "platform/audio/fake_wave_in.h"
#include "platform/bus/in_process_bus.h"
#include "platform/profile/profile.h"
#include "platform/ui/message_box.h"
#include "soundrec/app/audora_bus.h"
#include "soundrec/app/audora_controller.h"
#include "soundrec/app/audora_settings.h"

namespace {

namespace fs = std::filesystem;

// A view that ignores every update. Both path prompts return nullopt, like a user who cancels.
struct QuietView final : audora::IAudoraView {
    void SetButtons(const audora::ButtonStates&) override {}
    void SetFileText(const std::string&) override {}
    void SetTimeText(const std::string&) override {}
    void SetSlider(unsigned, unsigned, bool) override {}
    void SetRecentFiles(const std::vector<std::string>&) override {}
    void SetFileCommandsEnabled(bool) override {}
    void SetSaveEnabled(bool) override {}
    void StartClock() override {}
    void StopClock() override {}
    void Quit() override {}
    std::optional<std::string> AskSavePath(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskOpenPath(const std::string&) override { return std::nullopt; }
};

// Answers every box as a user who declines.
struct DecliningBox final : platform::IMessageBox {
    // Masks the type to its button group. OK boxes get IDOK, yes/no boxes get IDNO, and every
    // other kind gets IDCANCEL.
    int Show(platform::NativeWindow*, std::string_view, const char*, unsigned type) override {
        switch (type & platform::MB_TYPEMASK) {
            case platform::MB_OK:
                return platform::IDOK;
            case platform::MB_YESNO:
                return platform::IDNO;
            default:
                return platform::IDCANCEL;
        }
    }
};

// A private settings folder whose recordings go to a folder emptied after each input.
const fs::path& Records() {
    // Runs once per process. The process id in the folder name keeps parallel fuzz processes
    // apart. The config variable is set before the RecordLocation entry is written. Only the
    // config folder is created here; the records folder is made and removed around each input.
    static const fs::path records = [] {
        const fs::path root = fs::temp_directory_path() / ("zem-audora-fuzz-" + std::to_string(getpid()));
        fs::create_directories(root / "config");
        setenv("ZEMTUVO_CONFIG_DIR", (root / "config").c_str(), 1);
        platform::WritePrivateProfileStringA("Record", "RecordLocation", (root / "records").c_str(),
                                             audora::kAudoraIni);
        return root / "records";
    }();
    return records;
}

// The reader maps pick values 0 to 4 to these messages in this order. Any other pick reads a raw
// 32-bit message number.
constexpr unsigned kKnown[] = {audora::kMsgRecordFor, audora::kMsgPlay, audora::kMsgStop,
                               audora::kMsgSetFormat, audora::kMsgExit};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& records = Records();
    std::error_code ec;
    // The error_code overload reports failure instead of throwing.
    fs::create_directories(records, ec);
    {
        // These objects live in an inner block so the controller and bus are destroyed before the
        // records folder is removed.
        platform::audio::CFakeWaveIn waveIn;
        int64_t now = 0;
        // Each clock query advances time by 100 (100, then 200, ...), so playback moves forward
        // without real waiting.
        platform::audio::CClockedWavePlayer player([&now] { return now += 100; });
        DecliningBox box;
        QuietView view;
        audora::AudoraServices services{waveIn,
                                        player,
                                        box,
                                        view,
                                        nullptr,
                                        [] { return std::tm{}; },
                                        [](const std::string&, uint64_t& free) {
                                            // Every free-space query reports 1 GiB (1 << 30) and
                                            // success, with local time fixed at a zeroed tm.
                                            free = uint64_t{1} << 30;
                                            return true;
                                        },
                                        records.string()};
        audora::CAudoraController controller(services, audora::AudoraOptions{});
        platform::bus::CInProcessBus bus;
        // The same accepted set is given to the registration and used below to judge replies.
        const auto accepted = audora::AudoraAcceptedParams();
        platform::bus::Registration window =
            bus.RegisterWindow({"AUDORA", "",
                                [&controller](unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
                                    return controller.OnBusMessage(msg, wParam, lParam);
                                },
                                accepted});
        // Without a registered window no message could reach the controller, so the run stops.
        if (!window) std::abort();
        const platform::bus::WindowHandle handle = bus.FindWindowA("AUDORA", nullptr);
        zem::fuzz::CBusMessageReader reader(data, size, kKnown);
        zem::fuzz::BusMessage m;
        while (reader.Next(m)) {
            if (m.post) {
                bus.PostMessageA(handle, m.msg, m.wParam, m.lParam);
                // A posted message is handled only when pumped. Pumping after each post keeps
                // handling in input order.
                bus.PumpMessages();
            } else if (bus.SendMessageA(handle, m.msg, m.wParam, m.lParam) != 0 &&
                       !platform::bus::Accepts(accepted, m.msg, m.wParam, m.lParam)) {
                // A sent message that Accepts refuses must be answered 0. Any nonzero reply to one
                // aborts.
                std::abort();
            }
        }
    }
    // Recordings are deleted after every input, so files do not pile up across runs.
    fs::remove_all(records, ec);
    return 0;
}
