// A message bus inside one process, with the same semantics as the session bus:
// a send runs the receiver's handler on the calling thread and returns its result;
// a post is queued and delivered when the owner of the bus calls PumpMessages.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/bus/message_bus.h"

namespace platform::bus {

class CInProcessBus final : public IMessageBus {
public:
    Registration RegisterWindow(WindowDesc desc) override;
    WindowHandle FindWindowA(const char* className, const char* title) override;
    std::intptr_t SendMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    bool PostMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                      std::intptr_t lParam) override;

    // Delivers the posted messages queued so far, in order, to windows that still
    // exist; messages posted while pumping wait for the next call. Returns how many
    // reached a handler.
    std::size_t PumpMessages();

    std::size_t PendingPosts() const;

private:
    struct Window {
        WindowHandle handle;
        std::string className;
        std::string title;
        std::shared_ptr<const Handler> handler;
        std::vector<ParamRange> accepted;
    };
    struct Post {
        WindowHandle window;
        unsigned msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };

    void Unregister(WindowHandle handle);
    // Runs the handler unless the window is gone or refuses the parameters.
    bool Deliver(WindowHandle window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam,
                 std::intptr_t& result);

    mutable std::mutex m_mutex;
    std::vector<Window> m_windows;  // in order of registration: the first match receives
    std::deque<Post> m_posts;
    WindowHandle m_nextHandle = 1;
};

}  // namespace platform::bus
