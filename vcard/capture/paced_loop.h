// The streaming thread of a virtual capture filter: calls a step once per period, in
// real time when paced (else as fast as it can). A step that comes due more than one
// period late is skipped, as a capture device drops what it could not hand on in time.
#pragma once

#include "platform/media/base/media_types.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace zem::vcard {

class CPacedLoop {
public:
    // Does the work of step index (indexes of skipped steps are left out) and
    // returns the length of the next period in 100 ns units (at least 1 ms is used).
    using Step = std::function<platform::media::REFERENCE_TIME(uint64_t index)>;

    CPacedLoop() = default;
    ~CPacedLoop() { Stop(); }
    CPacedLoop(const CPacedLoop&) = delete;
    CPacedLoop& operator=(const CPacedLoop&) = delete;

    // Starts the thread unless it runs already.
    void Start(bool paced, Step step);
    // Stops the thread and waits for it; the step is not called after Stop returns.
    void Stop();
    // Steps skipped because they came due too late, since the last Start.
    uint64_t Skipped() const { return m_skipped.load(std::memory_order_relaxed); }

private:
    void Run(bool paced, const Step& step);

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
    std::atomic<uint64_t> m_skipped{0};
};

}  // namespace zem::vcard
