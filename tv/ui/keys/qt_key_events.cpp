/*
 * Turns Qt key codes into the handler's virtual key codes and passes a window's key events on to
 * the handler. Presses, including auto-repeated ones, become key-downs. Only releases that are not
 * auto-repeat become key-ups, so a held key keeps its repeat count.
 */
#include "tv/ui/keys/qt_key_events.h"

#include <QKeyEvent>

#include "tv/ui/keys/key_codes.h"
#include "tv/ui/keys/key_handler.h"

namespace tv::ui {

unsigned VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        const auto digit = static_cast<unsigned>(qtKey - Qt::Key_0);
        // The keypad modifier picks the numeric-pad range: Qt::Key_7 with it gives vk::kNumpad0 +
        // 7, and without it vk::k0 + 7.
        return (modifiers & Qt::KeypadModifier) ? vk::kNumpad0 + digit : vk::k0 + digit;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<unsigned>(qtKey);  // same codes
    // F1 to F24 map in order, so Qt::Key_F5 gives vk::kF1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vk::kF1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Escape:
            return vk::kEscape;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vk::kReturn;
        case Qt::Key_Left:
            return vk::kLeft;
        case Qt::Key_Up:
            return vk::kUp;
        case Qt::Key_Right:
            return vk::kRight;
        case Qt::Key_Down:
            return vk::kDown;
        default:
            return 0;
    }
}

bool ForwardKeyEvent(CKeyHandler& handler, const QKeyEvent& event) {
    const unsigned key = VirtualKeyOf(event.key(), event.modifiers());
    if (key == 0) return false;
    // Any other event type carrying a coded key is dropped but still reports true.
    if (event.type() == QEvent::KeyPress)
        handler.OnKeyDown(key);
    else if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat())
        handler.OnKeyUp(key);
    return true;
}

}  // namespace tv::ui
