// For test programs that talk over the session bus: one private daemon, one
// application object and one bus for the whole process. Register it once per test
// program:
//   ::testing::AddGlobalTestEnvironment(new zem::testing::BusTestEnvironment);
#pragma once

#include <errno.h>  // program_invocation_name

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/private_session_bus.h"

namespace zem::testing {

class BusTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_daemon = std::make_unique<PrivateSessionBus>();
        ASSERT_TRUE(m_daemon->ok()) << "cannot start a private dbus-daemon";
        static int argc = 1;
        static char* argv[] = {program_invocation_name, nullptr};
        // Qt allows one application object per process, so it lives to the end of it.
        s_app = new QCoreApplication(argc, argv);
        s_bus = std::make_unique<platform::bus::CDBusMessageBus>(QDBusConnection::sessionBus());
    }
    void TearDown() override {
        s_bus.reset();
        m_daemon.reset();
    }
    static platform::bus::CDBusMessageBus& bus() { return *s_bus; }

private:
    std::unique_ptr<PrivateSessionBus> m_daemon;
    static inline QCoreApplication* s_app = nullptr;
    static inline std::unique_ptr<platform::bus::CDBusMessageBus> s_bus;
};

// Lets the event loop run until the condition holds or the time is up, so messages
// to this process are answered meanwhile.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace zem::testing
