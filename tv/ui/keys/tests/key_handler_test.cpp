// The key table: what each key does in each state, held keys and their repeat
// counts, freeze, and input suspension.
#include "tv/ui/keys/key_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "tv/ui/keys/key_codes.h"
#include "tv/ui/keys/testing/fake_key_host.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace tv::ui {
namespace {

using testing::FakeKeyHost;
using Calls = std::vector<std::string>;

// A key event: positive codes are key-downs, negative ones key-ups.
constexpr int Up(unsigned key) {
    return -static_cast<int>(key);
}

struct KeyCase {
    const char* name;
    std::function<void(FakeKeyHost&)> state;
    std::vector<int> events;
    Calls expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

void Tv(FakeKeyHost&) {}

class KeyTable : public ::testing::TestWithParam<KeyCase> {
protected:
    void TearDown() override { SetInputSuspended(false); }
};

TEST_P(KeyTable, Acts) {
    const KeyCase& c = GetParam();
    FakeKeyHost host;
    c.state(host);
    CKeyHandler keys(host);
    for (const int event : c.events) {
        if (event > 0)
            keys.OnKeyDown(static_cast<unsigned>(event));
        else
            keys.OnKeyUp(static_cast<unsigned>(-event));
    }
    EXPECT_EQ(host.calls, c.expected);
}

const std::vector<int> kHeld7(unsigned key) {
    return std::vector<int>(7, static_cast<int>(key));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(
        // Held Right: the first key-down and every third repeat step the volume.
        KeyCase{"HeldRight",
                Tv,
                kHeld7(vk::kRight),
                {"Volume +1", "Osd 1", "Volume +1", "Osd 1", "Volume +1", "Osd 1"}},
        KeyCase{"LeftReleasedStepsAgain",
                Tv,
                {vk::kLeft, vk::kLeft, Up(vk::kLeft), vk::kLeft},
                {"Volume -1", "Osd 1", "Volume -1", "Osd 1"}},
        // Held Up: the channel steps at the first key-down and every fifth repeat; the
        // display shows at every key-down.
        KeyCase{"HeldUp",
                Tv,
                kHeld7(vk::kUp),
                {"Channel +1", "Osd 0", "Osd 0", "Osd 0", "Osd 0", "Osd 0", "Channel +1", "Osd 0", "Osd 0"}},
        KeyCase{"HeldDownExternalInputOnlyShows",
                [](FakeKeyHost& h) { h.input = 1; },
                {vk::kDown, vk::kDown},
                {"Osd 0", "Osd 0"}},
        KeyCase{"HeldUpFmStepsPresets",
                [](FakeKeyHost& h) { h.mode = 5; },
                kHeld7(vk::kUp),
                {"FmPreset +1", "FmPreset +1"}},
        KeyCase{"UpWhileCaptureBusy", [](FakeKeyHost& h) { h.busy = true; }, {vk::kUp}, {}},
        // Digits act once per press, main block and numeric pad alike.
        KeyCase{"DigitsOncePerPress",
                Tv,
                {vk::k0 + 1, vk::k0 + 1, Up(vk::k0 + 1), vk::kNumpad0 + 7},
                {"TvDigit 1", "Osd 0", "TvDigit 7", "Osd 0"}},
        KeyCase{"DigitExternalInputShowsOnly", [](FakeKeyHost& h) { h.input = 2; }, {vk::k0 + 3}, {"Osd 0"}},
        KeyCase{"DigitFm", [](FakeKeyHost& h) { h.mode = 5; }, {vk::kNumpad0 + 9}, {"FmDigit 9"}},
        KeyCase{"DigitWhileBusy", [](FakeKeyHost& h) { h.busy = true; }, {vk::k0 + 4}, {}},
        KeyCase{"EscapeLeavesFullScreenAndStopsFmScan",
                [](FakeKeyHost& h) {
                    h.mode = 5;
                    h.fullScreen = true;
                    h.fmScan = true;
                },
                {vk::kEscape, vk::kEscape},
                {"FullScreen off", "StopFmScan"}},
        KeyCase{"EscapeWhileBusy",
                [](FakeKeyHost& h) {
                    h.busy = true;
                    h.fullScreen = true;
                },
                {vk::kEscape},
                {}},
        KeyCase{
            "AudioSwitch", [](FakeKeyHost& h) { h.mode = 2; }, {vk::kA, vk::kA}, {"AudioSwitch", "Osd 2"}},
        KeyCase{"AudioSwitchNotInFmOrExternal", [](FakeKeyHost& h) { h.mode = 5; }, {vk::kA}, {}},
        KeyCase{"AudioSwitchNotExternal", [](FakeKeyHost& h) { h.input = 1; }, {vk::kA}, {}},
        KeyCase{"DisplayStyleEveryPress", Tv, {vk::kD, vk::kD}, {"ToggleDisplayStyle", "ToggleDisplayStyle"}},
        KeyCase{"Mute", Tv, {vk::kM, vk::kM}, {"ToggleMute", "Osd 1"}},
        KeyCase{"MuteNotInTimeShift", [](FakeKeyHost& h) { h.mode = 6; }, {vk::kM}, {}},
        // F and S keep a still picture; every other key ends it first, unless capture runs.
        KeyCase{"FreezeToggles", [](FakeKeyHost& h) { h.frozen = true; }, {vk::kF}, {"ToggleFreeze"}},
        KeyCase{"FreezeNotWithPreview", [](FakeKeyHost& h) { h.preview = true; }, {vk::kF}, {}},
        KeyCase{"FreezeOnlyInTv", [](FakeKeyHost& h) { h.mode = 2; }, {vk::kF}, {}},
        KeyCase{"OtherKeyEndsFreeze",
                [](FakeKeyHost& h) { h.frozen = true; },
                {vk::kRight},
                {"EndFreeze", "Volume +1", "Osd 1"}},
        KeyCase{"NoKeyEndsFreezeWhileBusy",
                [](FakeKeyHost& h) {
                    h.frozen = true;
                    h.busy = true;
                },
                {vk::kRight},
                {"Volume +1", "Osd 1"}},
        KeyCase{"SequenceCaptureKeepsFreeze",
                [](FakeKeyHost& h) { h.frozen = true; },
                {vk::kS},
                {"SequenceCapture"}},
        KeyCase{"SequenceCaptureFullScreen",
                [](FakeKeyHost& h) { h.fullScreen = true; },
                {vk::kS},
                {"SequenceCapture full screen"}},
        KeyCase{"SequenceCaptureNotInVcr", [](FakeKeyHost& h) { h.mode = 3; }, {vk::kS}, {}},
        KeyCase{"NextInputWraps",
                [](FakeKeyHost& h) { h.input = 2; },
                {vk::kV, Up(vk::kV), vk::kV},
                {"SelectInput 0", "Osd 0", "SelectInput 1", "Osd 0"}},
        KeyCase{"NextInputNotInFm", [](FakeKeyHost& h) { h.mode = 5; }, {vk::kV}, {}},
        KeyCase{"F1OpensThenCloses", Tv, {vk::kF1}, {"Osd 0"}},
        KeyCase{"F2ClosesOpenDisplay", [](FakeKeyHost& h) { h.osdOpen = true; }, {vk::kF2}, {"CloseOsd"}},
        KeyCase{"F6ClosesOnlyItsOwnDisplay",
                [](FakeKeyHost& h) {
                    h.osdOpen = true;
                    h.osdType = OsdType::Volume;
                },
                {vk::kF6},
                {"Osd 3"}},
        KeyCase{"F6SecondPressCloses",
                [](FakeKeyHost& h) {
                    h.osdOpen = true;
                    h.osdType = OsdType::All;
                },
                {vk::kF6},
                {"CloseOsd"}},
        KeyCase{"F5TogglesFullScreenOnce",
                Tv,
                {vk::kF5, vk::kF5, Up(vk::kF5), vk::kF5},
                {"FullScreen on", "FullScreen off"}},
        KeyCase{"F5NotInVcr", [](FakeKeyHost& h) { h.mode = 2; }, {vk::kF5}, {}},
        KeyCase{"UnknownKey", Tv, {0x20, 0x99, 0}, {}},
        // While input is suspended no key acts, and a key-up still resets the count so
        // the next press acts.
        KeyCase{"Suspended",
                [](FakeKeyHost&) { SetInputSuspended(true); },
                {vk::kM, vk::kRight, vk::kUp, vk::k0, vk::kF5, vk::kD},
                {}}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return p.param.name; });

TEST(KeyHandler, KeyReleasedWhileSuspendedDoesNotBlockTheNextPress) {
    FakeKeyHost host;
    CKeyHandler keys(host);
    keys.OnKeyDown(vk::kM);
    SetInputSuspended(true);
    keys.OnKeyUp(vk::kM);
    SetInputSuspended(false);
    keys.OnKeyDown(vk::kM);
    EXPECT_EQ(host.calls, (Calls{"ToggleMute", "Osd 1", "ToggleMute", "Osd 1"}));
}

TEST(KeyHandler, VideoClicks) {
    FakeKeyHost host;
    CKeyHandler keys(host);
    // Outside full screen the left button is the window's; the right one opens the menu
    // in TV mode only, closing the display first.
    EXPECT_FALSE(keys.OnVideoLeftButton());
    host.osdOpen = true;
    keys.OnVideoRightButton();
    EXPECT_EQ(host.Take(), (Calls{"CloseOsd", "ShowMenu"}));
    host.mode = 5;
    keys.OnVideoRightButton();
    EXPECT_EQ(host.Take(), Calls{});

    // Full screen: the left button creates or toggles the full-screen panel with the pointer.
    host.mode = 0;
    host.fullScreen = true;
    EXPECT_TRUE(keys.OnVideoLeftButton());
    EXPECT_EQ(host.Take(), (Calls{"ToggleFullScreenPanel", "Pointer on"}));
    host.fsPanelExists = host.fsPanelShown = true;
    EXPECT_TRUE(keys.OnVideoLeftButton());
    EXPECT_EQ(host.Take(), (Calls{"ToggleFullScreenPanel", "Pointer off"}));
    // The right button hides the shown panel and the pointer and leaves full screen.
    keys.OnVideoRightButton();
    EXPECT_EQ(host.Take(), (Calls{"Pointer off", "HideFullScreenPanel", "FullScreen off"}));
}

}  // namespace
}  // namespace tv::ui
