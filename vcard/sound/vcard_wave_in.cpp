/*
 * Serves captured sound from the virtual card. Open checks the format and builds a device whose
 * constructor starts an idle worker thread. OnStart, OnStop and OnClose only set flags under the
 * mutex and wake that thread. Run waits for each tick's deadline, renders the card's current
 * program through CToneSynth into one chunk and hands it to Deliver.
 */
#include "vcard/sound/vcard_wave_in.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/wave_in_queue.h"
#include "vcard/sound/card_audio_out.h"
#include "vcard/sound/station_sound.h"

namespace zem::vcard {

using namespace platform::audio;

namespace {

constexpr auto kTick = std::chrono::milliseconds(100);

// Paces the sound by the clock on its own thread; the card's output is asked every
// tick, so retuning or rerouting is heard within a tenth of a second.
class CVcardWaveInDevice : public CWaveInQueue {
public:
    CVcardWaveInDevice(const WaveFormat& format, IWaveInSink& sink)
        : CWaveInQueue(sink),
          m_format(format),
          m_synth(format),
          m_chunk(format.avgBytesPerSec / 10 / format.blockAlign * format.blockAlign) {
        // Started in the body, after every member is built, so Run never sees an unconstructed
        // member.
        m_thread = std::thread([this] { Run(); });
    }
    // Joins the thread before members go away; destroying a joinable std::thread would terminate
    // the program.
    ~CVcardWaveInDevice() override { OnClose(); }

protected:
    int OnStart() override {
        std::lock_guard lock(m_mutex);
        m_running = true;
        // Makes Run take a fresh deadline, so time spent stopped is not caught up with a burst of
        // chunks.
        m_restart = true;
        m_wake.notify_all();
        return kWaveOk;
    }
    int OnStop() override {
        std::lock_guard lock(m_mutex);
        m_running = false;
        return kWaveOk;
    }
    void OnClose() override {
        {
            std::lock_guard lock(m_mutex);
            m_exit = true;
            m_wake.notify_all();
        }
        // joinable() is false after the first join, so an explicit Close followed by the
        // destructor joins only once.
        if (m_thread.joinable()) m_thread.join();
    }

private:
    void Run() {
        std::unique_lock lock(m_mutex);
        auto next = std::chrono::steady_clock::now();
        while (!m_exit) {
            if (!m_running) {
                m_wake.wait(lock, [this] { return m_exit || m_running; });
                continue;
            }
            if (m_restart) {
                // The first tenth of a second is delivered a tenth after the start.
                next = std::chrono::steady_clock::now() + kTick;
                m_restart = false;
            }
            // Returns true when woken for exit or stop, skipping the chunk; false means the
            // deadline passed while still running.
            if (m_wake.wait_until(lock, next, [this] { return m_exit || !m_running; })) continue;
            // Advancing from the old deadline, not from now, keeps render time from drifting the
            // schedule.
            next += kTick;
            // Released while rendering and delivering so the start, stop and close calls can take
            // the mutex meanwhile.
            lock.unlock();
            const size_t n = m_synth.Render(m_card.Current(), m_chunk.data(), m_chunk.size());
            Deliver(m_chunk.data(), n);
            lock.lock();
        }
    }

    WaveFormat m_format;
    CToneSynth m_synth;
    CCardAudioOut m_card;
    std::vector<uint8_t> m_chunk;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = false;
    bool m_restart = false;
    bool m_exit = false;
    std::thread m_thread;
};

}  // namespace

// Only device 0 exists, matching DeviceCount.
int CVcardWaveIn::GetDevCaps(unsigned device, WaveInCaps& caps) {
    if (device != 0) return kWaveBadDeviceId;
    caps.name = "Virtual card sound";
    caps.channels = 2;
    return kWaveOk;
}

int CVcardWaveIn::QueryFormat(const WaveFormat& format) {
    return IsUsablePcm(format) ? kWaveOk : kWaveBadFormat;
}

int CVcardWaveIn::Open(const WaveFormat& format, IWaveInSink& sink, std::unique_ptr<IWaveInDevice>& device) {
    if (!IsUsablePcm(format)) return kWaveBadFormat;
    auto vcard = std::make_unique<CVcardWaveInDevice>(format, sink);
    vcard->NotifyOpen();
    device = std::move(vcard);
    return kWaveOk;
}

}  // namespace zem::vcard
