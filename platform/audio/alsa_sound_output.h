// The sound output on ALSA's "default" playback device (which desktops route to
// PipeWire or PulseAudio). Opened without blocking; what it keeps queued follows
// output_queue.h, so the latency stays near the lead.
#pragma once

#include <vector>

#include "platform/audio/alsa_pcm.h"
#include "platform/audio/sound_output.h"

namespace platform::audio {

class CAlsaSoundOutput : public ISoundOutput {
public:
    static constexpr unsigned kBufferMs = 150;  // the device's buffer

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
    size_t m_slackFrames = 0;
    std::vector<uint8_t> m_lead;  // silence in the stream's format
    std::string m_error;
};

}  // namespace platform::audio
