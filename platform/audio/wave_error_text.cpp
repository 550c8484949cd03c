/*
 * Turns wave result codes into the English text written to logs.
 */
#include "platform/audio/wave_in.h"

namespace platform::audio {

// kWaveError has no case of its own, so it and any code outside the enumeration get the
// undefined-error text.
std::string WaveErrorText(int result) {
    switch (result) {
        case kWaveOk:
            return "The command was carried out.";
        case kWaveBadDeviceId:
            return "The specified device identifier is out of range.";
        case kWaveNoDriver:
            return "There is no driver installed on your system.";
        case kWaveNoMemory:
            return "Unable to allocate or lock memory.";
        case kWaveInvalidParam:
            return "An invalid parameter was passed to a system function.";
        case kWaveBadFormat:
            return "Attempted to open with an unsupported waveform-audio format.";
        case kWaveStillPlaying:
            return "The buffer is still in the queue.";
        case kWaveUnprepared:
            return "The buffer was not prepared.";
        default:
            return "Undefined external error.";
    }
}

}  // namespace platform::audio
