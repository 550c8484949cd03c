// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, the end of the session) end a program the
// way its own Close does. The signal handler only writes the signal's number into a
// pipe; a socket notifier reads it on the UI thread and calls the program's handler
// there, so settings are written and recordings finished by the ordinary close path.
// The first signal gives each of them its default action back: a second one ends a
// program whose close path hangs.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class CTerminationSignals {
public:
    using Handler = std::function<void(int signal)>;

    // Create on the UI thread once the application object exists; one per process.
    explicit CTerminationSignals(Handler handler);
    ~CTerminationSignals();
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up (a second instance).
    bool ok() const { return m_notifier != nullptr; }

private:
    void OnReadable();

    Handler m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace platform
