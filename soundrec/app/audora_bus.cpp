/*
 * Lists each message the recorder's window accepts on the bus with the ranges its two parameters
 * may take; a timed recording's seconds stop at the largest positive 32-bit value.
 */
#include "soundrec/app/audora_bus.h"

#include <cstdint>

#include "common/ids/ids.h"
#include "soundrec/app/audora_controller.h"

namespace audora {

std::vector<platform::bus::ParamRange> AudoraAcceptedParams() {
    return {
        {kMsgRecordFor, 0, 0x7FFFFFFF, INT32_MIN, INT32_MAX},
        {kMsgPlay, 0, UINT32_MAX, INT32_MIN, INT32_MAX},
        {kMsgStop, 0, UINT32_MAX, INT32_MIN, INT32_MAX},
        {kMsgSetFormat, 1000, 192000, 0, 0xFFFF},
        {kMsgExit, 0, UINT32_MAX, INT32_MIN, INT32_MAX},
        {zem::ids::WM_ACTIVATE, 1, 1, 0, 0},
    };
}

}  // namespace audora
