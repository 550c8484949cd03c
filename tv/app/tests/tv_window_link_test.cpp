/*
 * Checks CTvWindowLink on an in-process message bus. Once registered, the link can be found under
 * the TV program's title and answers its messages. Accepted commands return 1. Parameters outside
 * the accepted ranges return 0 and change nothing. WM_CLOSE reaches the window. The second test
 * attaches a key handler over a fake key host and compares the list of actions the host recorded.
 */
#include "tv/app/tv_window_link.h"

#include <gtest/gtest.h>

#include "common/ids/ids.h"
#include "platform/bus/in_process_bus.h"
#include "tv/ui/keys/testing/fake_key_host.h"

namespace zem::tv {
namespace {

// Counts calls instead of acting on them, so each test can check how often the link brought the
// window forward or closed it.
struct FakeWindow : ITvWindow {
    int fronts = 0;
    int closes = 0;
    void BringToFront() override { ++fronts; }
    void CloseWindow() override { ++closes; }
};

TEST(TvWindowLink, AnswersTheBusUnderItsTitle) {
    platform::bus::CInProcessBus bus;
    FakeWindow window;
    {
        // The link exists only inside this block, so the lookup after the block shows that
        // destroying the link takes its title off the bus.
        CTvWindowLink link(bus, window);
        ASSERT_TRUE(link.Register());
        const auto tv = bus.FindWindowA(nullptr, "Veltronix TV Tuner");
        ASSERT_NE(tv, platform::bus::kNoWindow);

        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kBringToFront, 0), 1);
        EXPECT_EQ(window.fronts, 1);
        // Without a key handler, kChannel is still answered with 1.
        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kChannel, 0), 1);

        // Parameters outside the TV program's ranges never reach it.
        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, 4021, 0), 0);
        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgScheduleEntry, 3, 0), 0);
        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgGraphEvent, 1000, 0), 0);
        EXPECT_EQ(window.fronts, 1);

        // WM_CLOSE returns 0 yet still calls CloseWindow, so the return value alone does not show
        // whether a message was acted on.
        EXPECT_EQ(bus.SendMessageA(tv, ids::WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(window.closes, 1);
    }
    EXPECT_EQ(bus.FindWindowA(nullptr, "Veltronix TV Tuner"), platform::bus::kNoWindow);
}

TEST(TvWindowLink, RoutesRemoteCommandsAndGraphEventsToTheKeyHandler) {
    platform::bus::CInProcessBus bus;
    FakeWindow window;
    ::tv::ui::testing::FakeKeyHost host;
    ::tv::ui::CKeyHandler keys(host);
    CTvWindowLink link(bus, window);
    link.SetKeyHandler(&keys);
    ASSERT_TRUE(link.Register());
    const auto tv = bus.FindWindowA(nullptr, "Veltronix TV Tuner");

    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kVolume, 0), 1);
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kChannel, 2), 1);
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kBringToFront, 0), 1);
    // Recording is switched on just before the graph stop event, whose action closes the expected
    // list.
    host.recording = true;
    bus.SendMessageA(tv, ids::kMsgGraphEvent, ids::kGraphEventStop, 0);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Volume +1", "Osd 1", "Channel +1", "ShowPanel if shown",
                                                     "RestoreMainWindow", "StopRecording"}));
    // With a handler attached, kBringToFront goes to the handler (RestoreMainWindow) instead of
    // calling BringToFront directly.
    EXPECT_EQ(window.fronts, 0) << "the handler decides what comes to the front";

    // Refused parameters never reach the handler; a code it does not know changes nothing.
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, 3008, 0), 0);
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, 3121, 0), 0);
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgGraphEvent, 1004, 0), 0);
    // An accepted code that the handler does not know still returns 1 and records nothing.
    EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, 3050, 0), 1);
    EXPECT_EQ(host.Take(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zem::tv
