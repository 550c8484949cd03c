// Wave playback of the sample bytes of a file, with positions in milliseconds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/wave_format.h"

namespace platform::audio {

// Where the samples of a file lie; the reader of the file finds them.
struct WaveSource {
    std::string path;
    WaveFormat format;
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0;
};

// Calls return kWaveOk (0) or a result code of wave_in.h.
class IWavePlayer {
public:
    virtual ~IWavePlayer() = default;
    virtual int Open(const WaveSource& source) = 0;
    virtual int Play(uint32_t fromMs, uint32_t toMs) = 0;
    virtual int Stop() = 0;
    virtual int Close() = 0;
    // Drops sound already handed to the device.
    virtual int ClearBuffer() = 0;
    virtual int GetLengthMs(uint32_t& lengthMs) = 0;
    virtual uint32_t PositionMs() = 0;
    virtual bool IsPlaying() = 0;
};

}  // namespace platform::audio
