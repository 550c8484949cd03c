#include "platform/power/screen_power.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
// The service answers at once; a desktop without it must not hold up the start.
constexpr int kTimeoutMs = 2000;

// The service keeps an inhibition for as long as the caller's bus connection lives,
// so a program that dies releases it without help.
class CDBusScreenSaverInhibitor final : public IScreenSaverInhibitor {
public:
    bool Inhibit(const std::string& application, const std::string& reason, uint32_t& cookie) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return false;
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
        call << QString::fromStdString(application) << QString::fromStdString(reason);
        const QDBusReply<uint> reply = bus.call(call, QDBus::Block, kTimeoutMs);
        if (!reply.isValid()) return false;
        cookie = reply.value();
        return true;
    }

    bool UnInhibit(uint32_t cookie) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return false;
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
        call << static_cast<uint>(cookie);
        const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
        return reply.type() == QDBusMessage::ReplyMessage;
    }
};

}  // namespace

std::unique_ptr<IScreenSaverInhibitor> MakeDBusScreenSaverInhibitor() {
    return std::make_unique<CDBusScreenSaverInhibitor>();
}

}  // namespace platform
