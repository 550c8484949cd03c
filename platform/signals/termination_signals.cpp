/*
 * Carries SIGTERM, SIGINT and SIGHUP from signal context to the Qt event loop through a
 * non-blocking pipe. The constructor makes the pipe, a read notifier on its read end and the
 * handlers. OnSignal writes one byte per signal, and OnReadable drains the pipe and calls the
 * handler. The pipe and the installed flag are globals shared by the handler and the one
 * installing instance, whose destructor restores default actions and closes the pipe.
 */
#include "platform/signals/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe the handler writes into: the only state a signal handler may touch.
int g_pipe[2] = {-1, -1};
// Set by the first constructor, so any later instance returns without a notifier and reports ok()
// false; cleared again if the pipe fails or when the owner is destroyed.
std::atomic<bool> g_installed = false;

void OnSignal(int signal) {
    // write may change errno, so it is restored for the code the signal interrupted.
    const int saved = errno;
    // Back to the default action: the next signal ends the program at once.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int s : kSignals) sigaction(s, &plain, nullptr);
    // The three signal numbers fit in one byte, so one byte per signal is enough.
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &number, 1);
    errno = saved;
}

}  // namespace

CTerminationSignals::CTerminationSignals(Handler handler) : m_handler(std::move(handler)) {
    if (g_installed.exchange(true)) return;
    // O_NONBLOCK keeps the handler from blocking on a full pipe and lets the drain loop stop when
    // it is empty; O_CLOEXEC keeps both ends out of exec'd programs.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_installed = false;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { OnReadable(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // While one of these signals is being handled, the other two are blocked, so handlers do not
    // interleave.
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    // SA_RESTART resumes system calls the signal interrupted instead of letting them fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

CTerminationSignals::~CTerminationSignals() {
    // Only the instance that installed the handlers owns the pipe; any other returns here.
    if (!m_notifier) return;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int s : kSignals) sigaction(s, &plain, nullptr);
    // The notifier goes before its descriptor is closed, so it never watches a closed descriptor.
    m_notifier.reset();
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_installed = false;
}

void CTerminationSignals::OnReadable() {
    unsigned char number = 0;
    // Reads until the non-blocking pipe is empty, so every queued signal reaches the handler in
    // one activation.
    while (read(g_pipe[0], &number, 1) == 1) {
        if (m_handler) m_handler(number);
    }
}

}  // namespace platform
