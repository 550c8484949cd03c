// Passing Qt widgets as owners of message boxes and dialogs.
#pragma once

#include "platform/ui/message_box.h"

#include <QWidget>

namespace platform {

inline NativeWindow* ToNativeWindow(QWidget* widget) {
    return reinterpret_cast<NativeWindow*>(widget);
}
inline QWidget* FromNativeWindow(NativeWindow* window) {
    return reinterpret_cast<QWidget*>(window);
}

}  // namespace platform
