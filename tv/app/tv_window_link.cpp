/*
 * Connects the TV program to the message bus. Register hands the bus a window description carrying
 * the program's title, a lambda that forwards each message to Handle, and the ranges from
 * TvAcceptedParams, and keeps the returned registration. Handle sends commands and graph events to
 * the key handler when one is set, and bring-to-front and close requests to the window.
 */
#include "tv/app/tv_window_link.h"

#include <cstdint>

#include "common/ids/ids.h"

namespace zem::tv {

// Each range gives a message and an inclusive span of codes, with the last two bounds covering
// every 32-bit value. Bring-to-front is listed apart from the TV command span.
std::vector<platform::bus::ParamRange> TvAcceptedParams() {
    using platform::bus::ParamRange;
    return {
        ParamRange{ids::kMsgCommand, ids::cmd::kTvFirst, ids::cmd::kTvLast, INT32_MIN, INT32_MAX},
        ParamRange{ids::kMsgCommand, ids::cmd::kBringToFront, ids::cmd::kBringToFront, INT32_MIN, INT32_MAX},
        ParamRange{ids::kMsgGraphEvent, ids::kGraphEventStop, ids::kGraphEventDiskFull, INT32_MIN, INT32_MAX},
        ParamRange{ids::kMsgScheduleEntry, ids::kScheduleTuneOnly, ids::kScheduleRecordFm, INT32_MIN,
                   INT32_MAX},
    };
}

CTvWindowLink::CTvWindowLink(platform::bus::IMessageBus& bus, ITvWindow& window)
    : m_bus(bus), m_window(window) {}

bool CTvWindowLink::Register() {
    m_registration = m_bus.RegisterWindow(
        platform::bus::WindowDesc{"", ids::kTvProgram.title,
                                  [this](unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
                                      // The lambda captures this, so it can only be called while
                                      // m_registration is held.
                                      return Handle(msg, wParam, lParam);
                                  },
                                  TvAcceptedParams()});
    // The registration converts to false when the bus refused the identity.
    return static_cast<bool>(m_registration);
}

std::intptr_t CTvWindowLink::Handle(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // The bus hands over only parameters that fit its 32-bit integers.
    const auto code = static_cast<std::uint32_t>(wParam);
    const auto value = static_cast<std::int32_t>(lParam);
    if (msg == ids::kMsgCommand) {
        // With a key handler set, every command goes to it and its answer is returned,
        // bring-to-front included, and the window is not called.
        if (m_pKeys) return m_pKeys->OnCommand(code, value);
        if (code == ids::cmd::kBringToFront) m_window.BringToFront();
        return 1;  // commands are answered with 1, handled or not
    }
    // Without a key handler, graph events are answered with 0.
    if (msg == ids::kMsgGraphEvent) return m_pKeys ? m_pKeys->OnGraphEvent(code) : 0;
    if (msg == ids::WM_CLOSE) {
        m_window.CloseWindow();
        return 0;
    }
    return 0;
}

}  // namespace zem::tv
