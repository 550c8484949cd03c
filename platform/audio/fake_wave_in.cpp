/*
 * Test doubles for wave input. CFakeWaveIn opens a CFakeWaveInDevice and remembers the last one
 * opened. The device's steps check the owner's failure settings, either before the CWaveInQueue
 * work or after it, so a test can make any chosen step fail.
 */
#include "platform/audio/fake_wave_in.h"

namespace platform::audio {

CFakeWaveInDevice::~CFakeWaveInDevice() {
    // Clears the owner's pointer only if no later device has replaced this one.
    if (m_owner.m_device == this) m_owner.m_device = nullptr;
}

int CFakeWaveInDevice::PrepareHeader(WaveHeader& header) {
    if (int r = m_owner.Fails(FakeWaveStep::Prepare)) return r;
    return CWaveInQueue::PrepareHeader(header);
}

int CFakeWaveInDevice::UnprepareHeader(WaveHeader& header) {
    if (int r = m_owner.Fails(FakeWaveStep::Unprepare)) return r;
    return CWaveInQueue::UnprepareHeader(header);
}

int CFakeWaveInDevice::AddBuffer(WaveHeader& header) {
    if (m_owner.m_failStep == FakeWaveStep::AddBuffer) {
        // With m_addBufferFailAfter at 2, the first two calls pass and every call after them
        // fails.
        if (m_owner.m_addBufferFailAfter <= 0) return kWaveError;
        --m_owner.m_addBufferFailAfter;
    }
    return CWaveInQueue::AddBuffer(header);
}

int CFakeWaveInDevice::Reset() {
    // The queue is reset even when this step is set to fail; only the returned result reports the
    // failure.
    const int r = CWaveInQueue::Reset();
    return r != kWaveOk ? r : m_owner.Fails(FakeWaveStep::Reset);
}

int CFakeWaveInDevice::Close() {
    const int r = CWaveInQueue::Close();
    return r != kWaveOk ? r : m_owner.Fails(FakeWaveStep::Close);
}

int CFakeWaveInDevice::OnStart() {
    return m_owner.Fails(FakeWaveStep::Start);
}
int CFakeWaveInDevice::OnStop() {
    return m_owner.Fails(FakeWaveStep::Stop);
}

int CFakeWaveIn::GetDevCaps(unsigned device, WaveInCaps& caps) {
    if (device >= m_deviceCount) return kWaveBadDeviceId;
    if (int r = Fails(FakeWaveStep::Caps)) return r;
    caps.name = "Fake wave-in";
    caps.channels = 2;
    return kWaveOk;
}

int CFakeWaveIn::QueryFormat(const WaveFormat& format) {
    if (m_deviceCount == 0) return kWaveBadDeviceId;
    if (int r = Fails(FakeWaveStep::Query)) return r;
    return IsUsablePcm(format) ? kWaveOk : kWaveBadFormat;
}

int CFakeWaveIn::Open(const WaveFormat& format, IWaveInSink& sink, std::unique_ptr<IWaveInDevice>& device) {
    if (m_deviceCount == 0) return kWaveBadDeviceId;
    if (int r = Fails(FakeWaveStep::Open)) return r;
    if (!IsUsablePcm(format)) return kWaveBadFormat;
    auto fake = std::make_unique<CFakeWaveInDevice>(*this, sink);
    // Recorded before ownership moves to the caller, so the test can still reach the device
    // through Device().
    m_device = fake.get();
    fake->NotifyOpen();
    device = std::move(fake);
    return kWaveOk;
}

}  // namespace platform::audio
