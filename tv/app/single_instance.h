// Whether this TV program process may run: the CD player holds the card's sound, and
// only one TV program runs at a time.
#pragma once

#include "platform/bus/message_bus.h"

namespace zem::tv {

enum class StartDecision {
    Run,                   // no CD player and no other TV program
    CdPlayerRunning,       // end at once without a message
    OtherInstanceRunning,  // it was asked to come to the front; end
};

// Looks up both windows before deciding; the CD player test wins. When another TV
// program runs, sends it the bring-to-front command and waits for its answer.
StartDecision DecideStart(platform::bus::IMessageBus& bus);

}  // namespace zem::tv
