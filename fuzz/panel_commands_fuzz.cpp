// Random keys, remote commands (with any parameter), graph events, clicks on the video
// and state changes into the key handler over a recording host: nothing may crash, a
// key-up always clears the repeat count, and input suspension follows 3118/3119/3017.
#include <cstdint>
#include <cstdlib>

#include "common/ids/ids.h"
#include "tv/ui/keys/key_handler.h"
#include "tv/ui/keys/testing/fake_key_host.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return static_cast<int32_t>(v);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::ui::SetInputSuspended(false);
    tv::ui::testing::FakeKeyHost host;
    tv::ui::CKeyHandler keys(host);
    Reader in{data, size};
    while (in.More()) {
        switch (in.Byte() % 8) {
            case 0:
                keys.OnKeyDown(in.Byte());
                break;
            case 1:
                keys.OnKeyUp(in.Byte());
                if (keys.RepeatCount() != 0) std::abort();
                break;
            case 2: {
                const uint32_t code = in.Byte() == 0 ? zem::ids::cmd::kBringToFront : 3009u + in.Byte() % 112u;
                const int32_t lParam = in.Int();
                const bool before = tv::ui::IsInputSuspended();
                if (keys.OnCommand(code, lParam) != 1) std::abort();
                const bool after = tv::ui::IsInputSuspended();
                const bool expected = code == zem::ids::cmd::kSuspendInput
                                          ? true
                                          : (code == zem::ids::cmd::kResumeInput ||
                                                     code == zem::ids::cmd::kFilePlayerEnded
                                                 ? false
                                                 : before);
                if (after != expected) std::abort();
                break;
            }
            case 3:
                keys.OnGraphEvent(1000u + in.Byte() % 5u);
                break;
            case 4:
                keys.OnVideoLeftButton();
                break;
            case 5:
                keys.OnVideoRightButton();
                break;
            case 6:
                host.mode = in.Byte() % 7;
                host.input = in.Byte() % 3;
                break;
            default: {
                const uint8_t flags = in.Byte();
                host.busy = flags & 1;
                host.fullScreen = flags & 2;
                host.preview = flags & 4;
                host.albumBusy = flags & 8;
                host.frozen = flags & 16;
                host.recording = flags & 32;
                host.osdOpen = flags & 64;
                host.fmScan = flags & 128;
                break;
            }
        }
        host.calls.clear();
    }
    tv::ui::SetInputSuspended(false);
    return 0;
}
