// A small program that owns one window identity on the session bus and answers the
// messages of bus_peer_protocol.h. Usage: zem_bus_peer <title>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

#include "platform/bus/dbus_bus.h"
#include "platform/bus/tests/bus_peer_protocol.h"

using namespace platform::bus;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zem_bus_peer <title>\n");
        return 2;
    }
    // Installs the session bus as Bus() for the rest of main, so the Bus() calls below reach it;
    // exits with 1 when there is no session bus.
    ScopedSessionBus session;
    if (!session.ok()) return 1;

    // Only the handler touches this count, and the handler runs on the main thread, so it needs no
    // lock.
    long tally = 0;
    WindowDesc desc;
    desc.title = argv[1];
    // Only kEcho is restricted: wParam 0..100 with any 32-bit lParam; every other message passes
    // unchecked.
    desc.accepted = {ParamRange{peer::kEcho, 0, 100, INT32_MIN, INT32_MAX}};
    desc.handler = [&](unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) -> std::intptr_t {
        switch (msg) {
            case peer::kEcho:
                // For example, wParam 40 and lParam 2 give 42; the sum is done in signed
                // arithmetic, so negative lParam values work.
                return static_cast<std::intptr_t>(wParam) + lParam;
            case peer::kSleep:
                // Blocks the main thread, so every later message to this peer waits until the
                // sleep ends.
                std::this_thread::sleep_for(std::chrono::milliseconds(wParam));
                return 1;
            case peer::kCallBack: {
                IMessageBus& bus = Bus();
                // If the caller window is not registered, FindWindowA yields kNoWindow, the send
                // gives 0 and the result is 1000.
                return bus.SendMessageA(bus.FindWindowA(nullptr, peer::kCallerTitle), peer::kEcho, wParam,
                                        0) +
                       1000;
            }
            case peer::kTally:
                return ++tally;
            case peer::kReadTally:
                return tally;
            case peer::kOnMainThread:
                return QThread::currentThread() == app.thread() ? 1 : 0;
            case peer::kModal: {
                QEventLoop dialog;
                // Runs a nested event loop for wParam ms; the bus keeps dispatching to this
                // handler from inside it.
                QTimer::singleShot(static_cast<int>(wParam), &dialog, &QEventLoop::quit);
                dialog.exec();
                return 1;
            }
            case peer::kPid:
                return getpid();
            case peer::kQuit:
                // The quit is deferred by a zero-time timer, so the reply 1 goes out before the
                // event loop ends.
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
                return 1;
            default:
                return 0;
        }
    };
    // Kept until main returns, so the identity stays owned while app.exec runs.
    Registration window = Bus().RegisterWindow(std::move(desc));
    if (!window) {
        std::fprintf(stderr, "zem_bus_peer: cannot register \"%s\"\n", argv[1]);
        return 1;
    }
    return app.exec();
}
