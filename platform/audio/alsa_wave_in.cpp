/*
 * Gives wave-in from ALSA's default capture device. CAlsaWaveIn probes the device and opens it as
 * a CAlsaWaveInDevice, which owns the PCM and a reader thread. The thread sleeps on m_wake until
 * OnStart sets m_running, then reads one tenth-second period at a time and passes the bytes to the
 * queue's Deliver. OnStop clears the flag and drops the stream so a pending read returns. OnClose
 * sets m_exit and joins the thread, and the destructor calls it before members go away.
 */
#include "platform/audio/alsa_wave_in.h"

#include <atomic>
#include <condition_variable>
#include <thread>
#include <vector>

#include "platform/audio/alsa_pcm.h"
#include "platform/audio/wave_in_queue.h"

namespace platform::audio {
namespace {

// Reads the card in tenths of a second on its own thread while started.
class CAlsaWaveInDevice : public CWaveInQueue {
public:
    // At 44100 Hz with 4-byte frames a period is 4410 frames and the chunk 17640 bytes. The thread
    // starts in the body, after every member has been built.
    CAlsaWaveInDevice(AlsaPcm pcm, const WaveFormat& format, IWaveInSink& sink)
        : CWaveInQueue(sink),
          m_pcm(std::move(pcm)),
          m_blockAlign(format.blockAlign),
          m_periodFrames(format.samplesPerSec / 10),
          m_chunk(size_t{m_periodFrames} * format.blockAlign) {
        m_thread = std::thread([this] { Run(); });
    }
    ~CAlsaWaveInDevice() override { OnClose(); }

protected:
    // prepare is needed because OnStop's drop leaves the stream stopped; its result is not
    // checked, only the start's.
    int OnStart() override {
        std::lock_guard lock(m_mutex);
        snd_pcm_prepare(m_pcm.get());
        if (snd_pcm_start(m_pcm.get()) < 0) return kWaveError;
        m_running = true;
        m_wake.notify_all();
        return kWaveOk;
    }
    int OnStop() override {
        std::lock_guard lock(m_mutex);
        m_running = false;
        snd_pcm_drop(m_pcm.get());
        return kWaveOk;
    }
    // The flags are set under the lock, but the join happens after releasing it, since Run must
    // take the lock to see m_exit.
    void OnClose() override {
        {
            std::lock_guard lock(m_mutex);
            m_exit = true;
            m_running = false;
            m_wake.notify_all();
        }
        if (m_thread.joinable()) m_thread.join();
    }

private:
    // The lock is held only while waiting; it is released around the read so OnStart and OnStop
    // are not held up by a blocking read.
    void Run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_exit || m_running; });
            if (m_exit) return;
            lock.unlock();
            // The read blocks for at most one period; Stop drops the stream to end it early.
            const snd_pcm_sframes_t frames = snd_pcm_readi(m_pcm.get(), m_chunk.data(), m_periodFrames);
            if (frames > 0) {
                Deliver(m_chunk.data(), static_cast<size_t>(frames) * m_blockAlign);
            } else if (frames < 0 && m_running) {
                snd_pcm_recover(m_pcm.get(), static_cast<int>(frames), 1);
                snd_pcm_start(m_pcm.get());
            }
            lock.lock();
        }
    }

    AlsaPcm m_pcm;
    unsigned m_blockAlign;
    snd_pcm_uframes_t m_periodFrames;
    std::vector<uint8_t> m_chunk;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Atomic because Run reads it while not holding the mutex.
    std::atomic<bool> m_running = false;
    bool m_exit = false;
    std::thread m_thread;
};

}  // namespace

// Reports 1 if the default capture device can be opened without blocking, otherwise 0.
unsigned CAlsaWaveIn::DeviceCount() {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) return 0;
    snd_pcm_close(pcm);
    return 1;
}

// Only device 0 exists, and its capabilities are fixed rather than read from the card.
int CAlsaWaveIn::GetDevCaps(unsigned device, WaveInCaps& caps) {
    if (device >= DeviceCount()) return kWaveBadDeviceId;
    caps.name = "default";
    caps.channels = 2;
    return kWaveOk;
}

// The probe handle is temporary and is closed again before this returns.
int CAlsaWaveIn::QueryFormat(const WaveFormat& format) {
    return OpenAlsaPcm(SND_PCM_STREAM_CAPTURE, format) ? kWaveOk : kWaveBadFormat;
}

int CAlsaWaveIn::Open(const WaveFormat& format, IWaveInSink& sink, std::unique_ptr<IWaveInDevice>& device) {
    AlsaPcm pcm = OpenAlsaPcm(SND_PCM_STREAM_CAPTURE, format);
    // A failed open is reported as a bad format only when the format itself is unusable; otherwise
    // it counts as no driver.
    if (!pcm) return IsUsablePcm(format) ? kWaveNoDriver : kWaveBadFormat;
    auto alsa = std::make_unique<CAlsaWaveInDevice>(std::move(pcm), format, sink);
    // NotifyOpen runs before the caller takes ownership of the device.
    alsa->NotifyOpen();
    device = std::move(alsa);
    return kWaveOk;
}

}  // namespace platform::audio
