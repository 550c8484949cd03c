/*
 * Checks, inside one QCoreApplication, each of the three termination signals raised from the event
 * loop. The signal must reach the handler exactly once on the loop, and a second instance must be
 * refused. The first signal must put back the default action for all three signals, and they must
 * stay default after the owner is destroyed.
 */
#include "platform/signals/termination_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <csignal>

namespace platform {
namespace {

// Passing a null new action only reads the current disposition.
sighandler_t CurrentHandler(int signal) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(TerminationSignals, EachSignalReachesTheUiThreadOnceAndTheNextOneIsFatalAgain) {
    int argc = 1;
    char name[] = "signals_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::vector<int> seen;
        {
            CTerminationSignals termination([&](int s) {
                seen.push_back(s);
                QCoreApplication::quit();
            });
            ASSERT_TRUE(termination.ok());
            EXPECT_FALSE(CTerminationSignals([](int) {}).ok()) << "one per process";
            QTimer::singleShot(0, [signal] { raise(signal); });
            // Exits with 1 after five seconds if the signal never arrives, so exec's result shows
            // a timeout.
            QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
            EXPECT_EQ(app.exec(), 0);
            EXPECT_EQ(seen, std::vector<int>{signal});
            for (const int other : {SIGTERM, SIGINT, SIGHUP}) EXPECT_EQ(CurrentHandler(other), SIG_DFL);
        }
        EXPECT_EQ(CurrentHandler(signal), SIG_DFL) << "restored when the owner goes";
    }
}

}  // namespace
}  // namespace platform
