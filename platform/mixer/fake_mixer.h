// A mixer for tests: lines as the test builds them, state kept where the test can
// read it after the code under test took the mixer, every write recorded.
#pragma once

#include <memory>
#include <vector>

#include "platform/mixer/mixer.h"

namespace platform::mixer::testing {

struct FakeLine {
    MixerLine info;
    ChannelValues volume;  // one entry per channel (one when uniform)
    ChannelValues muted;   // one entry per channel (one when uniform)
};

struct FakeMixerState {
    std::vector<FakeLine> lines;
    uint32_t changeCount = 0;
    int volumeWrites = 0;
    int muteWrites = 0;
};

// A line with a volume and a mute control; uniform controls hold one value.
FakeLine MakeFakeLine(const char* name, MixerComponent component, bool isSource, int32_t volume = 30000,
                      bool muted = false, int channels = 2, bool uniform = false);

// Device 0 shares the state; more devices (deviceCount) cannot be opened.
class FakeMixerSystem final : public IMixerSystem {
public:
    FakeMixerSystem();
    MixerBackend Backend() const override { return MixerBackend::Fake; }
    int DeviceCount() override { return m_deviceCount; }
    std::unique_ptr<IMixer> Open(int device) override;

    FakeMixerState& State() { return *m_state; }
    int m_deviceCount = 1;
    bool m_failOpen = false;

private:
    std::shared_ptr<FakeMixerState> m_state;
};

}  // namespace platform::mixer::testing
