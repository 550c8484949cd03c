// The sound output on ALSA's "default" playback device (which desktops route to
// PipeWire or PulseAudio). Opened without blocking; a short lead of silence is queued
// whenever the stream (re)starts, so the jitter of the producer does not underrun it,
// and at most a fixed time is kept queued, so the latency stays bounded.
#pragma once

#include <vector>

#include "platform/audio/alsa_pcm.h"
#include "platform/audio/sound_output.h"

namespace platform::audio {

class CAlsaSoundOutput : public ISoundOutput {
public:
    static constexpr unsigned kBufferMs = 150;  // the device's buffer
    static constexpr unsigned kLeadMs = 30;     // silence queued at every (re)start
    static constexpr unsigned kMaxQueuedMs = 120;

    int Open(const WaveFormat& format) override;
    size_t Write(const uint8_t* data, size_t frames) override;
    size_t QueuedFrames() override;
    void Close() override;
    std::string LastError() const override { return m_error; }

private:
    bool Restart();

    AlsaPcm m_pcm;
    unsigned m_blockAlign = 0;
    size_t m_leadFrames = 0;
    size_t m_maxQueuedFrames = 0;
    std::vector<uint8_t> m_lead;  // silence in the stream's format
    std::string m_error;
};

}  // namespace platform::audio
