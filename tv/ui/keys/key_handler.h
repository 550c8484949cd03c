// CKeyHandler: the TV program's keys and remote commands. Key-downs and key-ups of
// the main window and the control panel (virtual key codes), the command codes of
// message 1026 from the tray launcher and the players, the graph events of message
// 1029 and clicks on the video all end here and become calls on the host.
// Plain C++; runs on the user-interface thread.
#pragma once

#include <cstdint>

#include "tv/ui/keys/key_host.h"

namespace tv::ui {

class CKeyHandler {
public:
    explicit CKeyHandler(IKeyHost& host) : m_host(host) {}

    // A key-down, first or repeated while the key is held.
    void OnKeyDown(unsigned key);
    // The key was released (not a window system's auto-repeat release).
    void OnKeyUp(unsigned key);
    // Message 1026; the result is 1 whether the command applied or not.
    std::intptr_t OnCommand(std::uint32_t code, std::int32_t lParam);
    // Message 1029: 1001 stop, 1002 play, 1003 the record graph aborted.
    std::intptr_t OnGraphEvent(std::uint32_t code);
    // The left button on the video; false when it goes to the main window's own
    // handling (outside full screen).
    bool OnVideoLeftButton();
    // The right button on the video: leaves full screen, or opens the menu in TV mode.
    void OnVideoRightButton();

    int RepeatCount() const { return m_nRepeat; }

private:
    bool Once();
    bool EveryNth(int n);
    void Press(unsigned key);
    void PreviewDigit(int digit);
    void ComingBack(bool alwaysPanel);
    bool TvGroup();
    bool VcrGroup();

    IKeyHost& m_host;
    int m_nRepeat = 0;  // key-downs since the last key-up, as each key counts them
};

}  // namespace tv::ui
