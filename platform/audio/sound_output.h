// A stream of PCM heard as it arrives (the TV program's sound). Writes never wait for
// the device: a caller on a streaming thread hands over what it has and goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/wave_format.h"

namespace platform::audio {

class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    // kWaveOk, or a result code of wave_in.h (kWaveNoDriver: no device; kWaveBadFormat).
    virtual int Open(const WaveFormat& format) = 0;
    // Queues whole frames and returns how many were taken; the rest is dropped by the
    // caller (the device is behind, or would hold more than its latency allows).
    virtual size_t Write(const uint8_t* data, size_t frames) = 0;
    // Frames queued and not yet heard: the output's share of the latency.
    virtual size_t QueuedFrames() = 0;
    virtual void Close() = 0;
    // Why the last Open failed, for the program's message.
    virtual std::string LastError() const = 0;
};

}  // namespace platform::audio
