// The message bus over the desktop's D-Bus session bus. Each window identity owns a
// well-known name (the first owner keeps it; later ones queue behind it and take over
// when it goes, also when its process is killed). A send is a method call whose reply
// carries the handler's result; while it waits, the sender's event loop keeps handling
// messages sent to it (so two programs sending to each other do not deadlock). A post
// is the same call without a reply. Handlers run on the thread that owns the bus (the
// program's UI thread), also while that thread sits in a nested event loop (a modal
// dialog, or a send of its own): calls are taken off the bus by a receiver thread and
// queued behind a descriptor that every event loop polls. Messages from one sender are
// handled in the order they were sent. Use the bus from the owning thread only.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <map>
#include <memory>

#include "platform/bus/message_bus.h"
#include "platform/bus/wake_queue.h"

class QSocketNotifier;
class QThread;

namespace platform::bus {

// Create it on the owning thread once the application object exists.
class CDBusMessageBus final : public IMessageBus {
public:
    explicit CDBusMessageBus(QDBusConnection connection, int sendTimeoutMs = 60000);
    ~CDBusMessageBus() override;
    CDBusMessageBus(const CDBusMessageBus&) = delete;
    CDBusMessageBus& operator=(const CDBusMessageBus&) = delete;

    // True when the bus is reachable and this process can receive messages.
    bool IsConnected() const;

    Registration RegisterWindow(WindowDesc desc) override;
    WindowHandle FindWindowA(const char* className, const char* title) override;
    std::intptr_t SendMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    bool PostMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                      std::intptr_t lParam) override;

    // Runs the first local window registered under the object path, unless there is
    // none (false) or it refuses the parameters (true, result 0, *refused naming the
    // refused parameter).
    bool DispatchLocal(const QString& path, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam,
                       std::intptr_t& result, const char** refused = nullptr);

private:
    struct LocalWindow {
        Handler handler;
        std::vector<ParamRange> accepted;
    };
    struct Identity {
        QString busName;
        QString path;
    };
    struct Target {
        QString owner;  // unique connection name of the owning process
        QString path;
    };
    // A message waiting for the owning thread; call is the method call to answer, or
    // empty for a post within this process.
    struct Incoming {
        QString path;
        unsigned msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        QDBusMessage call;
    };
    class Receiver;

    bool Claim(const Identity& identity, const std::shared_ptr<LocalWindow>& window);
    void Release(const Identity& identity, const std::shared_ptr<LocalWindow>& window);
    QString OwnerOf(const QString& busName) const;
    const Target* TargetOf(WindowHandle window) const;
    // Handles the oldest queued message and answers its sender.
    void DispatchNext();
    // refused: the parameter the window refused, answered as an invalid-arguments error.
    void Answer(const Incoming& incoming, bool found, std::intptr_t result, const char* refused = nullptr);

    QDBusConnection m_connection;
    int m_sendTimeoutMs;
    CWakeQueue<Incoming> m_incoming;
    std::unique_ptr<QSocketNotifier> m_wake;  // on m_incoming, in the owning thread
    std::unique_ptr<QThread> m_receiverThread;
    std::unique_ptr<Receiver> m_receiver;                                  // lives in m_receiverThread
    std::map<QString, std::vector<std::shared_ptr<LocalWindow>>> m_local;  // by object path
    std::vector<Target> m_targets;                                         // handle = index + 1
};

// Connects to the session bus and installs it as Bus() for the life of the object.
// ok() is false (with a message on stderr) when there is no session bus.
class ScopedSessionBus {
public:
    ScopedSessionBus();
    ~ScopedSessionBus();
    ScopedSessionBus(const ScopedSessionBus&) = delete;
    ScopedSessionBus& operator=(const ScopedSessionBus&) = delete;

    bool ok() const { return m_bus != nullptr; }
    CDBusMessageBus* get() const { return m_bus.get(); }

private:
    std::unique_ptr<CDBusMessageBus> m_bus;
};

}  // namespace platform::bus
