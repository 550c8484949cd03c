// Wave-in: recording sound from an input device into caller-owned buffers.
// The caller queues buffers; the device fills them in order once started and hands each
// back through the sink (from its own thread). Stop hands back the buffer being filled
// with what it holds; Reset hands back every queued buffer, the untouched ones empty.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/wave_format.h"

namespace platform::audio {

// Result codes of the wave calls; 0 is success.
enum WaveResult : int {
    kWaveOk = 0,
    kWaveError = 1,
    kWaveBadDeviceId = 2,
    kWaveNoDriver = 6,
    kWaveNoMemory = 7,
    kWaveInvalidParam = 11,
    kWaveBadFormat = 32,
    kWaveStillPlaying = 33,
    kWaveUnprepared = 34,
};

// The text for a result code, as shown in logs.
std::string WaveErrorText(int result);

struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t bufferLength = 0;
    uint32_t bytesRecorded = 0;
    bool prepared = false;
    bool queued = false;  // owned by the device between AddBuffer and its return
};

struct WaveInCaps {
    std::string name;
    uint16_t channels = 0;
};

// Notices from an open device; called on the device's thread.
class IWaveInSink {
public:
    virtual ~IWaveInSink() = default;
    virtual void OnWaveInOpen() = 0;
    virtual void OnWaveInClose() = 0;
    virtual void OnWaveInData(WaveHeader* header) = 0;
};

class IWaveInDevice {
public:
    virtual ~IWaveInDevice() = default;
    virtual int PrepareHeader(WaveHeader& header) = 0;
    virtual int UnprepareHeader(WaveHeader& header) = 0;
    virtual int AddBuffer(WaveHeader& header) = 0;
    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual int Reset() = 0;
    // Hands back what is still queued and sends the close notice.
    virtual int Close() = 0;
};

class IWaveIn {
public:
    virtual ~IWaveIn() = default;
    virtual unsigned DeviceCount() = 0;
    virtual int GetDevCaps(unsigned device, WaveInCaps& caps) = 0;
    // kWaveOk when some device can record the format.
    virtual int QueryFormat(const WaveFormat& format) = 0;
    virtual int Open(const WaveFormat& format, IWaveInSink& sink, std::unique_ptr<IWaveInDevice>& device) = 0;
};

}  // namespace platform::audio
