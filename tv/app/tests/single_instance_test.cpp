/*
 * Tests DecideStart against an in-process bus on which fake CD player and TV windows are
 * registered by title. The first test runs all four combinations of the two windows being present.
 * A CD player window gives CdPlayerRunning whether or not a TV window exists, and nothing is sent
 * to either window. A lone TV window gives OtherInstanceRunning and receives exactly one message.
 * Neither window gives Run. The second test wraps the bus in a counting decorator and requires
 * that both title look-ups finish before any message is sent.
 */
#include "tv/app/single_instance.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/ids/ids.h"
#include "platform/bus/in_process_bus.h"

namespace zem::tv {
namespace {

using platform::bus::CInProcessBus;
using platform::bus::Registration;
using platform::bus::WindowDesc;

TEST(DecideStart, CdPlayerWinsThenAnotherTvIsBroughtToTheFront) {
    // One row per combination: which windows to register, the decision expected, and whether the
    // TV window must receive exactly one message.
    struct Case {
        bool cdPlayer;
        bool tv;
        StartDecision decision;
        bool tvAsked;
    };
    const Case cases[] = {
        {false, false, StartDecision::Run, false},
        {true, false, StartDecision::CdPlayerRunning, false},
        {false, true, StartDecision::OtherInstanceRunning, true},
        {true, true, StartDecision::CdPlayerRunning, false},
    };
    for (const Case& c : cases) {
        // A fresh bus for each case, so a window registered in an earlier case can never be found
        // in a later one.
        CInProcessBus bus;
        struct Got {
            unsigned msg;
            std::uintptr_t w;
            std::intptr_t l;
        };
        std::vector<Got> tvGot;
        std::vector<unsigned> cdGot;
        Registration cd, tv;
        if (c.cdPlayer) {
            cd = bus.RegisterWindow(WindowDesc{"",
                                               "Veltronix CD Player",
                                               [&](unsigned m, auto, auto) {
                                                   cdGot.push_back(m);
                                                   return std::intptr_t{0};
                                               },
                                               {}});
        }
        if (c.tv) {
            tv = bus.RegisterWindow(WindowDesc{"",
                                               "Veltronix TV Tuner",
                                               [&](unsigned m, std::uintptr_t w, std::intptr_t l) {
                                                   tvGot.push_back({m, w, l});
                                                   return std::intptr_t{1};
                                               },
                                               {}});
        }
        // Streaming the two flags labels a failing case as two digits, for example "10" for the CD
        // player alone.
        EXPECT_EQ(DecideStart(bus), c.decision) << c.cdPlayer << c.tv;
        // No case sends anything to the CD player, even when it is the reason the start is
        // refused.
        EXPECT_TRUE(cdGot.empty());
        ASSERT_EQ(tvGot.size(), c.tvAsked ? 1u : 0u) << c.cdPlayer << c.tv;
        if (c.tvAsked) {
            // The exact message number and parameters sent to the running TV window. They are
            // checked only in the OtherInstanceRunning case, the one row with tvAsked set.
            EXPECT_EQ(tvGot[0].msg, 1026u);
            EXPECT_EQ(tvGot[0].w, 4036u);
            EXPECT_EQ(tvGot[0].l, 0);
        }
    }
}

TEST(DecideStart, BothWindowsAreLookedUpBeforeDeciding) {
    // The TV program closes as the CD player is looked up: the decision still rests on
    // what existed when both were looked up, and nothing is sent to the gone window.
    CInProcessBus bus;
    int lookups = 0;
    // Forwards every call to the real bus. FindWindowA also counts into the shared lookups
    // counter, so SendMessageA can check how many look-ups came before it.
    struct CountingBus : platform::bus::IMessageBus {
        CInProcessBus& inner;
        int& lookups;
        CountingBus(CInProcessBus& b, int& n) : inner(b), lookups(n) {}
        Registration RegisterWindow(WindowDesc desc) override {
            return inner.RegisterWindow(std::move(desc));
        }
        platform::bus::WindowHandle FindWindowA(const char* c, const char* t) override {
            ++lookups;
            return inner.FindWindowA(c, t);
        }
        std::intptr_t SendMessageA(platform::bus::WindowHandle h, unsigned m, std::uintptr_t w,
                                   std::intptr_t l) override {
            // This fails if the message to the TV window goes out after the first look-up but
            // before the second.
            EXPECT_EQ(lookups, 2) << "both look-ups come before any message";
            return inner.SendMessageA(h, m, w, l);
        }
        bool PostMessageA(platform::bus::WindowHandle h, unsigned m, std::uintptr_t w,
                          std::intptr_t l) override {
            return inner.PostMessageA(h, m, w, l);
        }
    } counting(bus, lookups);
    // Only the TV window exists, so DecideStart must send it a message, and the check inside
    // SendMessageA actually runs.
    Registration tv = bus.RegisterWindow(
        WindowDesc{"", "Veltronix TV Tuner", [](auto...) { return std::intptr_t{1}; }, {}});
    EXPECT_EQ(DecideStart(counting), StartDecision::OtherInstanceRunning);
    // Exactly two look-ups, one per title. An extra look-up after the message would also fail
    // here.
    EXPECT_EQ(lookups, 2);
}

}  // namespace
}  // namespace zem::tv
