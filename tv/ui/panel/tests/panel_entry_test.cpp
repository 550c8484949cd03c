/*
 * Checks how typed digits on the TV and FM faces turn into tune requests. A complete number tunes
 * at once, while a shorter one tunes only when a timeout expires on the manual clock. The entry
 * ends on a command or StopEntry. Each case scripts its keys as a sequence of digits and clock
 * waits, then compares the host's or hooks' recorded calls.
 */
#include "tv/ui/panel/tests/panel_fixture.h"

namespace tv::ui::testing {
namespace {

// A step of a typing sequence: a digit, or a wait (digit -1) of ms.
struct Key {
    // -1 marks a wait of waitMs instead of a key press.
    int digit;
    unsigned waitMs = 0;
};
constexpr Key Wait(unsigned ms) {
    return Key{-1, ms};
}

TEST_F(PanelTest, TvDigitSequencesTuneWhenTheNumberIsComplete) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::vector<std::string> tunes;  // what the tuner was asked, in order
        int channelAfter;
    };
    // The timeout is exactly 3000 ms: a lone 7 has not tuned at 2999 ms and has at 3000 ms.
    // Leading zeros drop out, so 0,0,5 tunes 5. A refused 99 is still asked of the tuner but
    // leaves channel 3.
    const Case cases[] = {
        {"1,2,5 tunes at the third digit", {{1}, {2}, {5}}, {"tune 125"}, 125},
        {"7,3 tunes at the second digit", {{7}, {3}}, {"tune 73"}, 73},
        {"a lone 7 tunes after 3 s", {{7}, Wait(2999)}, {}, 3},
        {"a lone 7 tunes after 3 s", {{7}, Wait(3000)}, {"tune 7"}, 7},
        {"1,0 and a wait tunes 10", {{1}, {0}, Wait(3000)}, {"tune 10"}, 10},
        {"0,0,5 tunes 5 at the third digit", {{0}, {0}, {5}}, {"tune 5"}, 5},
        {"a refused number tunes nothing", {{9}, {9}}, {"tune 99"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host per case clears calls and restores channel 3, so each case's expectations
        // stand alone.
        host = FakePanelHost{};
        host.refused = {99};
        Make();
        for (const Key& k : c.keys) {
            if (k.digit < 0)
                clock.Advance(k.waitMs);
            else
                panel->TvDigit(k.digit);
        }
        EXPECT_EQ(host.calls, c.tunes);
        EXPECT_EQ(host.channel, c.channelAfter);
        // Once a tune was asked, neither the pending entry nor its timer may remain.
        if (!c.tunes.empty()) {
            EXPECT_FALSE(panel->EntryPending());
            EXPECT_FALSE(clock.IsTimerSet(panel.get(), CControlPanel::kTvEntryTimer));
        }
    }
    // The panel checked here is the last case's, the refused 99.
    EXPECT_TRUE(panel->TypedChannelRefused()) << "a refused number shows none";
}

TEST_F(PanelTest, TvEntryRefreshesTheNumberAndStopsOnCommands) {
    Make();
    window.invalidated.clear();
    panel->TvDigit(1);
    ASSERT_FALSE(window.invalidated.empty());
    EXPECT_EQ(window.invalidated.back(), DisplayRect(3));
    EXPECT_EQ(panel->TypedNumber(), 1);
    // The command stops the pending "1", so even 5000 ms later no tune call appears and the
    // channel stays 3.
    Click(kBtnVolumeUp);  // every command first stops the entry
    EXPECT_FALSE(panel->EntryPending());
    clock.Advance(5000);
    EXPECT_EQ(host.channel, 3);
    EXPECT_TRUE(
        std::none_of(host.calls.begin(), host.calls.end(), [](auto& c) { return c.rfind("tune", 0) == 0; }));

    // Digit buttons type without stopping the entry; they come with the open strip.
    panel->ShowNumberStrip(true);
    // Button offsets map to digits as the comments give: offset 1 types 2, offset 9 types 0.
    // "2","0" completes and tunes 20 without a wait.
    Click(kBtnTvDigitFirst + 1);  // "2"
    Click(kBtnTvDigitFirst + 9);  // "0"
    EXPECT_EQ(host.channel, 20);
    // Out-of-range digits and digits on an external input are ignored.
    panel->TvDigit(10);
    panel->TvDigit(-1);
    host.source = 1;
    panel->TvDigit(5);
    EXPECT_FALSE(panel->EntryPending());
}

// In frequency entry, four digits complete at once: 1079 gives 107.9. Three digits wait exactly
// 4000 ms, 3999 is not enough, and two digits are read as tenths (91 gives 9.1). Preset entry
// tunes two digits at once and one digit after 3000 ms.
TEST_F(PanelTest, FmDigitSequencesTunePresetsAndFrequencies) {
    struct Case {
        const char* name;
        bool frequency;
        std::vector<Key> keys;
        std::vector<std::string> tunes;
    };
    const Case cases[] = {
        {"1,0,7,9 tunes 107.9 at the fourth digit", true, {{1}, {0}, {7}, {9}}, {"frequency 107.9"}},
        {"9,1,0 and 4 s tunes 91.0", true, {{9}, {1}, {0}, Wait(3999)}, {}},
        {"9,1,0 and 4 s tunes 91.0", true, {{9}, {1}, {0}, Wait(4000)}, {"frequency 91.0"}},
        {"9,1 and a wait asks for 9.1", true, {{9}, {1}, Wait(4000)}, {"frequency 9.1"}},
        {"8,8,5 gives 88.5", true, {{8}, {8}, {5}, Wait(4000)}, {"frequency 88.5"}},
        {"two digits tune a preset at once", false, {{1}, {2}}, {"preset 12"}},
        {"one digit tunes its preset after 3 s", false, {{4}, Wait(3000)}, {"preset 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        FillHooks();
        hookCalls.clear();
        panel->EnterFmMode();
        // hookCalls is cleared again after the animations end so that only the tune calls remain
        // for comparison.
        clock.Advance(1000);  // the face and strip animations end
        hookCalls.clear();
        if (c.frequency) panel->ButtonCommand(kBtnFmSetFrequency);
        // Frequency entry starts only from the set-frequency button; the preset cases must stay in
        // preset entry.
        ASSERT_EQ(panel->FrequencyEntry(), c.frequency);
        for (const Key& k : c.keys) {
            if (k.digit < 0)
                clock.Advance(k.waitMs);
            else
                panel->FmDigit(k.digit);
        }
        EXPECT_EQ(hookCalls, c.tunes);
        if (!c.tunes.empty()) {
            EXPECT_EQ(clock.ActiveTimerCount(), 0u) << "a tuned entry leaves no timer behind";
        }
    }
}

TEST_F(PanelTest, AnFmExpiryAfterTheEntryStoppedDoesNothing) {
    Make();
    FillHooks();
    panel->EnterFmMode();
    hookCalls.clear();
    panel->FmDigit(3);
    EXPECT_TRUE(panel->EntryPending());
    // StopEntry also cancels the expiry, so the 5000 ms advance reaches no tune hook.
    panel->StopEntry();
    clock.Advance(5000);
    EXPECT_TRUE(hookCalls.empty());
    // The expiry runs on the thread that owns the panel (a window-thread timer), never on
    // a timer thread: no multimedia timer is used.
    panel->FmDigit(3);
    // A single pending digit holds exactly one timer, which tunes preset 3 when it fires at 3000
    // ms.
    EXPECT_EQ(clock.ActiveTimerCount(), 1u);
    clock.Advance(3000);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"preset 3"}));
    // Digits outside FM mode or 0-9 do nothing.
    panel->FmDigit(12);
    panel->LayOut(kModeTvTuner);
    panel->FmDigit(1);
    EXPECT_FALSE(panel->EntryPending());
}

}  // namespace
}  // namespace tv::ui::testing
