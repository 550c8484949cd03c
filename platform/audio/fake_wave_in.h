// A wave-in system for tests: a chosen number of devices, steps that can be made to
// fail, and the open device fed by the test through Deliver.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/wave_in.h"
#include "platform/audio/wave_in_queue.h"

namespace platform::audio {

enum class FakeWaveStep {
    Caps,
    Query,
    Open,
    Prepare,
    AddBuffer,
    Start,
    Stop,
    Reset,
    Unprepare,
    Close,
    Count
};

class CFakeWaveIn;

class CFakeWaveInDevice : public CWaveInQueue {
public:
    CFakeWaveInDevice(CFakeWaveIn& owner, IWaveInSink& sink) : CWaveInQueue(sink), m_owner(owner) {}
    ~CFakeWaveInDevice() override;

    int PrepareHeader(WaveHeader& header) override;
    int UnprepareHeader(WaveHeader& header) override;
    int AddBuffer(WaveHeader& header) override;
    int Reset() override;
    int Close() override;

protected:
    int OnStart() override;
    int OnStop() override;

private:
    CFakeWaveIn& m_owner;
};

class CFakeWaveIn : public IWaveIn {
public:
    unsigned m_deviceCount = 1;
    // The step that fails with kWaveError; Count for none.
    FakeWaveStep m_failStep = FakeWaveStep::Count;
    // Number of successful AddBuffer calls before that step starts failing.
    int m_addBufferFailAfter = 0;

    unsigned DeviceCount() override { return m_deviceCount; }
    int GetDevCaps(unsigned device, WaveInCaps& caps) override;
    int QueryFormat(const WaveFormat& format) override;
    int Open(const WaveFormat& format, IWaveInSink& sink, std::unique_ptr<IWaveInDevice>& device) override;

    // The device opened last, while it exists.
    CFakeWaveInDevice* Device() const { return m_device; }
    int Fails(FakeWaveStep step) const { return m_failStep == step ? kWaveError : kWaveOk; }

private:
    friend class CFakeWaveInDevice;
    CFakeWaveInDevice* m_device = nullptr;
};

}  // namespace platform::audio
