#include "tv/app/tv_window_link.h"

#include <gtest/gtest.h>

#include "common/ids/ids.h"
#include "platform/bus/in_process_bus.h"

namespace zem::tv {
namespace {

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
        CTvWindowLink link(bus, window);
        ASSERT_TRUE(link.Register());
        const auto tv = bus.FindWindowA(nullptr, "Veltronix TV Tuner");
        ASSERT_NE(tv, platform::bus::kNoWindow);

        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kBringToFront, 0), 1);
        EXPECT_EQ(window.fronts, 1);
        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, ids::cmd::kChannel, 0), 1);

        // Parameters outside the TV program's ranges never reach it.
        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgCommand, 4021, 0), 0);
        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgScheduleEntry, 3, 0), 0);
        EXPECT_EQ(bus.SendMessageA(tv, ids::kMsgGraphEvent, 1000, 0), 0);
        EXPECT_EQ(window.fronts, 1);

        EXPECT_EQ(bus.SendMessageA(tv, ids::WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(window.closes, 1);
    }
    EXPECT_EQ(bus.FindWindowA(nullptr, "Veltronix TV Tuner"), platform::bus::kNoWindow);
}

}  // namespace
}  // namespace zem::tv
