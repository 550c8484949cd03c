#include "platform/bus/dbus_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/bus/bus_names.h"

namespace platform::bus {

namespace {

bool Given(const char* s) {
    return s != nullptr && *s != '\0';
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QDBusMessage MakeCall(const QString& owner, const QString& path, unsigned msg, std::uintptr_t wParam,
                      std::intptr_t lParam) {
    QDBusMessage call = QDBusMessage::createMethodCall(owner, path, kWindowInterface, kWindowMember);
    call << static_cast<uint>(msg) << static_cast<uint>(wParam) << static_cast<int>(lParam);
    call.setAutoStartService(false);
    return call;
}

}  // namespace

// Takes the window calls of every local identity (all object paths below the root) off
// the bus on its own thread and queues them for the owning thread. Handing them over as
// posted Qt events instead is not enough: a posted event that is already pending when
// the owning thread starts a handler which opens a nested loop is not delivered by that
// nested loop (the loop sees no new wake-up and sleeps), so a modal dialog would leave
// later calls unanswered until it closes.
class CDBusMessageBus::Receiver final : public QDBusVirtualObject {
public:
    explicit Receiver(CWakeQueue<Incoming>& incoming) : m_incoming(incoming) {}

    QString introspect(const QString& path) const override {
        if (path == kWindowRootPath) return {};
        return QStringLiteral(
            "<interface name=\"org.zemtuvo.Window\"><method name=\"Message\">"
            "<arg name=\"msg\" type=\"u\" direction=\"in\"/><arg name=\"wParam\" type=\"u\" "
            "direction=\"in\"/>"
            "<arg name=\"lParam\" type=\"i\" direction=\"in\"/><arg name=\"result\" type=\"x\" "
            "direction=\"out\"/>"
            "</method></interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != kWindowInterface || message.member() != kWindowMember) {
            // Introspection and the other standard interfaces are the bus library's to answer.
            if (message.interface().startsWith(QLatin1String("org.freedesktop.DBus."))) return false;
            if (message.isReplyRequired()) {
                connection.send(message.createErrorReply(QDBusError::UnknownMethod,
                                                         QStringLiteral("a window has no method %1.%2")
                                                             .arg(message.interface(), message.member())));
            }
            return true;
        }
        if (message.signature() != QLatin1String("uui")) {
            if (message.isReplyRequired()) {
                connection.send(message.createErrorReply(QDBusError::InvalidArgs, "expected (uui)"));
            }
            return true;
        }
        const QList<QVariant> args = message.arguments();
        m_incoming.Push(
            Incoming{message.path(), args.at(0).toUInt(), args.at(1).toUInt(), args.at(2).toInt(), message});
        return true;
    }

private:
    CWakeQueue<Incoming>& m_incoming;
};

CDBusMessageBus::CDBusMessageBus(QDBusConnection connection, int sendTimeoutMs)
    : m_connection(std::move(connection)), m_sendTimeoutMs(sendTimeoutMs) {
    if (!m_connection.isConnected()) return;
    if (!m_incoming.ok()) {
        std::fprintf(stderr, "Cannot create the message bus's wake-up descriptor.\n");
        return;
    }
    m_wake = std::make_unique<QSocketNotifier>(m_incoming.fd(), QSocketNotifier::Read);
    QObject::connect(m_wake.get(), &QSocketNotifier::activated, m_wake.get(), [this] { DispatchNext(); });

    // Registered before the move: the bus library gives the object a helper child, which
    // must be created in the object's current thread and then moves along with it (as do
    // calls that arrive in between).
    auto receiver = std::make_unique<Receiver>(m_incoming);
    if (!m_connection.registerVirtualObject(kWindowRootPath, receiver.get(), QDBusConnection::SubPath)) {
        std::fprintf(stderr, "Cannot receive messages: the window objects are taken on this connection.\n");
        return;
    }
    m_receiverThread = std::make_unique<QThread>();
    m_receiverThread->setObjectName(QStringLiteral("bus receiver"));
    receiver->moveToThread(m_receiverThread.get());
    m_receiver = std::move(receiver);
    m_receiverThread->start();
}

CDBusMessageBus::~CDBusMessageBus() {
    if (m_receiver) {
        m_connection.unregisterObject(kWindowRootPath);
        m_receiverThread->quit();
        m_receiverThread->wait();
        m_receiver.reset();  // its thread has ended, so no event can reach it any more
    }
    m_wake.reset();
    // Calls taken off the bus but not handled: their senders get an error now instead
    // of waiting for their time-out.
    while (std::optional<Incoming> incoming = m_incoming.TryPop()) Answer(*incoming, false, 0);
}

bool CDBusMessageBus::IsConnected() const {
    return m_connection.isConnected() && m_receiver != nullptr;
}

void CDBusMessageBus::DispatchNext() {
    // One message per wake-up: the descriptor stays readable while more are queued, so
    // the next loop pass (nested or not) takes the next one, between other events.
    std::optional<Incoming> incoming = m_incoming.TryPop();
    if (!incoming) return;
    std::intptr_t result = 0;
    const char* refused = nullptr;
    const bool found =
        DispatchLocal(incoming->path, incoming->msg, incoming->wParam, incoming->lParam, result, &refused);
    Answer(*incoming, found, result, refused);
}

void CDBusMessageBus::Answer(const Incoming& incoming, bool found, std::intptr_t result,
                             const char* refused) {
    if (incoming.call.type() != QDBusMessage::MethodCallMessage || !incoming.call.isReplyRequired()) return;
    // Sending is thread-safe and does not wait.
    if (found && refused != nullptr) {
        const bool isW = std::string_view(refused) == "wParam";
        const QString value = isW ? QString::number(static_cast<qulonglong>(incoming.wParam))
                                  : QString::number(static_cast<qlonglong>(incoming.lParam));
        m_connection.send(incoming.call.createErrorReply(QDBusError::InvalidArgs,
                                                         QStringLiteral("%1 %2 is not accepted by message %3")
                                                             .arg(QLatin1String(refused), value)
                                                             .arg(incoming.msg)));
    } else if (found) {
        m_connection.send(incoming.call.createReply(QVariant::fromValue<qlonglong>(result)));
    } else {
        m_connection.send(incoming.call.createErrorReply(QDBusError::UnknownObject, "no such window"));
    }
}

bool CDBusMessageBus::Claim(const Identity& identity, const std::shared_ptr<LocalWindow>& window) {
    auto& windows = m_local[identity.path];
    if (windows.empty()) {
        // Queue behind an existing owner: the first window keeps the name, a later one
        // takes over when it goes.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            m_connection.interface()->registerService(identity.busName,
                                                      QDBusConnectionInterface::QueueService,
                                                      QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceNotRegistered) {
            m_local.erase(identity.path);
            return false;
        }
    }
    windows.push_back(window);
    return true;
}

void CDBusMessageBus::Release(const Identity& identity, const std::shared_ptr<LocalWindow>& window) {
    auto it = m_local.find(identity.path);
    if (it == m_local.end()) return;
    std::erase(it->second, window);
    if (it->second.empty()) {
        m_local.erase(it);
        if (m_connection.isConnected()) m_connection.interface()->unregisterService(identity.busName);
    }
}

Registration CDBusMessageBus::RegisterWindow(WindowDesc desc) {
    if (!IsConnected() || !desc.handler) return {};
    std::vector<Identity> identities;
    for (const auto& [kind, text] :
         {std::pair{IdentityKind::Class, &desc.className}, std::pair{IdentityKind::Title, &desc.title}}) {
        if (text->empty()) continue;
        const std::string name = IdentityBusName(kind, *text);
        if (name.empty()) return {};
        identities.push_back(Identity{Q(name), Q(IdentityObjectPath(kind, *text))});
    }
    if (identities.empty()) return {};

    auto window =
        std::make_shared<LocalWindow>(LocalWindow{std::move(desc.handler), std::move(desc.accepted)});
    for (std::size_t i = 0; i < identities.size(); ++i) {
        if (!Claim(identities[i], window)) {
            for (std::size_t j = 0; j < i; ++j) Release(identities[j], window);
            return {};
        }
    }
    return Registration([this, identities, window] {
        for (const Identity& identity : identities) Release(identity, window);
    });
}

QString CDBusMessageBus::OwnerOf(const QString& busName) const {
    const QDBusReply<QString> reply = m_connection.interface()->serviceOwner(busName);
    return reply.isValid() ? reply.value() : QString();
}

WindowHandle CDBusMessageBus::FindWindowA(const char* className, const char* title) {
    if (!m_connection.isConnected() || (!Given(className) && !Given(title))) return kNoWindow;
    QString owner;
    QString path;
    for (const auto& [kind, text] :
         {std::pair{IdentityKind::Class, className}, std::pair{IdentityKind::Title, title}}) {
        if (!Given(text)) continue;
        const std::string name = IdentityBusName(kind, text);
        if (name.empty()) return kNoWindow;
        const QString found = OwnerOf(Q(name));
        if (found.isEmpty() || (!owner.isEmpty() && found != owner)) return kNoWindow;
        if (owner.isEmpty()) {
            owner = found;
            path = Q(IdentityObjectPath(kind, text));
        }
    }
    auto it = std::find_if(m_targets.begin(), m_targets.end(),
                           [&](const Target& t) { return t.owner == owner && t.path == path; });
    if (it == m_targets.end()) it = m_targets.insert(m_targets.end(), Target{owner, path});
    return static_cast<WindowHandle>(it - m_targets.begin()) + 1;
}

const CDBusMessageBus::Target* CDBusMessageBus::TargetOf(WindowHandle window) const {
    if (window == kNoWindow || window > m_targets.size()) return nullptr;
    return &m_targets[window - 1];
}

bool CDBusMessageBus::DispatchLocal(const QString& path, unsigned msg, std::uintptr_t wParam,
                                    std::intptr_t lParam, std::intptr_t& result, const char** refused) {
    result = 0;
    auto it = m_local.find(path);
    if (it == m_local.end() || it->second.empty()) return false;
    // Keep the window alive through the call: its handler may unregister it.
    const std::shared_ptr<LocalWindow> window = it->second.front();
    const char* refusedParameter = RefusedParameter(window->accepted, msg, wParam, lParam);
    if (refusedParameter == nullptr) result = window->handler(msg, wParam, lParam);
    if (refused != nullptr) *refused = refusedParameter;
    return true;
}

std::intptr_t CDBusMessageBus::SendMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                                            std::intptr_t lParam) {
    const Target* found = TargetOf(window);
    if (found == nullptr || !ParamsFit(wParam, lParam) || !IsConnected()) return 0;
    const Target target = *found;  // handlers run while we wait may add targets
    std::intptr_t result = 0;
    if (target.owner == m_connection.baseService()) {
        DispatchLocal(target.path, msg, wParam, lParam, result);
        return result;
    }
    QDBusPendingCall pending =
        m_connection.asyncCall(MakeCall(target.owner, target.path, msg, wParam, lParam), m_sendTimeoutMs);
    if (!pending.isFinished()) {
        // Wait in a local event loop so calls made to this process meanwhile are answered.
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!watcher.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("x")) return 0;
    return static_cast<std::intptr_t>(reply.arguments().at(0).toLongLong());
}

bool CDBusMessageBus::PostMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    const Target* target = TargetOf(window);
    if (target == nullptr || !ParamsFit(wParam, lParam) || !IsConnected()) return false;
    if (target->owner == m_connection.baseService()) {
        if (m_local.find(target->path) == m_local.end()) return false;
        // Behind the messages already queued, as a post from another process would be.
        m_incoming.Push(Incoming{target->path, msg, wParam, lParam, QDBusMessage()});
        return true;
    }
    // A plain send of a method call asks for no reply.
    return m_connection.send(MakeCall(target->owner, target->path, msg, wParam, lParam));
}

ScopedSessionBus::ScopedSessionBus() {
    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!connection.isConnected()) {
        std::fprintf(stderr,
                     "No D-Bus session bus (%s): the other programs of the suite cannot be reached.\n",
                     qPrintable(connection.lastError().message()));
        return;
    }
    m_bus = std::make_unique<CDBusMessageBus>(connection);
    InstallBus(m_bus.get());
}

ScopedSessionBus::~ScopedSessionBus() {
    if (m_bus) InstallBus(nullptr);
}

}  // namespace platform::bus
