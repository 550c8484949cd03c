/*
 * Tests that pin down CInProcessBus: windows are registered by class and title with a handler,
 * looked up with FindWindowA and addressed by the handle it returns. SendMessageA runs the handler
 * at once and returns its result. PostMessageA queues a message until PumpMessages delivers it.
 * Per-message parameter ranges refuse messages before any handler sees them. Resetting a
 * Registration removes its window, and handles of removed windows stay dead. InstallBus swaps the
 * object that Bus() returns.
 */
#include "platform/bus/in_process_bus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::bus {
namespace {

// One delivered message; the defaulted == lets a whole vector of deliveries be compared in order.
struct Received {
    unsigned msg;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Received&) const = default;
};

// A window that records what it receives and answers with a fixed result.
struct Recorder {
    std::vector<Received> got;
    // Returned by every call of the handler; tests compare send results with it, and a refused
    // send must return 0 instead.
    std::intptr_t answer = 7;
    // The lambda keeps a pointer to this recorder, so the recorder must outlive every delivery to
    // its handler.
    Handler handler() {
        return [this](unsigned msg, std::uintptr_t w, std::intptr_t l) {
            got.push_back({msg, w, l});
            return answer;
        };
    }
};

// Builds a descriptor with an empty class and only a title; an empty range list checks no message
// against ranges.
WindowDesc Titled(const char* title, Handler handler, std::vector<ParamRange> accepted = {}) {
    return WindowDesc{"", title, std::move(handler), std::move(accepted)};
}

TEST(InProcessBus, FindsWindowsByTitleClassOrBoth) {
    CInProcessBus bus;
    Recorder r;
    Registration tv = bus.RegisterWindow(Titled("Veltronix TV Tuner", r.handler()));
    Registration rec = bus.RegisterWindow(WindowDesc{"AUDORA", "song.wav - recorder", r.handler(), {}});
    ASSERT_TRUE(tv);
    ASSERT_TRUE(rec);

    // A null class or title is not compared at all, so either part alone can find a window.
    EXPECT_NE(bus.FindWindowA(nullptr, "Veltronix TV Tuner"), kNoWindow);
    EXPECT_NE(bus.FindWindowA("AUDORA", nullptr), kNoWindow);
    // Class alone and class plus title resolve to the same handle.
    EXPECT_EQ(bus.FindWindowA("AUDORA", nullptr), bus.FindWindowA("AUDORA", "song.wav - recorder"));
    EXPECT_NE(bus.FindWindowA(nullptr, "Veltronix TV Tuner"), bus.FindWindowA("AUDORA", nullptr));

    // Lookup needs the whole title with the same case; a prefix or a lowercase copy finds nothing.
    EXPECT_EQ(bus.FindWindowA(nullptr, "Veltronix TV"), kNoWindow) << "titles match exactly";
    EXPECT_EQ(bus.FindWindowA(nullptr, "veltronix tv tuner"), kNoWindow);
    EXPECT_EQ(bus.FindWindowA("AUDORA", "other title"), kNoWindow);
    // Both null or both empty find nothing: at least one real part must be given.
    EXPECT_EQ(bus.FindWindowA(nullptr, nullptr), kNoWindow);
    EXPECT_EQ(bus.FindWindowA("", ""), kNoWindow);
}

TEST(InProcessBus, RefusesRegistrationWithoutIdentityOrHandler) {
    CInProcessBus bus;
    Recorder r;
    // A window needs a non-empty class or title and a handler, or registration fails.
    EXPECT_FALSE(bus.RegisterWindow(WindowDesc{"", "", r.handler(), {}}));
    EXPECT_FALSE(bus.RegisterWindow(WindowDesc{"", "title", nullptr, {}}));
}

TEST(InProcessBus, SendRunsHandlerAndReturnsItsResult) {
    CInProcessBus bus;
    Recorder r;
    r.answer = 42;
    Registration tv = bus.RegisterWindow(Titled("tv", r.handler()));
    EXPECT_EQ(bus.SendMessageA(bus.FindWindowA(nullptr, "tv"), 1026, 4036, -5), 42);
    // The handler ran once and saw the parameters unchanged, including the negative lParam.
    EXPECT_EQ(r.got, (std::vector<Received>{{1026, 4036, -5}}));
}

TEST(InProcessBus, MissingOrGoneReceiverIsANoOp) {
    CInProcessBus bus;
    Recorder r;
    EXPECT_EQ(bus.SendMessageA(kNoWindow, 1026, 1, 0), 0);
    EXPECT_FALSE(bus.PostMessageA(kNoWindow, 1026, 1, 0));
    // An arbitrary handle that was never issued behaves like kNoWindow.
    EXPECT_EQ(bus.SendMessageA(12345, 1026, 1, 0), 0);

    Registration tv = bus.RegisterWindow(Titled("tv", r.handler()));
    const WindowHandle handle = bus.FindWindowA(nullptr, "tv");
    ASSERT_TRUE(bus.PostMessageA(handle, 1026, 1, 0));
    tv.Reset();  // the window goes before the queued post is delivered

    EXPECT_EQ(bus.FindWindowA(nullptr, "tv"), kNoWindow);
    EXPECT_EQ(bus.SendMessageA(handle, 1026, 2, 0), 0);
    EXPECT_FALSE(bus.PostMessageA(handle, 1026, 3, 0));
    // The post queued before Reset is dropped at the pump and not counted as delivered.
    EXPECT_EQ(bus.PumpMessages(), 0u);
    EXPECT_TRUE(r.got.empty()) << "nothing is kept for a window that is gone";

    // A new window of the same identity is a new receiver, not the old handle.
    Registration again = bus.RegisterWindow(Titled("tv", r.handler()));
    // Registering the same title again issues a new handle, and the old handle stays dead.
    EXPECT_NE(bus.FindWindowA(nullptr, "tv"), handle);
    EXPECT_EQ(bus.SendMessageA(handle, 1026, 4, 0), 0);
    EXPECT_TRUE(r.got.empty());
}

TEST(InProcessBus, FirstWindowOfAnIdentityReceivesUntilItGoes) {
    CInProcessBus bus;
    Recorder first;
    Recorder second;
    first.answer = 1;
    second.answer = 2;
    Registration a = bus.RegisterWindow(Titled("tv", first.handler()));
    Registration b = bus.RegisterWindow(Titled("tv", second.handler()));
    // With two windows of one title, lookup gives the first registered (answer 1); after it
    // resets, the second (answer 2).
    EXPECT_EQ(bus.SendMessageA(bus.FindWindowA(nullptr, "tv"), 1026, 0, 0), 1);
    a.Reset();
    EXPECT_EQ(bus.SendMessageA(bus.FindWindowA(nullptr, "tv"), 1026, 0, 0), 2);
}

TEST(InProcessBus, PostsWaitForThePumpAndKeepTheirOrder) {
    CInProcessBus bus;
    Recorder r;
    Registration tv = bus.RegisterWindow(Titled("tv", r.handler()));
    const WindowHandle handle = bus.FindWindowA(nullptr, "tv");
    EXPECT_TRUE(bus.PostMessageA(handle, 1026, 3087, 0));
    EXPECT_TRUE(bus.PostMessageA(handle, 1026, 3087, 1));
    // Nothing is delivered before the pump runs.
    EXPECT_TRUE(r.got.empty());
    EXPECT_EQ(bus.PendingPosts(), 2u);
    // The pump returns how many posts it delivered, here both, in the order they were posted.
    EXPECT_EQ(bus.PumpMessages(), 2u);
    EXPECT_EQ(r.got, (std::vector<Received>{{1026, 3087, 0}, {1026, 3087, 1}}));
    EXPECT_EQ(bus.PumpMessages(), 0u);
}

TEST(InProcessBus, PostFromAHandlerWaitsForTheNextPump) {
    CInProcessBus bus;
    int calls = 0;
    WindowHandle self = kNoWindow;
    Registration tv = bus.RegisterWindow(Titled("tv", [&](unsigned, std::uintptr_t, std::intptr_t) {
        ++calls;
        bus.PostMessageA(self, 1, 0, 0);  // would loop forever if delivered in the same pump
        return std::intptr_t{0};
    }));
    self = bus.FindWindowA(nullptr, "tv");
    bus.PostMessageA(self, 1, 0, 0);
    // Only the post queued before the pump started is delivered; the one posted by the handler
    // stays pending.
    EXPECT_EQ(bus.PumpMessages(), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus.PendingPosts(), 1u);
}

TEST(InProcessBus, ParameterRangesRefuseOutOfRangeMessages) {
    CInProcessBus bus;
    Recorder r;
    // Each entry reads message, wParam low and high, lParam low and high; the cases below show
    // both bounds are inclusive.
    const std::vector<ParamRange> accepted = {
        {1026, 3009, 3120, INT32_MIN, INT32_MAX},
        {1026, 4036, 4036, 0, 0},
        {1038, 0, 2, 0, 0x0003FFFF},
    };
    Registration tv = bus.RegisterWindow(Titled("tv", r.handler(), accepted));
    const WindowHandle handle = bus.FindWindowA(nullptr, "tv");

    struct Case {
        unsigned msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool reaches;
    };
    // For a message that has ranges, some range must hold both parameters: {1026, 4036, 1} fits
    // the second range's wParam but not its lParam 0..0, and 3009..3120 excludes 4036, so it is
    // refused.
    const Case cases[] = {
        {1026, 3009, 0, true},       {1026, 3120, -1, true},   {1026, 3008, 0, false},
        {1026, 3121, 0, false},      {1026, 4036, 0, true},    {1026, 4036, 1, false},
        {1038, 2, 0x0003FFFF, true}, {1038, 3, 0, false},      {1038, 1, 0x00040000, false},
        {1038, 1, -1, false},        {1029, 99999, 123, true},  // no range given: the handler decides
    };
    for (const Case& c : cases) {
        r.got.clear();
        const std::intptr_t result = bus.SendMessageA(handle, c.msg, c.wParam, c.lParam);
        EXPECT_EQ(!r.got.empty(), c.reaches) << c.msg << " " << c.wParam << " " << c.lParam;
        EXPECT_EQ(result, c.reaches ? r.answer : 0);
    }

    // The refusal names the parameter that no range holds.
    struct Named {
        unsigned msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::string_view refused;
    };
    // As these cases show, wParam is named when no range of the message holds it, lParam when one
    // holds the wParam but none holds the lParam.
    const Named named[] = {{1026, 3008, 0, "wParam"},
                           {1026, 4036, 1, "lParam"},
                           {1038, 3, 0, "wParam"},
                           {1038, 1, -1, "lParam"}};
    for (const Named& n : named)
        EXPECT_EQ(RefusedParameter(accepted, n.msg, n.wParam, n.lParam), n.refused)
            << n.msg << " " << n.wParam;
    // Accepted parameters give nullptr, not an empty name.
    EXPECT_EQ(RefusedParameter(accepted, 1026, 3009, 0), nullptr);

    // A refused post is dropped, and the window keeps working afterwards.
    r.got.clear();
    // wParam 9999 lies outside 3009..3120, so this post is not delivered and the pump counts only
    // the next one.
    bus.PostMessageA(handle, 1026, 9999, 0);
    bus.PostMessageA(handle, 1026, 3087, 1);
    EXPECT_EQ(bus.PumpMessages(), 1u);
    EXPECT_EQ(r.got, (std::vector<Received>{{1026, 3087, 1}}));
}

TEST(InProcessBus, ParametersMustFitIn32Bits) {
    CInProcessBus bus;
    Recorder r;
    Registration tv = bus.RegisterWindow(Titled("tv", r.handler()));
    const WindowHandle handle = bus.FindWindowA(nullptr, "tv");
    // wParam must fit in unsigned 32 bits and lParam in signed 32 bits; one past either limit is
    // refused before the handler.
    EXPECT_EQ(bus.SendMessageA(handle, 1, std::uintptr_t{1} << 32, 0), 0);
    EXPECT_EQ(bus.SendMessageA(handle, 1, 0, std::intptr_t{1} << 31), 0);
    EXPECT_EQ(bus.SendMessageA(handle, 1, 0, -(std::intptr_t{1} << 31) - 1), 0);
    EXPECT_FALSE(bus.PostMessageA(handle, 1, std::uintptr_t{1} << 32, 0));
    EXPECT_TRUE(r.got.empty());
    // The exact limits 0xFFFFFFFF and INT32_MIN still reach the handler.
    EXPECT_EQ(bus.SendMessageA(handle, 1, 0xFFFFFFFFu, INT32_MIN), r.answer);
}

TEST(InProcessBus, HandlersMaySendAndUnregisterThemselves) {
    CInProcessBus bus;
    Recorder inner;
    inner.answer = 5;
    Registration other = bus.RegisterWindow(Titled("other", inner.handler()));
    Registration self;
    self = bus.RegisterWindow(Titled("self", [&](unsigned, std::uintptr_t, std::intptr_t) {
        const std::intptr_t nested = bus.SendMessageA(bus.FindWindowA(nullptr, "other"), 2, 0, 0);
        self.Reset();  // the window closes itself while handling
        return nested + 1;
    }));
    // A nested send returns 5 to the outer handler, which adds 1; resetting its own registration
    // mid-call does not break the outer send.
    EXPECT_EQ(bus.SendMessageA(bus.FindWindowA(nullptr, "self"), 1, 0, 0), 6);
    EXPECT_EQ(bus.FindWindowA(nullptr, "self"), kNoWindow);
}

TEST(InProcessBus, InstalledBusIsTheProcessBus) {
    CInProcessBus mine;
    IMessageBus& before = Bus();
    InstallBus(&mine);
    EXPECT_EQ(&Bus(), &mine);
    // Installing nullptr makes Bus() return the bus that was there before.
    InstallBus(nullptr);
    EXPECT_EQ(&Bus(), &before);
}

}  // namespace
}  // namespace platform::bus
