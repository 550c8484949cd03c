/*
 * Looks up the receiving window afresh by its identity on every call, then sends or posts the
 * message to it. NotifyOrStart adds a fallback that runs a command line when no message was
 * delivered.
 */
#include "common/messaging/messaging.h"

#include "platform/process/run_command.h"

namespace zem::messaging {

namespace {

// Window message calls take "no title" / "no class" as a null pointer.
platform::bus::WindowHandle Find(platform::bus::IMessageBus& bus, const ids::WindowId& program) {
    return bus.FindWindowA(program.className, program.title);
}

}  // namespace

bool IsRunning(platform::bus::IMessageBus& bus, const ids::WindowId& program) {
    return Find(bus, program) != platform::bus::kNoWindow;
}

Delivery Notify(platform::bus::IMessageBus& bus, const ids::WindowId& to, How how, unsigned msg,
                std::uintptr_t wParam, std::intptr_t lParam) {
    // Defaults to NotRunning with result 0, which is what a missing window returns.
    Delivery delivery;
    const platform::bus::WindowHandle window = Find(bus, to);
    if (window == platform::bus::kNoWindow) return delivery;
    // A send always counts as Delivered, whatever the handler returns. A post counts as Delivered
    // only when PostMessageA succeeds; otherwise the outcome stays NotRunning even though the
    // window exists.
    if (how == How::Send) {
        delivery.result = bus.SendMessageA(window, msg, wParam, lParam);
        delivery.outcome = Outcome::Delivered;
    } else if (bus.PostMessageA(window, msg, wParam, lParam)) {
        delivery.outcome = Outcome::Delivered;
    }
    return delivery;
}

Delivery NotifyOrStart(platform::bus::IMessageBus& bus, const ids::WindowId& to, How how, unsigned msg,
                       std::uintptr_t wParam, std::intptr_t lParam, std::string_view commandLine,
                       const Starter& start) {
    Delivery delivery = Notify(bus, to, how, msg, wParam, lParam);
    if (delivery.outcome == Outcome::Delivered) return delivery;
    // Uses the injected starter when one is set, otherwise RunCommand. This path also runs after a
    // failed post.
    delivery.runCode = start ? start(commandLine) : platform::process::RunCommand(commandLine);
    // A run code of 32 gives Started; 31 or 2 gives StartFailed.
    delivery.outcome = delivery.runCode > 31 ? Outcome::Started : Outcome::StartFailed;
    return delivery;
}

}  // namespace zem::messaging
