// A queue filled by any thread and drained by one owner thread, with a file descriptor
// that is readable exactly while the queue holds items. The owner watches the descriptor
// with its event loop; since readiness is level-triggered, every loop polls it again,
// also a nested loop started from the handling of an earlier item (a modal dialog), so
// items are never stranded until an outer loop comes back.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace platform::bus {

template <typename T>
class CWakeQueue {
public:
    CWakeQueue() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~CWakeQueue() {
        if (m_fd >= 0) close(m_fd);
    }
    CWakeQueue(const CWakeQueue&) = delete;
    CWakeQueue& operator=(const CWakeQueue&) = delete;

    bool ok() const { return m_fd >= 0; }
    // Readable while the queue is not empty.
    int fd() const { return m_fd; }

    void Push(T item) {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item));
        if (m_items.size() == 1) Signal(true);
    }

    // The oldest item, or nothing when the queue is empty.
    std::optional<T> TryPop() {
        const std::lock_guard lock(m_mutex);
        if (m_items.empty()) return std::nullopt;
        std::optional<T> item(std::move(m_items.front()));
        m_items.pop_front();
        if (m_items.empty()) Signal(false);
        return item;
    }

    std::size_t Size() const {
        const std::lock_guard lock(m_mutex);
        return m_items.size();
    }

private:
    // Sets or clears the descriptor's readiness; called with the mutex held, so the
    // readiness always matches the queue.
    void Signal(bool ready) {
        std::uint64_t value = 1;
        ssize_t done = ready ? write(m_fd, &value, sizeof value) : read(m_fd, &value, sizeof value);
        (void)done;  // a full counter is still readable; an empty one is already clear
    }

    int m_fd;
    mutable std::mutex m_mutex;
    std::deque<T> m_items;
};

}  // namespace platform::bus
