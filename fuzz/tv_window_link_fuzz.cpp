// Messages of any number and parameters, sent and posted to the TV program's window
// through the bus, routed to its key handler: only accepted ones reach the window or
// the handler, and commands are answered with 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/ids/ids.h"
#include "fuzz/bus_messages.h"
#include "platform/bus/in_process_bus.h"
#include "tv/app/tv_window_link.h"
#include "tv/ui/keys/key_handler.h"
#include "tv/ui/keys/testing/fake_key_host.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace {

// Counts every call from the link, so a message that reaches the window shows up as a change in
// calls.
struct CountingWindow final : zem::tv::ITvWindow {
    void BringToFront() override { ++calls; }
    void CloseWindow() override { ++calls; }
    int calls = 0;
};

// The message numbers handed to the bus message reader alongside the raw input.
constexpr unsigned kKnown[] = {zem::ids::kMsgCommand, zem::ids::kMsgGraphEvent, zem::ids::kMsgScheduleEntry,
                               zem::ids::WM_CLOSE, zem::ids::WM_ACTIVATE};

}  // namespace

// Bus, window, key handler and link are all built fresh for each run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::bus::CInProcessBus bus;
    CountingWindow window;
    tv::ui::SetInputSuspended(false);
    tv::ui::testing::FakeKeyHost host;
    tv::ui::CKeyHandler keys(host);
    zem::tv::CTvWindowLink link(bus, window);
    link.SetKeyHandler(&keys);
    // Registration must succeed; the link's window is then looked up on the bus by the TV
    // program's title.
    if (!link.Register()) std::abort();
    const platform::bus::WindowHandle handle = bus.FindWindowA(nullptr, zem::ids::kTvProgram.title);
    const auto accepted = zem::tv::TvAcceptedParams();
    zem::fuzz::CBusMessageReader reader(data, size, kKnown);
    zem::fuzz::BusMessage m;
    while (reader.Next(m)) {
        // Posted messages are pumped at once but not checked, since a post returns no result from
        // the window.
        if (m.post) {
            bus.PostMessageA(handle, m.msg, m.wParam, m.lParam);
            bus.PumpMessages();
            continue;
        }
        // The window's call count is noted and host.Take() runs before the send. The checks below
        // then compare against what this one message caused.
        const int before = window.calls;
        host.Take();
        const std::intptr_t result = bus.SendMessageA(handle, m.msg, m.wParam, m.lParam);
        const bool reaches = platform::bus::Accepts(accepted, m.msg, m.wParam, m.lParam);
        // A message outside the accepted set must come back as 0 and touch neither the window nor
        // the key handler.
        if (!reaches && (result != 0 || window.calls != before || !host.calls.empty())) std::abort();
        // An accepted command must be answered with 1.
        if (reaches && m.msg == zem::ids::kMsgCommand && result != 1) std::abort();
    }
    return 0;
}
