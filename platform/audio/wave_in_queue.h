// The buffer bookkeeping every wave-in device shares: queued buffers filled in order
// by a producer (a sound card reader, a synthesiser, a test), handed back through the sink.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

#include "platform/audio/wave_in.h"

namespace platform::audio {

class CWaveInQueue : public IWaveInDevice {
public:
    explicit CWaveInQueue(IWaveInSink& sink) : m_sink(sink) {}
    ~CWaveInQueue() override = default;
    CWaveInQueue(const CWaveInQueue&) = delete;
    CWaveInQueue& operator=(const CWaveInQueue&) = delete;

    int PrepareHeader(WaveHeader& header) override;
    int UnprepareHeader(WaveHeader& header) override;
    int AddBuffer(WaveHeader& header) override;
    int Start() override;
    int Stop() override;
    int Reset() override;
    int Close() override;

    // Sends the open notice; the device calls it once it is ready.
    void NotifyOpen();
    // Copies sound into the queued buffers, handing back each one that fills.
    // Returns the bytes taken: 0 while stopped; less than offered when no buffer is queued.
    size_t Deliver(const uint8_t* data, size_t bytes);
    bool IsStarted();
    // Buffers the device holds, for tests and overrun counts.
    size_t QueuedCount();

protected:
    // Hooks for the device: called with the queue unlocked.
    virtual int OnStart() { return kWaveOk; }
    virtual int OnStop() { return kWaveOk; }
    virtual void OnClose() {}

private:
    static constexpr size_t kMaxQueued = 32;
    void HandBackFront();  // with m_mutex held

    IWaveInSink& m_sink;
    std::mutex m_mutex;
    std::array<WaveHeader*, kMaxQueued> m_queue{};
    size_t m_head = 0;
    size_t m_count = 0;
    bool m_started = false;
    bool m_closed = false;
};

}  // namespace platform::audio
