/*
 * Decides at start whether this process runs by looking up the CD player's and the TV program's
 * windows on the bus, and asks a running TV program to come forward.
 */
#include "tv/app/single_instance.h"

#include "common/ids/ids.h"

namespace zem::tv {

StartDecision DecideStart(platform::bus::IMessageBus& bus) {
    const platform::bus::WindowHandle cdPlayer =
        bus.FindWindowA(ids::kCdPlayer.className, ids::kCdPlayer.title);
    const platform::bus::WindowHandle tv = bus.FindWindowA(ids::kTvProgram.className, ids::kTvProgram.title);
    if (cdPlayer != platform::bus::kNoWindow) return StartDecision::CdPlayerRunning;
    if (tv != platform::bus::kNoWindow) {
        // The reply value is ignored: OtherInstanceRunning is returned whatever the running
        // program answers.
        bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kBringToFront, 0);
        return StartDecision::OtherInstanceRunning;
    }
    return StartDecision::Run;
}

}  // namespace zem::tv
