/*
 * Keeps the flag in a single file-local bool, false at start, behind plain get and set functions.
 */
#include "tv/ui/toolkit/input_suspended.h"

namespace tv::ui {
namespace {
bool InputSuspended = false;
}  // namespace

bool IsInputSuspended() {
    return InputSuspended;
}
void SetInputSuspended(bool on) {
    InputSuspended = on;
}

}  // namespace tv::ui
