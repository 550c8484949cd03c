#include "common/messaging/messaging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bus/in_process_bus.h"

namespace zem::messaging {
namespace {

using platform::bus::CInProcessBus;
using platform::bus::Registration;
using platform::bus::WindowDesc;

struct Fixture : ::testing::Test {
    CInProcessBus bus;
    std::vector<std::uintptr_t> got;
    std::vector<std::string> started;
    // The starter hands this back as its run code: the tests expect the default 33 to give
    // Outcome::Started and 2 to give Outcome::StartFailed.
    unsigned runCode = 33;

    Starter starter() {
        return [this](std::string_view line) {
            started.emplace_back(line);
            return runCode;
        };
    }
    // Null class names or titles in the id are registered as empty strings; the procedure returns
    // 1 so that a Send's result can be checked against it.
    Registration Open(const ids::WindowId& id) {
        return bus.RegisterWindow(WindowDesc{id.className ? id.className : "",
                                             id.title ? id.title : "",
                                             [this](unsigned, std::uintptr_t w, std::intptr_t) {
                                                 got.push_back(w);
                                                 return std::intptr_t{1};
                                             },
                                             {}});
    }
};

TEST_F(Fixture, DeliversToARunningReceiverWithoutStartingIt) {
    Registration tv = Open(ids::kTvProgram);
    // The receiver is registered, so the Send goes straight to its procedure: result carries the
    // procedure's 1 and got already holds the argument 1, while the starter is never called.
    const Delivery sent =
        NotifyOrStart(bus, ids::kTvProgram, How::Send, ids::kMsgScheduleEntry, 1, 0, "Zemtuvo /R", starter());
    EXPECT_EQ(sent.outcome, Outcome::Delivered);
    EXPECT_EQ(sent.result, 1);
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{1}));

    const Delivery posted = Notify(bus, ids::kTvProgram, How::Post, ids::kMsgCommand, ids::cmd::kChannel, 0);
    EXPECT_EQ(posted.outcome, Outcome::Delivered);
    EXPECT_EQ(got.size(), 1u) << "a post waits for the receiver's loop";
    // Only pumping dispatches the queued post, after which got holds both arguments in the order
    // they were sent.
    bus.PumpMessages();
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{1, ids::cmd::kChannel}));
    EXPECT_TRUE(started.empty());
}

TEST_F(Fixture, AbsentReceiverIsANoOpOrStartedByCommandLine) {
    EXPECT_FALSE(IsRunning(bus, ids::kSoundRecorder));
    EXPECT_EQ(Notify(bus, ids::kSoundRecorder, How::Send, ids::kMsgRecorderStop, 0, 0).outcome,
              Outcome::NotRunning);
    EXPECT_EQ(Notify(bus, ids::kAlbum, How::Post, ids::kMsgSkinChanged, 0, 0).outcome, Outcome::NotRunning);
    EXPECT_TRUE(started.empty());

    // No window is registered for kTvProgram in this test, so the starter runs with the given
    // command line instead of delivering.
    const Delivery run = NotifyOrStart(bus, ids::kTvProgram, How::Send, ids::kMsgScheduleEntry, 1, 0,
                                       "Zemtuvo /FM /R", starter());
    EXPECT_EQ(run.outcome, Outcome::Started);
    EXPECT_EQ(started, (std::vector<std::string>{"Zemtuvo /FM /R"}));

    runCode = 2;
    // With the starter now returning 2 the start counts as failed, and that code comes back in
    // failed.runCode.
    const Delivery failed = NotifyOrStart(bus, ids::kCdPlayer, How::Post, ids::kMsgCommand, ids::cmd::kCdPlay,
                                          0, "Discara", starter());
    EXPECT_EQ(failed.outcome, Outcome::StartFailed);
    EXPECT_EQ(failed.runCode, 2u);
    bus.PumpMessages();
    EXPECT_TRUE(got.empty()) << "nothing is queued for a program that was not running";
}

TEST_F(Fixture, SoundRecorderIsFoundByClassWhateverItsTitle) {
    // Registered under the class "AUDORA" with a file-specific title; IsRunning and Notify still
    // find it, so kSoundRecorder is matched by class and not by title.
    Registration recorder = bus.RegisterWindow(WindowDesc{"AUDORA",
                                                          "take1.wav - Audora",
                                                          [this](unsigned, std::uintptr_t w, std::intptr_t) {
                                                              got.push_back(w);
                                                              return std::intptr_t{0};
                                                          },
                                                          {}});
    EXPECT_TRUE(IsRunning(bus, ids::kSoundRecorder));
    EXPECT_EQ(Notify(bus, ids::kSoundRecorder, How::Send, ids::kMsgRecorderRecord, 60, 0).outcome,
              Outcome::Delivered);
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{60}));
}

}  // namespace
}  // namespace zem::messaging
