// Wake-up after suspend. The system's login manager announces sleep and wake-up with
// the PrepareForSleep(bool) signal on the system bus; the program rebuilds what does
// not survive a suspend (the capture graph) when it wakes.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class IResumeWatch {
public:
    virtual ~IResumeWatch() = default;
    // onResume runs on the UI thread after each wake-up; it replaces an earlier one.
    virtual void OnResume(std::function<void()> onResume) = 0;
};

// The login manager (org.freedesktop.login1) on the system bus. Without a system bus it
// never calls. Needs a QCoreApplication; the signal arrives through its event loop.
std::unique_ptr<IResumeWatch> MakeLogindResumeWatch();

// For tests: Resume() calls the callback as a wake-up would.
class CFakeResumeWatch final : public IResumeWatch {
public:
    void OnResume(std::function<void()> onResume) override { m_onResume = std::move(onResume); }
    void Resume() {
        if (m_onResume) m_onResume();
    }
    bool Watched() const { return static_cast<bool>(m_onResume); }

private:
    std::function<void()> m_onResume;
};

}  // namespace platform
