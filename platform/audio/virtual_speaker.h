// The sound output of a machine without one (tests, CI, ZEMTUVO_AUDIO=virtual): takes
// every frame at once and is never heard.
#pragma once

#include "platform/audio/sound_output.h"

namespace platform::audio {

class CVirtualSpeaker : public ISoundOutput {
public:
    int Open(const WaveFormat& format) override;
    size_t Write(const uint8_t*, size_t frames) override { return m_open ? frames : 0; }
    size_t QueuedFrames() override { return 0; }
    void Close() override { m_open = false; }
    std::string LastError() const override { return {}; }

private:
    bool m_open = false;
};

}  // namespace platform::audio
