/*
 * Carries out the uninstaller's host operations on a POSIX desktop under Qt. Commands are handed
 * to a platform helper. A program is spawned and polled every 10 ms until it exits, can no longer
 * be waited for, runs past its timeout or is stopped. Each poll interval runs a short nested Qt
 * event loop, so signals and events are still handled. RequestStop shares m_stop and m_loop with
 * Wait: a stop quits a running loop at once and makes later waits return immediately.
 */
#include "uninstall/qt_purgel_host.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include "platform/process/run_command.h"

extern char** environ;

namespace zem::uninstall {

bool CQtPurgelHost::StartCommand(const std::string& commandLine) {
    return platform::process::RunCommand(commandLine) >= 32;
}

RunOutcome CQtPurgelHost::RunAndWait(const std::string& program, const std::vector<std::string>& args,
                                     int timeoutMs, int& exitCode) {
    // Checking executability first turns a missing or non-executable program into NotStarted
    // without spawning anything.
    if (access(program.c_str(), X_OK) != 0) return RunOutcome::NotStarted;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return RunOutcome::NotStarted;
    constexpr int kPollMs = 10;
    for (int waited = 0;; waited += kPollMs) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // A child ended by a signal reports 128 plus the signal number; SIGTERM (15) gives
            // 143.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return RunOutcome::Finished;
        }
        if (done < 0) return RunOutcome::NotStarted;
        // The exit is checked before the limit, so a child that finishes during the last poll
        // still counts as Finished; a stop request is reported as TimedOut.
        if (waited >= timeoutMs || m_stop) return RunOutcome::TimedOut;
        Wait(kPollMs);
    }
}

void CQtPurgelHost::Wait(int ms) {
    if (m_stop) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
}

void CQtPurgelHost::RequestStop() {
    m_stop = true;
    if (m_loop) m_loop->quit();
    // A question still up is answered No.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
}

}  // namespace zem::uninstall
