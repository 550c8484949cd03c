/*
 * Implements the process-local bus. Windows sit in a vector in registration order, guarded by one
 * mutex. A send looks up the handler under the lock and calls it unlocked on the calling thread. A
 * post is appended to a queue that PumpMessages drains one batch at a time. Handles come from a
 * counter that starts at 1, so kNoWindow is never issued. Each Registration's release lambda
 * captures this bus and removes its window by handle, so registrations must be reset before the
 * bus is destroyed.
 */
#include "platform/bus/in_process_bus.h"

#include <algorithm>

namespace platform::bus {

namespace {
// Null and empty strings both count as "not given".
bool Given(const char* s) {
    return s != nullptr && *s != '\0';
}
}  // namespace

Registration CInProcessBus::RegisterWindow(WindowDesc desc) {
    // Refused, as an empty Registration, when neither class nor title is given or the handler is
    // empty.
    if ((desc.className.empty() && desc.title.empty()) || !desc.handler) return {};
    std::lock_guard lock(m_mutex);
    // Handles only grow and are never reused, so a stale handle cannot reach a newer window.
    const WindowHandle handle = m_nextHandle++;
    m_windows.push_back(Window{handle, std::move(desc.className), std::move(desc.title),
                               std::make_shared<const Handler>(std::move(desc.handler)),
                               std::move(desc.accepted)});
    return Registration([this, handle] { Unregister(handle); });
}

void CInProcessBus::Unregister(WindowHandle handle) {
    std::lock_guard lock(m_mutex);
    // Handles are unique, so this removes at most one window; an unknown handle is a no-op.
    std::erase_if(m_windows, [handle](const Window& w) { return w.handle == handle; });
}

WindowHandle CInProcessBus::FindWindowA(const char* className, const char* title) {
    if (!Given(className) && !Given(title)) return kNoWindow;
    std::lock_guard lock(m_mutex);
    // The first match in registration order wins when several windows share an identity.
    for (const Window& w : m_windows) {
        if (Given(className) && w.className != className) continue;
        if (Given(title) && w.title != title) continue;
        return w.handle;
    }
    return kNoWindow;
}

bool CInProcessBus::Deliver(WindowHandle window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam,
                            std::intptr_t& result) {
    std::shared_ptr<const Handler> handler;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_windows.begin(), m_windows.end(),
                               [window](const Window& w) { return w.handle == window; });
        // A missing window and a refused message both return false without calling the handler.
        if (it == m_windows.end() || !Accepts(it->accepted, msg, wParam, lParam)) return false;
        handler = it->handler;
    }
    // Called unlocked: the handler may send, post, register or unregister.
    result = (*handler)(msg, wParam, lParam);
    return true;
}

std::intptr_t CInProcessBus::SendMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    std::intptr_t result = 0;
    // Oversized parameters, a missing window and a refusal all give 0, the same value a handler
    // may return itself.
    if (!ParamsFit(wParam, lParam) || !Deliver(window, msg, wParam, lParam, result)) return 0;
    return result;
}

bool CInProcessBus::PostMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    if (!ParamsFit(wParam, lParam)) return false;
    // Existence is checked only at post time; if the window is gone by the time of pumping,
    // Deliver drops the post silently.
    std::lock_guard lock(m_mutex);
    const bool exists = std::any_of(m_windows.begin(), m_windows.end(),
                                    [window](const Window& w) { return w.handle == window; });
    if (!exists) return false;
    m_posts.push_back(Post{window, msg, wParam, lParam});
    return true;
}

std::size_t CInProcessBus::PumpMessages() {
    std::deque<Post> batch;
    {
        std::lock_guard lock(m_mutex);
        // Swapping takes the whole queue in one step, so posts made by handlers during this pump
        // land in the fresh queue and wait for the next call.
        batch.swap(m_posts);
    }
    std::size_t delivered = 0;
    for (const Post& post : batch) {
        std::intptr_t ignored = 0;
        // Only posts that reached a handler are counted; posts to vanished or refusing windows are
        // dropped.
        if (Deliver(post.window, post.msg, post.wParam, post.lParam, ignored)) ++delivered;
    }
    return delivered;
}

std::size_t CInProcessBus::PendingPosts() const {
    std::lock_guard lock(m_mutex);
    return m_posts.size();
}

}  // namespace platform::bus
