// InputSuspended: the TV program's one process-wide flag that makes the panels and
// the keys ignore input while a modal dialog, a hand-over to a sibling program or a
// long operation runs. Read and written on the user-interface thread only.
#pragma once

namespace tv::ui {

bool IsInputSuspended();
void SetInputSuspended(bool on);

// Sets the flag for its lifetime and restores the previous value afterwards, so a
// modal dialog opened while the flag was already set leaves it set.
class InputSuspendedScope {
public:
    InputSuspendedScope() : m_previous(IsInputSuspended()) { SetInputSuspended(true); }
    ~InputSuspendedScope() { SetInputSuspended(m_previous); }
    InputSuspendedScope(const InputSuspendedScope&) = delete;
    InputSuspendedScope& operator=(const InputSuspendedScope&) = delete;

private:
    bool m_previous;
};

}  // namespace tv::ui
