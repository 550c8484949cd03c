// Playback of a file's sample bytes on ALSA's "default" device.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/alsa_pcm.h"
#include "platform/audio/wave_player.h"

namespace platform::audio {

class CAlsaWavePlayer : public IWavePlayer {
public:
    CAlsaWavePlayer() = default;
    // Closing joins the worker, which a joinable std::thread must have before it is destroyed.
    ~CAlsaWavePlayer() override { Close(); }
    // Not copyable, since it owns the worker thread, the device and the open file.
    CAlsaWavePlayer(const CAlsaWavePlayer&) = delete;
    CAlsaWavePlayer& operator=(const CAlsaWavePlayer&) = delete;

    int Open(const WaveSource& source) override;
    int Play(uint32_t fromMs, uint32_t toMs) override;
    int Stop() override;
    int Close() override;
    int ClearBuffer() override;
    int GetLengthMs(uint32_t& lengthMs) override;
    uint32_t PositionMs() override;
    bool IsPlaying() override;

private:
    void Run(uint64_t fromByte, uint64_t toByte);
    void Join();

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    WaveSource m_source;
    AlsaPcm m_pcm;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    // Read buffer for Run, sized by Open.
    std::vector<uint8_t> m_chunk;
    std::thread m_thread;
    // Set by Join and checked by Run on the worker thread before each chunk.
    std::atomic<bool> m_stop = false;
    // True from Play until Run finishes its range or Join stops it.
    std::atomic<bool> m_playing = false;
    std::atomic<uint64_t> m_bytePos = 0;  // bytes handed to the device
};

}  // namespace platform::audio
