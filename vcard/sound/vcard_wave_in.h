// Wave-in from the virtual card: the sound of whatever the card is routed to (the FM
// station when the sound source is FM, the tuned TV station's sound for the tuner),
// delivered in real time in tenths of a second.
#pragma once

#include "platform/audio/wave_in.h"

namespace zem::vcard {

class CVcardWaveIn : public platform::audio::IWaveIn {
public:
    unsigned DeviceCount() override { return 1; }
    int GetDevCaps(unsigned device, platform::audio::WaveInCaps& caps) override;
    int QueryFormat(const platform::audio::WaveFormat& format) override;
    int Open(const platform::audio::WaveFormat& format, platform::audio::IWaveInSink& sink,
             std::unique_ptr<platform::audio::IWaveInDevice>& device) override;
};

}  // namespace zem::vcard
