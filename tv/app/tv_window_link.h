// The TV program's presence on the message bus: registers the main window's identity
// and turns the messages it receives into calls on the window. Plain C++, so the
// window behind it can be any widget (or a fake in tests).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bus/message_bus.h"
#include "tv/ui/keys/key_handler.h"

namespace zem::tv {

// What the link asks of the main window.
class ITvWindow {
public:
    virtual ~ITvWindow() = default;
    virtual void BringToFront() = 0;
    virtual void CloseWindow() = 0;
};

// Parameter ranges the TV program accepts; anything else is refused by the bus.
std::vector<platform::bus::ParamRange> TvAcceptedParams();

class CTvWindowLink {
public:
    CTvWindowLink(platform::bus::IMessageBus& bus, ITvWindow& window);

    // Registers the "Veltronix TV Tuner" identity; false when the bus refused it.
    bool Register();
    // Removes the identity (also done on destruction).
    void Unregister() { m_registration.Reset(); }
    // Where the remote commands (1026) and graph events (1029) go; null: only the
    // bring-to-front request is answered, by the window.
    void SetKeyHandler(::tv::ui::CKeyHandler* keys) { m_pKeys = keys; }

    std::intptr_t Handle(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);

private:
    platform::bus::IMessageBus& m_bus;
    ITvWindow& m_window;
    ::tv::ui::CKeyHandler* m_pKeys = nullptr;
    platform::bus::Registration m_registration;
};

}  // namespace zem::tv
