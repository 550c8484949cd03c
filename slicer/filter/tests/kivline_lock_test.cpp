// The pin lock: samples and the callback run under it, the callback may call back
// into the control interface, and EndCapture waits for a sample in progress.
#include "slicer/filter/tests/kivline_fixture.h"
#include "slicer/filter/tests/station_fields.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace slicer::testing {
namespace {

using namespace platform;
using namespace std::chrono_literals;

using KivlineLock = KivlineFixture;

TEST_F(KivlineLock, CallbackMayCallTheControlInterface) {
    Connect(VbiType(16, 1440));
    StationFields fields(zem::vcard::EVbiLayout::Samples1440);
    CallbackRecorder recorder;
    int seen = 0;
    // The callback calls back into the control interface while the sample is still being
    // processed. The test only passes if these calls neither deadlock nor fail on the same thread.
    recorder.onCall = [&](const std::uint8_t*, std::int32_t) {
        // Every operation, from inside the sample's processing on the same thread.
        EXPECT_EQ(m_control->GetMode(), kModeSlicedLines);
        EXPECT_EQ(m_control->IsVpsValid(), 1);
        EXPECT_EQ(m_control->GetVpsNetwork(), kStationVpsNetwork);
        // Each call clears the VPS data, which is why IsVpsValid reads 0 once the sends end.
        EXPECT_EQ(m_control->ClearVps(), S_OK);
        EXPECT_EQ(m_control->SetCallback(&CallbackRecorder::Callback), S_OK);
        EXPECT_EQ(m_control->IsEpgPageSeen(), 0);
        // After EndCapture inside the second callback, the remaining sends produce no callback, so
        // the counter stops at two.
        if (++seen == 2) {
            EXPECT_EQ(m_control->EndCapture(), S_OK);
        }
    };
    Start(kModeSlicedLines);
    for (int n = 0; n < 4; ++n) {
        ASSERT_EQ(m_source->Send(fields.Next()), S_OK);
        fields.Next();  // second fields carry no VPS: send first fields only
    }
    EXPECT_EQ(seen, 2);  // ended from inside the second callback
    EXPECT_EQ(m_control->IsVpsValid(), 0);
    EXPECT_FALSE(Engine().IsRunning());
}

TEST_F(KivlineLock, EndCaptureWaitsForTheSampleInProgress) {
    Connect(VbiType(16, 1440));
    std::mutex mutex;
    std::condition_variable changed;
    bool inCallback = false;
    bool release = false;
    CallbackRecorder recorder;
    // Tells the main thread that the callback has been entered, then blocks the streaming thread
    // inside it until the main thread sets release.
    recorder.onCall = [&](const std::uint8_t*, std::int32_t) {
        std::unique_lock lock(mutex);
        inCallback = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    };
    Start(kModeRawSamples);
    // Send runs on its own thread because it blocks inside the callback.
    std::thread streaming([&] { m_source->Send(std::vector<std::uint8_t>(100, 1)); });
    {
        std::unique_lock lock(mutex);
        // Waits until the sample is really being processed before EndCapture is called, so the
        // test does not depend on timing.
        changed.wait(lock, [&] { return inCallback; });
    }
    auto ended = std::async(std::launch::async, [&] { return m_control->EndCapture(); });
    // A timeout after 100 ms shows that EndCapture is still waiting for the blocked sample.
    EXPECT_EQ(ended.wait_for(100ms), std::future_status::timeout);
    // The lock-free operations still answer meanwhile.
    EXPECT_EQ(m_control->GetMode(), kModeRawSamples);
    EXPECT_EQ(m_control->GetVpsCountry(), 0xFF);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    // The streaming thread is joined before the EndCapture result is taken, so the sample has
    // finished first.
    streaming.join();
    EXPECT_EQ(ended.get(), S_OK);
    // After the capture has ended, Send still succeeds but adds no callback.
    EXPECT_EQ(m_source->Send(std::vector<std::uint8_t>(100, 1)), S_OK);
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(KivlineLock, StreamingAndClientThreadsTogether) {
    Connect(VbiType(16, 1440));
    StationFields fields(zem::vcard::EVbiLayout::Samples1440);
    std::vector<std::vector<std::uint8_t>> ring;
    // The fields are prepared before the thread starts, so the streaming thread only reads the
    // ring.
    for (int n = 0; n < 8; ++n) ring.push_back(fields.Next());
    CallbackRecorder recorder;
    std::atomic<long> callbacks{0};
    recorder.onCall = [&](const std::uint8_t*, std::int32_t) { ++callbacks; };
    Start(kModeTeletextPages);
    std::atomic<bool> stop{false};
    std::thread streaming([&] {
        // Sends the eight fields round-robin until stop is set. The streaming thread ignores each
        // result.
        for (std::size_t n = 0; !stop; ++n) m_source->Send(ring[n % ring.size()]);
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Runs at least 200 rounds. It then keeps going while fewer than 50 callbacks have arrived,
    // until the 10-second deadline.
    for (int n = 0; n < 200 || (callbacks < 50 && std::chrono::steady_clock::now() < deadline); ++n) {
        m_control->SetMode(n % 3);  // modes 0-2: no guide file involved
        m_control->ClearVps();
        m_control->GetVpsNetwork();
        // Every tenth round ends and restarts the capture while the streaming thread is still
        // sending.
        if (n % 10 == 0) {
            EXPECT_EQ(m_control->EndCapture(), S_OK);
            EXPECT_EQ(m_control->BeginCapture(), S_OK);
        }
    }
    // The streaming thread is stopped and joined before the recorder is cleared, so no callback
    // can write to it meanwhile.
    stop = true;
    streaming.join();
    recorder.calls.clear();
    EXPECT_GE(callbacks.load(), 50);
}

}  // namespace
}  // namespace slicer::testing
