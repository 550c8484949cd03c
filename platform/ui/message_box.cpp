/*
 * Decides from the button bits of a box type which answers the box offers and which one Escape or
 * the close button gives. Unknown button sets offer none.
 */
#include "platform/ui/message_box.h"

namespace platform {

bool IsOfferedAnswer(unsigned type, int answer) {
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return answer == IDOK;
        case MB_OKCANCEL:
            return answer == IDOK || answer == IDCANCEL;
        case MB_ABORTRETRYIGNORE:
            return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
        case MB_YESNOCANCEL:
            return answer == IDYES || answer == IDNO || answer == IDCANCEL;
        case MB_YESNO:
            return answer == IDYES || answer == IDNO;
        case MB_RETRYCANCEL:
            return answer == IDRETRY || answer == IDCANCEL;
        default:
            return false;
    }
}

int EscapeAnswer(unsigned type) {
    if (IsOfferedAnswer(type, IDCANCEL)) return IDCANCEL;
    // MB_OK has no Cancel, so its lone OK stands in; every other set without Cancel gets 0.
    if ((type & MB_TYPEMASK) == MB_OK) return IDOK;
    return 0;
}

}  // namespace platform
