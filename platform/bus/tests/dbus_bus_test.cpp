// The session-bus implementation across real processes, on a private bus daemon.
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/bus_names.h"
#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/bus_test_environment.h"
#include "platform/bus/testing/child_process.h"
#include "platform/bus/tests/bus_peer_protocol.h"

namespace platform::bus {
namespace {

using namespace std::chrono_literals;
using zem::testing::BusTestEnvironment;
using zem::testing::ChildProcess;
using zem::testing::WaitFor;

// Registered during static initialisation, so gtest runs its SetUp once, before any test, and
// every test shares the same daemon and bus.
[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new BusTestEnvironment);

class DBusBusTest : public ::testing::Test {
protected:
    // Every test uses this one shared bus; windows that a test registers are released by their
    // Registration destructors when the test ends.
    CDBusMessageBus& bus = BusTestEnvironment::bus();

    std::unique_ptr<ChildProcess> StartPeer(const std::string& title) {
        // The peer binary is looked up in ZEM_BIN_DIR, or in the current directory when that is
        // unset.
        const char* dir = std::getenv("ZEM_BIN_DIR");
        auto peerProcess = std::make_unique<ChildProcess>(
            std::vector<std::string>{std::string(dir ? dir : ".") + "/zem_bus_peer", title});
        // A failed start is only recorded; the caller's WaitForWindow then times out and its
        // ASSERT stops the test.
        EXPECT_TRUE(peerProcess->Started());
        return peerProcess;
    }

    WindowHandle WaitForWindow(const char* title) {
        WindowHandle handle = kNoWindow;
        // Keeps the event loop running for up to 10 seconds while the peer claims its name;
        // returns kNoWindow on timeout.
        WaitFor([&] { return (handle = bus.FindWindowA(nullptr, title)) != kNoWindow; });
        return handle;
    }
};

TEST_F(DBusBusTest, SendReturnsTheHandlersResultFromItsMainThread) {
    auto p = StartPeer("peer send");
    const WindowHandle peerWindow = WaitForWindow("peer send");
    ASSERT_NE(peerWindow, kNoWindow);
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kEcho, 40, 2), 42);
    // 0 plus -7 shows that a negative lParam crosses the bus intact.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kEcho, 0, -7), -7);
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kOnMainThread, 0, 0), 1);
    // The pid proves the reply came from the child this test started.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kPid, 0, 0), p->pid());
}

TEST_F(DBusBusTest, OutOfRangeMessagesAreRefusedAndTheReceiverKeepsWorking) {
    auto p = StartPeer("peer range");
    const WindowHandle peerWindow = WaitForWindow("peer range");
    ASSERT_NE(peerWindow, kNoWindow);
    // wParam 101 lies outside the peer's kEcho range 0..100, so the send is refused and gives 0.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kEcho, 101, 5), 0);
    // A wParam of 2^32 does not fit in 32 bits, so the send gives 0.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kEcho, std::uintptr_t{1} << 32, 0), 0);

    // A malformed call from any bus client gets an error, not a crash.
    QDBusMessage bad = QDBusMessage::createMethodCall(
        QString::fromStdString(IdentityBusName(IdentityKind::Title, "peer range")),
        QString::fromStdString(IdentityObjectPath(IdentityKind::Title, "peer range")), kWindowInterface,
        kWindowMember);
    // A string where the numeric parameters are expected makes the call malformed.
    bad << QString("not a number");
    EXPECT_EQ(QDBusConnection::sessionBus().call(bad).type(), QDBusMessage::ErrorMessage);

    // Any bus client learns which parameter was refused, and that a method does not exist.
    QDBusMessage outOfRange =
        QDBusMessage::createMethodCall(bad.service(), bad.path(), kWindowInterface, kWindowMember);
    // Three arguments, as message, wParam and lParam; wParam 101 is outside the range.
    outOfRange << uint(peer::kEcho) << uint(101) << int(5);
    const QDBusMessage refused = QDBusConnection::sessionBus().call(outOfRange);
    EXPECT_EQ(refused.errorName().toStdString(), "org.freedesktop.DBus.Error.InvalidArgs");
    // The error text names the refused parameter together with its value.
    EXPECT_TRUE(refused.errorMessage().contains("wParam 101")) << refused.errorMessage().toStdString();
    // An unknown member on the window interface and any member on a foreign interface both give
    // UnknownMethod.
    for (const QString& iface : {QString(kWindowInterface), QStringLiteral("org.example.Other")}) {
        const QDBusMessage unknown = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(bad.service(), bad.path(), iface, "Close"));
        EXPECT_EQ(unknown.errorName().toStdString(), "org.freedesktop.DBus.Error.UnknownMethod")
            << iface.toStdString();
    }
    const QDBusMessage described = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        bad.service(), bad.path(), "org.freedesktop.DBus.Introspectable", "Introspect"));
    // Introspection of the window's object path lists the member that sends use.
    EXPECT_TRUE(described.arguments().value(0).toString().contains(kWindowMember));

    // After all the errors, the peer still answers, 100 + 5.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kEcho, 100, 5), 105);
    EXPECT_TRUE(p->Running());
}

TEST_F(DBusBusTest, PostDoesNotWaitAndKeepsItsOrder) {
    auto p = StartPeer("peer post");
    const WindowHandle peerWindow = WaitForWindow("peer post");
    ASSERT_NE(peerWindow, kNoWindow);

    const auto start = std::chrono::steady_clock::now();
    // The post returns long before the peer's 600 ms sleep ends.
    EXPECT_TRUE(bus.PostMessageA(peerWindow, peer::kSleep, 600, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bus.PostMessageA(peerWindow, peer::kTally, 0, 0));

    // The send is answered after the posts before it.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kReadTally, 0, 0), 3);
    // The lower bound of 550 ms leaves slack below the 600 ms sleep, which the send had to
    // outlast.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 550ms);
}

TEST_F(DBusBusTest, MutualSendsComplete) {
    int calls = 0;
    // A window in this process with an empty class and no ranges, so every message reaches it.
    Registration caller =
        bus.RegisterWindow(WindowDesc{"",
                                      peer::kCallerTitle,
                                      [&](unsigned msg, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
                                          ++calls;
                                          return msg == peer::kEcho ? static_cast<std::intptr_t>(w) * 10 : 0;
                                      },
                                      {}});
    ASSERT_TRUE(caller);
    auto p = StartPeer("peer mutual");
    const WindowHandle peerWindow = WaitForWindow("peer mutual");
    ASSERT_NE(peerWindow, kNoWindow);

    // The peer sends back to us while we wait for its answer.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kCallBack, 7, 0), 1070);
    // The callback reached the local handler exactly once.
    EXPECT_EQ(calls, 1);
}

// The peer's handler runs a nested loop standing in for a modal dialog; a send that
// arrives meanwhile is answered from inside it, also when it was already queued when
// the nested loop started.
TEST_F(DBusBusTest, ReceiverInAModalLoopStillAnswers) {
    auto p = StartPeer("peer modal");
    const WindowHandle peerWindow = WaitForWindow("peer modal");
    ASSERT_NE(peerWindow, kNoWindow);
    const auto start = std::chrono::steady_clock::now();
    // The post opens a 3 s nested loop in the peer; the send that follows arrives while that loop
    // runs.
    EXPECT_TRUE(bus.PostMessageA(peerWindow, peer::kModal, 3000, 0));
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kEcho, 2, 3), 5);
    // 2500 ms is below the 3000 ms loop, so the answer must have come from inside it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << "answered from inside the modal loop";
}

// The sender is itself still waiting for the send that opened the peer's modal loop, and
// sends again from a timer of its own: the peer answers the second send from inside the
// loop, and the first send returns when the loop ends.
TEST_F(DBusBusTest, ReceiverInAModalLoopAnswersTheWaitingSendersNextSend) {
    auto p = StartPeer("peer modal send");
    const WindowHandle peerWindow = WaitForWindow("peer modal send");
    ASSERT_NE(peerWindow, kNoWindow);
    const auto start = std::chrono::steady_clock::now();
    std::intptr_t second = -1;
    std::chrono::steady_clock::duration secondAnsweredAfter{};
    // This timer fires while the first send is still waiting, which shows that the sender's wait
    // keeps running its own timers.
    QTimer::singleShot(200, [&] {
        second = bus.SendMessageA(peerWindow, peer::kEcho, 4, 5);
        secondAnsweredAfter = std::chrono::steady_clock::now() - start;
    });
    // Returns 1 only after the peer's 2000 ms loop ends.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kModal, 2000, 0), 1);
    EXPECT_EQ(second, 9);
    // 1500 ms is well before the loop ends at about 2000 ms.
    EXPECT_LT(secondAnsweredAfter, 1500ms) << "the second send waited for the modal loop to end";
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1900ms);
    // Once the loop is over, the peer answers sends as usual.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kEcho, 1, 1), 2);
}

// Within one process: messages posted before a handler opens a nested loop reach their
// handlers inside that loop, in the order they were posted.
TEST_F(DBusBusTest, LocalPostsQueuedBeforeAModalLoopAreHandledInsideIt) {
    std::vector<unsigned> handled;
    std::vector<int> depthAtHandling;
    int depth = 0;
    QEventLoop* modal = nullptr;
    // A window in this process; its posts go through the same queue as calls from other processes.
    Registration window =
        bus.RegisterWindow(WindowDesc{"",
                                      "local modal",
                                      [&](unsigned msg, std::uintptr_t, std::intptr_t) -> std::intptr_t {
                                          handled.push_back(msg);
                                          depthAtHandling.push_back(depth);
                                          // Message 1 opens a nested loop with a 3 s fallback
                                          // timer; message 3 ends that loop early.
                                          if (msg == 1) {
                                              QEventLoop dialog;
                                              modal = &dialog;
                                              QTimer::singleShot(3000, &dialog, &QEventLoop::quit);
                                              ++depth;
                                              dialog.exec();
                                              --depth;
                                              modal = nullptr;
                                          } else if (msg == 3 && modal != nullptr) {
                                              modal->quit();
                                          }
                                          return 0;
                                      },
                                      {}});
    ASSERT_TRUE(window);
    const WindowHandle handle = bus.FindWindowA(nullptr, "local modal");
    ASSERT_NE(handle, kNoWindow);

    const auto start = std::chrono::steady_clock::now();
    // All three posts are queued before any of them is handled, because posting never runs the
    // handler at once.
    for (unsigned msg : {1u, 2u, 3u}) EXPECT_TRUE(bus.PostMessageA(handle, msg, 0, 0));
    ASSERT_TRUE(WaitFor([&] { return handled.size() == 3 && depth == 0; }));
    EXPECT_EQ(handled, (std::vector<unsigned>{1, 2, 3}));
    // Depth 1 for messages 2 and 3 shows that both ran inside the nested loop opened by message 1.
    EXPECT_EQ(depthAtHandling, (std::vector<int>{0, 1, 1}));
    // Staying under 2 s, against the 3 s fallback timer, shows that message 3, not the timer,
    // ended the loop.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "posts waited for the nested loop to end";
}

TEST_F(DBusBusTest, MissingOrEndedReceiverIsANoOp) {
    EXPECT_EQ(bus.FindWindowA(nullptr, "nobody here"), kNoWindow);
    EXPECT_EQ(bus.FindWindowA("NOCLASS", nullptr), kNoWindow);
    EXPECT_EQ(bus.SendMessageA(kNoWindow, 1026, 1, 0), 0);
    EXPECT_FALSE(bus.PostMessageA(kNoWindow, 1026, 1, 0));
    // A handle that was never issued behaves like kNoWindow.
    EXPECT_EQ(bus.SendMessageA(999999, 1026, 1, 0), 0);

    auto p = StartPeer("peer ends");
    const WindowHandle peerWindow = WaitForWindow("peer ends");
    ASSERT_NE(peerWindow, kNoWindow);
    // The reply arrives because the peer defers its quit until after answering.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kQuit, 0, 0), 1);
    ASSERT_TRUE(p->WaitExit(5s));
    // 0 is the peer's app.exec result after a normal quit.
    EXPECT_EQ(p->ExitCode(), 0);

    const auto start = std::chrono::steady_clock::now();
    // The handle still names the departed owner; the send must fail at once rather than wait out
    // the send timeout.
    EXPECT_EQ(bus.SendMessageA(peerWindow, peer::kEcho, 1, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "no waiting for a receiver that is gone";
    EXPECT_EQ(bus.FindWindowA(nullptr, "peer ends"), kNoWindow);
}

TEST_F(DBusBusTest, FirstOwnerKeepsTheIdentityAndAKilledOwnerFreesIt) {
    auto first = StartPeer("peer shared");
    ASSERT_NE(WaitForWindow("peer shared"), kNoWindow);
    // The second peer asks for the same name and queues behind the first.
    auto second = StartPeer("peer shared");
    // Give the second peer time to queue behind the first.
    QDBusConnectionInterface* daemon = QDBusConnection::sessionBus().interface();
    const QString name = QString::fromStdString(IdentityBusName(IdentityKind::Title, "peer shared"));
    // The daemon lists the current owner plus the queued one, so 2 means the second peer is
    // waiting.
    ASSERT_TRUE(WaitFor([&] {
        const QDBusMessage m = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "ListQueuedOwners")
            << name);
        return m.type() == QDBusMessage::ReplyMessage && m.arguments().at(0).toStringList().size() == 2;
    }));
    // The first owner keeps the name while the second waits.
    EXPECT_EQ(bus.SendMessageA(bus.FindWindowA(nullptr, "peer shared"), peer::kPid, 0, 0), first->pid());

    // SIGKILL gives the peer no chance to release the name; the daemon hands it on when the
    // connection drops.
    first->Kill();
    // The window is looked up again on each try, because a handle names the owner it was found
    // under, and the old owner is dead.
    EXPECT_TRUE(WaitFor([&] {
        return bus.SendMessageA(bus.FindWindowA(nullptr, "peer shared"), peer::kPid, 0, 0) == second->pid();
    }));

    second->Kill();
    // Waits until no one owns the name, so the local registration below becomes its first owner.
    EXPECT_TRUE(WaitFor([&] { return !daemon->isServiceRegistered(name).value(); }));
    Registration mine =
        bus.RegisterWindow(WindowDesc{"", "peer shared", [](auto...) { return std::intptr_t{9}; }, {}});
    ASSERT_TRUE(mine);
    // The lookup now resolves to this process, and the local handler answers 9.
    EXPECT_EQ(bus.SendMessageA(bus.FindWindowA(nullptr, "peer shared"), 1, 0, 0), 9);
}

TEST_F(DBusBusTest, LocalWindowsAnswerSendsAndPostsFromTheEventLoop) {
    std::vector<unsigned> got;
    Registration window =
        bus.RegisterWindow(WindowDesc{"LOCALCLASS",
                                      "local window",
                                      [&](unsigned msg, std::uintptr_t, std::intptr_t) -> std::intptr_t {
                                          got.push_back(msg);
                                          return 3;
                                      },
                                      {ParamRange{1, 0, 10, 0, 0}}});
    ASSERT_TRUE(window);
    const WindowHandle byClass = bus.FindWindowA("LOCALCLASS", nullptr);
    ASSERT_NE(byClass, kNoWindow);
    EXPECT_EQ(bus.FindWindowA("LOCALCLASS", "local window"), byClass);
    EXPECT_EQ(bus.FindWindowA("LOCALCLASS", "other title"), kNoWindow);

    // A send to a window in this process is answered while the send waits, with the handler's 3.
    EXPECT_EQ(bus.SendMessageA(byClass, 1, 10, 0), 3);
    // wParam 11 is outside 0..10, so the message is refused and the handler is not called.
    EXPECT_EQ(bus.SendMessageA(byClass, 1, 11, 0), 0);
    EXPECT_TRUE(bus.PostMessageA(byClass, 2, 0, 0));
    // The post has not been delivered yet; only the send has reached the handler.
    EXPECT_EQ(got, (std::vector<unsigned>{1}));
    // The post is delivered once the event loop runs.
    EXPECT_TRUE(WaitFor([&] { return got.size() == 2; }));

    // Reset releases the identity at once, so both the lookup and the old handle fail afterwards.
    window.Reset();
    EXPECT_EQ(bus.FindWindowA("LOCALCLASS", nullptr), kNoWindow);
    EXPECT_EQ(bus.SendMessageA(byClass, 1, 1, 0), 0);
}

}  // namespace
}  // namespace platform::bus
