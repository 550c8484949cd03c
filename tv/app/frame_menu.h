// The main window's right-click menu (menu 131): four video-size entries relabelled
// for the current standard, then "iEPG" when the settings offer it. The guide's own
// entries ("EPG Enable", "EPG Info") come with the guide views.
#pragma once

#include <string>
#include <vector>

namespace zem::tv {

inline constexpr unsigned kFrameMenuId = 131;
// Command ids of the entries.
inline constexpr unsigned kCmdBufferSize1 = 32771;  // size index 1
inline constexpr unsigned kCmdBufferSize2 = 32772;  // size index 2
inline constexpr unsigned kCmdBufferSize4 = 32773;  // size index 4
inline constexpr unsigned kCmdBufferSize5 = 32774;  // size index 5
inline constexpr unsigned kCmdIepg = 32777;

struct FrameMenuItem {
    unsigned id = 0;  // 0: separator
    std::string text;
    bool checked = false;
};

struct FrameMenuState {
    int standard = 1;
    int sizeIndex = 2;
    int iepgSupport = 0;  // [iEPG] Support
};

std::vector<FrameMenuItem> BuildFrameMenu(const FrameMenuState& state);
// The size index of a buffer entry, or -1 for any other command.
int SizeIndexOfCommand(unsigned id);

}  // namespace zem::tv
