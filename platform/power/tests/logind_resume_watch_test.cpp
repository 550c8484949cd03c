/*
 * Sends PrepareForSleep signals by hand and counts the callbacks, pumping the Qt event loop so the
 * watch's connection can deliver them.
 */
#include "platform/power/resume_watch.h"

#include "platform/bus/testing/private_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

// A private bus stands in for the system bus; a second connection plays the login
// manager and announces sleep and wake-up.
TEST(LogindResumeWatch, CallsBackOnWakeUpOnly) {
    zem::testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    // This must be set before MakeLogindResumeWatch runs, so the watch's system-bus connection
    // reaches the private bus.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str(), 1);
    int argc = 0;
    QCoreApplication app(argc, nullptr);

    QDBusConnection manager = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "login1");
    ASSERT_TRUE(manager.isConnected());
    ASSERT_TRUE(manager.registerService("org.freedesktop.login1"));

    int resumes = 0;
    auto watch = MakeLogindResumeWatch();
    watch->OnResume([&] { ++resumes; });
    const auto announce = [&](bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                                         "PrepareForSleep");
        signal << sleeping;
        ASSERT_TRUE(manager.send(signal));
    };
    // Pumps for the whole period rather than until a callback, to give a wrongly delivered one
    // time to arrive.
    const auto pumpFor = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };

    announce(true);
    pumpFor(300);
    EXPECT_EQ(resumes, 0) << "going to sleep is not a wake-up";
    announce(false);
    QElapsedTimer t;
    t.start();
    while (resumes == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(resumes, 1);

    watch.reset();  // no call after the watch is gone
    announce(false);
    pumpFor(300);
    // The third signal is sent and pumped for 300 ms, yet the count stays at one.
    EXPECT_EQ(resumes, 1);
    QDBusConnection::disconnectFromBus("login1");
}

}  // namespace
}  // namespace platform
