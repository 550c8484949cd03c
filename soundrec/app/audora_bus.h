// The parameters the recorder's window accepts on the bus; anything else is refused
// before its handler runs.
#pragma once

#include <vector>

#include "platform/bus/message_bus.h"

namespace audora {

std::vector<platform::bus::ParamRange> AudoraAcceptedParams();

}  // namespace audora
