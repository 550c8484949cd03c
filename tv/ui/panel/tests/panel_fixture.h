// A control panel over a fake main window and a fake panel window, a manual clock and
// scripted message boxes, with the settings in a private folder.
#pragma once

#include "common/testing/temp_dir.h"
#include "platform/clock/manual_clock.h"
#include "platform/ui/scripted_message_box.h"
#include "tv/ui/panel/control_panel.h"
#include "tv/ui/panel/tests/fake_panel_window.h"
#include "tv/ui/toolkit/input_suspended.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tv::ui::testing {

// The main window and the tuner: channels 1 to 125 in one group, as the tuner takes them.
class FakePanelHost : public IPanelHost {
public:
    // Source 0 shows the group, number and name in the display tests, and 1 and 2 are external
    // inputs.
    int source = 0;
    int channel = 3;
    int previous = 1;
    int group = 0;
    int groups = 3;
    std::set<int> refused;  // numbers the tuner refuses
    bool muted = false;
    int volume = 16;
    int soundMode = 3;
    bool switchable = true;
    bool panelWanted = false;
    bool aboutSuspended = false;
    int sleepClears = 0;
    // Each request the panel makes, in order, as text such as "tune 99"; tests compare it whole.
    std::vector<std::string> calls;

    int VideoSource() const override { return source; }
    void SwitchVideoSource(int s) override {
        source = s;
        calls.push_back("source " + std::to_string(s));
    }
    void RedrawFrame() override { calls.push_back("redraw frame"); }
    bool HasTuner() const override { return true; }
    int CurrentChannel() const override { return channel; }
    std::string ChannelName() const override { return "Station " + std::to_string(channel); }
    std::string GroupName() const override {
        return group == 0 ? "TV-Air" : "Group " + std::to_string(group);
    }
    // The request is logged before it is checked, so refused and out-of-range numbers still
    // appear. Only 1 to 125 outside refused is accepted, and the old channel is kept for
    // PreviousChannel.
    bool TuneChannel(int n) override {
        calls.push_back("tune " + std::to_string(n));
        if (n < 1 || n > 125 || refused.count(n) != 0) return false;
        previous = channel;
        channel = n;
        return true;
    }
    // No range check: stepping down from 1 gives 0.
    void StepChannel(int direction) override {
        calls.push_back(direction > 0 ? "step up" : "step down");
        previous = channel;
        channel += direction;
    }
    void PreviousChannel() override {
        calls.push_back("previous");
        // Swapping makes a second PreviousChannel return to where the first started.
        std::swap(channel, previous);
    }
    void NextGroup() override {
        // Wraps: with 3 groups, group 2 goes to 0.
        group = (group + 1) % groups;
        calls.push_back("group " + std::to_string(group));
    }
    bool Muted() const override { return muted; }
    void SetMuted(bool on) override { muted = on; }
    int Volume() const override { return volume; }
    // Only steps are clamped to 0..32; tests may assign out-of-range levels to volume directly.
    void StepVolume(int direction) override { volume = std::clamp(volume + direction, 0, 32); }
    int SoundModeShown() const override { return soundMode; }
    bool SoundSwitchable() const override { return switchable; }
    void NextSoundMode() override { calls.push_back("sound mode"); }
    int SoundType() const override { return 1; }
    void CycleWindowSize() override { calls.push_back("cycle size"); }
    void SetWindowSize(int index) override { calls.push_back("size " + std::to_string(index)); }
    void ToggleFullScreen() override { calls.push_back("full screen"); }
    void SetAlwaysOnTop(bool on) override { calls.push_back(on ? "on top" : "not on top"); }
    void ShowMain() override { calls.push_back("show main"); }
    void HideMain() override { calls.push_back("hide main"); }
    bool PanelWanted() const override { return panelWanted; }
    void CloseMain() override { calls.push_back("close"); }
    void ShowOsd(int type) override { calls.push_back("osd " + std::to_string(type)); }
    void StoreVcrGeometry() override { calls.push_back("store geometry"); }
    void RestoreVcrGeometry() override { calls.push_back("restore geometry"); }
    void RunAbout() override {
        // Records whether input was suspended while the about box ran.
        aboutSuspended = IsInputSuspended();
        calls.push_back("about");
    }
    void OpenHelp() override { calls.push_back("help"); }
    void ClearSleepTime() override { ++sleepClears; }
    void PanelModeChanged(int mode) override { modes.push_back(mode); }
    std::vector<int> modes;  // every mode the panel reported
};

class PanelTest : public ::testing::Test {
protected:
    zem::testing::PrivateSuiteDirs dirs;
    platform::ManualClock clock;
    platform::ScriptedMessageBox boxes;
    FakePanelHost host;
    FakePanelWindow window;
    // Declared after clock, boxes, host and window, so it is destroyed before the services it was
    // built with.
    std::unique_ptr<CControlPanel> panel;
    std::vector<std::string> hookCalls;

    // Input suspension is global state, so it is cleared to keep one test's suspension from
    // reaching the next.
    ~PanelTest() override { SetInputSuspended(false); }

    // A panel with the FM layout (unless told otherwise) and every hook recording its call.
    CControlPanel& Make(bool fmLayout = true) {
        // Replaces any earlier panel, so a test can call Make again for a new one.
        panel = std::make_unique<CControlPanel>(PanelServices{clock, boxes, host});
        PanelSettings settings;
        settings.fmLayout = fmLayout;
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(panel->Create(&window, settings));
        return *panel;
    }
    void FillHooks() {
        CPanelHooks& h = panel->Hooks();
        // Returns a closure that logs name. name must outlive it, which the string literals below
        // do.
        auto rec = [this](const char* name) { return [this, name] { hookCalls.push_back(name); }; };
        h.record = rec("record");
        h.pause = rec("pause");
        h.stop = rec("stop");
        h.timeShift = rec("time shift");
        h.interactiveRecord = rec("interactive record");
        h.tsSkipToEnd = rec("skip to end");
        h.irStop = rec("ir stop");
        h.closedCaption = rec("caption");
        h.closedCaptionStop = rec("caption stop");
        h.fmStart = rec("fm start");
        h.fmStop = rec("fm stop");
        h.cdPlayer = rec("cd player");
        // Logs whether input was suspended when setup ran, so tests can check that setup runs
        // suspended.
        h.setup = [this] { hookCalls.push_back(IsInputSuspended() ? "setup (suspended)" : "setup"); };
        h.fmTunePreset = [this](int n) { hookCalls.push_back("preset " + std::to_string(n)); };
        h.fmTuneFrequency = [this](double mhz) {
            char text[32];
            // One decimal, so 107.9 and 9.1 compare as text regardless of binary rounding.
            std::snprintf(text, sizeof text, "frequency %.1f", mhz);
            hookCalls.push_back(text);
        };
        h.recordLimit = [] { return 3600; };
    }
    // Clicks the middle of a placed button through the pointer path.
    void Click(unsigned id) {
        // An empty rectangle means the button is not placed on the current face.
        const Rect r = panel->Surface().Buttons()[id];
        ASSERT_FALSE(r.IsEmpty()) << "button " << id << " is not placed";
        // The centre in integer pixels, e.g. left 10 and right 31 give x 20.
        const Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // Move, down and up in that order, as a real click would arrive, so hover and press state
        // are set before the release.
        panel->OnPointerMove(p);
        panel->OnButtonDown(p);
        panel->OnButtonUp(p);
    }
    bool Placed(unsigned id) const { return !panel->Surface().Buttons()[id].IsEmpty(); }
    std::set<unsigned> PlacedIds() const {
        std::set<unsigned> ids;
        for (unsigned id : panel->Surface().Buttons().Ids())
            if (Placed(id)) ids.insert(id);
        return ids;
    }
};

}  // namespace tv::ui::testing
