// The Qt side of the keys: Qt key codes to the handler's virtual key codes, and key
// events of a window forwarded to the handler. The window system's auto-repeat sends
// a release and a press for every repeat; those releases are not key-ups, so a held
// key keeps counting its repeats.
#pragma once

#include <Qt>

class QKeyEvent;

namespace tv::ui {

class CKeyHandler;

// The virtual key code of a Qt key (numeric pad digits when the modifiers say so);
// 0 for keys without one.
unsigned VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// Passes a key press or release to the handler; false when the key has no code.
bool ForwardKeyEvent(CKeyHandler& handler, const QKeyEvent& event);

}  // namespace tv::ui
