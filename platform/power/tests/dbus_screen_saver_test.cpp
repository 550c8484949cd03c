/*
 * Checks the D-Bus screen saver inhibitor end to end on a private session bus. A fake
 * org.freedesktop.ScreenSaver object, served from a second connection on a worker thread, records
 * each Inhibit cookie until UnInhibit drops it. The test first calls with no service registered,
 * then registers the object and the name. It then runs CScreenPower with only the inhibitor, so
 * switching off must inhibit exactly once and destruction must release it.
 */
#include "platform/power/screen_power.h"

#include "platform/bus/testing/private_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace platform {
namespace {

// A stand-in for the desktop's screen saver service, answering on its own thread.
class FakeScreenSaver : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QStringLiteral("org.freedesktop.ScreenSaver")) return false;
        // Active is called from the test thread while messages are handled here, so the cookie set
        // is guarded by the same mutex.
        std::lock_guard lock(m_mutex);
        const QList<QVariant> args = message.arguments();
        if (message.member() == QStringLiteral("Inhibit") && args.size() == 2) {
            lastApplication = args[0].toString().toStdString();
            m_active.insert(m_next);
            // Cookies count up from 41, one new value per Inhibit; the reply carries the value
            // from before the increment.
            connection.send(message.createReply(QVariant::fromValue(m_next++)));
            return true;
        }
        if (message.member() == QStringLiteral("UnInhibit") && args.size() == 1) {
            // Erasing an unknown cookie leaves the set unchanged and still sends an empty reply.
            m_active.erase(args[0].toUInt());
            connection.send(message.createReply());
            return true;
        }
        // Any other member or argument count is left unhandled.
        return false;
    }
    size_t Active() {
        std::lock_guard lock(m_mutex);
        return m_active.size();
    }
    std::string lastApplication;

private:
    std::mutex m_mutex;
    uint m_next = 41;
    std::set<uint> m_active;
};

TEST(DBusScreenSaver, InhibitsAndReleasesThroughTheSessionBus) {
    zem::testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    int argc = 0;
    QCoreApplication app(argc, nullptr);

    auto inhibitor = MakeDBusScreenSaverInhibitor();
    uint32_t cookie = 0;
    EXPECT_FALSE(inhibitor->Inhibit("Zemtuvo", "test", cookie));  // no service yet

    QThread thread;
    thread.start();
    FakeScreenSaver service;
    service.moveToThread(&thread);
    QDBusConnection serviceBus =
        QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "saver");
    ASSERT_TRUE(serviceBus.isConnected());
    ASSERT_TRUE(serviceBus.registerVirtualObject("/org/freedesktop/ScreenSaver", &service));
    ASSERT_TRUE(serviceBus.registerService("org.freedesktop.ScreenSaver"));

    {
        CScreenPower power(inhibitor.get(), nullptr, "/nonexistent/marker");
        EXPECT_TRUE(power.SaveAndSwitchOff());
        EXPECT_EQ(service.Active(), 1u);
        EXPECT_EQ(service.lastApplication, "Zemtuvo");
    }
    // Leaving the scope destroys power, which must have sent UnInhibit for its cookie.
    EXPECT_EQ(service.Active(), 0u);

    serviceBus.unregisterObject("/org/freedesktop/ScreenSaver");
    QDBusConnection::disconnectFromBus("saver");
    thread.quit();
    thread.wait();
}

}  // namespace
}  // namespace platform
