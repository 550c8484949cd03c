/*
 * Builds the right-click menu's items. The same kBufferEntries table lists the size entries and
 * maps their command ids back to size indexes, so the menu and SizeIndexOfCommand always agree.
 */
#include "tv/app/frame_menu.h"

#include <cstdio>

#include "tv/app/frame_geometry.h"

namespace zem::tv {
namespace {

struct BufferEntry {
    unsigned id;
    int index;
};
constexpr BufferEntry kBufferEntries[] = {
    {kCmdBufferSize1, 1}, {kCmdBufferSize2, 2}, {kCmdBufferSize4, 4}, {kCmdBufferSize5, 5}};

}  // namespace

std::vector<FrameMenuItem> BuildFrameMenu(const FrameMenuState& state) {
    std::vector<FrameMenuItem> items;
    for (const BufferEntry& e : kBufferEntries) {
        const Size size = VideoBufferSize(state.standard, e.index);
        char text[32];
        // For example, 625-line index 4 is labelled "704 x 576".
        std::snprintf(text, sizeof text, "%d x %d", size.width, size.height);
        // Size index 0 or 3 has no entry, so then no item is checked.
        items.push_back({e.id, text, e.index == state.sizeIndex});
    }
    if (state.iepgSupport != 0) {
        items.push_back({0, {}, false});
        items.push_back({kCmdIepg, "iEPG", false});
    }
    return items;
}

int SizeIndexOfCommand(unsigned id) {
    for (const BufferEntry& e : kBufferEntries)
        if (e.id == id) return e.index;
    return -1;
}

}  // namespace zem::tv
