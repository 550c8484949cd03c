/*
 * Runs a step on its own thread, either paced by a steady clock or back to back. Start and Stop
 * share m_stop under m_lock: Stop sets it, wakes the paced wait and joins, so Start can run a
 * fresh thread afterwards. Each step's return value sets the length of the next period.
 */
#include "vcard/capture/paced_loop.h"

#include <algorithm>
#include <chrono>

namespace zem::vcard {

void CPacedLoop::Start(bool paced, Step step) {
    if (m_thread.joinable()) return;
    {
        std::lock_guard lock(m_lock);
        m_stop = false;
    }
    m_skipped.store(0, std::memory_order_relaxed);
    m_thread = std::thread([this, paced, step = std::move(step)] { Run(paced, step); });
}

void CPacedLoop::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void CPacedLoop::Run(bool paced, const Step& step) {
    using clock = std::chrono::steady_clock;
    auto due = clock::now();
    for (uint64_t index = 0;; ++index) {
        {
            std::unique_lock lock(m_lock);
            if (paced) {
                if (m_wake.wait_until(lock, due, [this] { return m_stop; })) return;
            } else if (m_stop) {
                return;
            }
        }
        const platform::media::REFERENCE_TIME period =
            std::max<platform::media::REFERENCE_TIME>(step(index), 10'000);
        const auto length = std::chrono::microseconds(period / 10);
        due += length;
        if (!paced) continue;
        // Far behind (a stalled consumer or machine): leave the missed periods out.
        const auto now = clock::now();
        // Example: with 40 ms periods, due at 100 ms and the clock at 190 ms, due moves to 140 and
        // then 180. Two indexes are skipped and never passed to the step, and the step due at 180
        // runs at once.
        while (now > due + length) {
            due += length;
            ++index;
            m_skipped.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

}  // namespace zem::vcard
