/*
 * Holds the parameter checks shared by every bus, and the process-wide choice of bus. InstallBus
 * sets an atomic pointer. While that pointer is null, Bus() falls back to a function-local
 * in-process bus.
 */
#include "platform/bus/message_bus.h"

#include <atomic>
#include <limits>

#include "platform/bus/in_process_bus.h"

namespace platform::bus {

bool ParamsFit(std::uintptr_t wParam, std::intptr_t lParam) {
    // The limits are 0..4294967295 for wParam and the int32 range for lParam; for example, wParam
    // 1<<32 does not fit.
    return wParam <= std::numeric_limits<std::uint32_t>::max() &&
           lParam >= std::numeric_limits<std::int32_t>::min() &&
           lParam <= std::numeric_limits<std::int32_t>::max();
}

const char* RefusedParameter(const std::vector<ParamRange>& accepted, unsigned msg, std::uintptr_t wParam,
                             std::intptr_t lParam) {
    bool listed = false;
    bool wParamHeld = false;
    // Example with one range {msg 1, wParam 0..10, lParam 0..0}: (1, 11, 0) gives "wParam"; (1, 5,
    // 3) gives "lParam"; (1, 5, 0) gives nullptr; (2, 11, 3) gives nullptr, since message 2 is
    // unlisted.
    for (const ParamRange& range : accepted) {
        if (range.msg != msg) continue;
        listed = true;
        if (wParam < range.wParamMin || wParam > range.wParamMax) continue;
        wParamHeld = true;
        if (lParam >= range.lParamMin && lParam <= range.lParamMax) return nullptr;
    }
    // A message with no range at all is never refused.
    if (!listed) return nullptr;
    return wParamHeld ? "lParam" : "wParam";
}

bool Accepts(const std::vector<ParamRange>& accepted, unsigned msg, std::uintptr_t wParam,
             std::intptr_t lParam) {
    return RefusedParameter(accepted, msg, wParam, lParam) == nullptr;
}

namespace {
std::atomic<IMessageBus*> g_installed{nullptr};
}  // namespace

IMessageBus& Bus() {
    if (IMessageBus* bus = g_installed.load()) return *bus;
    // Built on the first call made while nothing is installed, and kept until the process exits.
    static CInProcessBus local;
    return local;
}

void InstallBus(IMessageBus* bus) {
    g_installed.store(bus);
}

}  // namespace platform::bus
