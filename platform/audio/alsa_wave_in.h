// Wave-in from the sound card through ALSA's "default" capture device.
#pragma once

#include "platform/audio/wave_in.h"

namespace platform::audio {

class CAlsaWaveIn : public IWaveIn {
public:
    unsigned DeviceCount() override;
    int GetDevCaps(unsigned device, WaveInCaps& caps) override;
    int QueryFormat(const WaveFormat& format) override;
    int Open(const WaveFormat& format, IWaveInSink& sink, std::unique_ptr<IWaveInDevice>& device) override;
};

}  // namespace platform::audio
