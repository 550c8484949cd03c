/*
 * Tests CMixerCtrl against a fake mixer whose lines start muted at odd levels. It checks the
 * levels Open sets, that RestoreLines puts every line back, how a missing or unusable card line is
 * handled, the error boxes when no mixer opens, and how volumes map onto a control's own range. A
 * final case runs against the virtual mixer through a second handle.
 */
#include "tv/hardware/mixer_ctrl.h"

#include <gtest/gtest.h>

#include "common/testing/temp_dir.h"
#include "platform/mixer/fake_mixer.h"
#include "platform/mixer/virtual_mixer.h"
#include "platform/ui/scripted_message_box.h"

namespace zem {
namespace {

using platform::mixer::ChannelValues;
using platform::mixer::MixerComponent;
using platform::mixer::testing::FakeMixerState;
using platform::mixer::testing::FakeMixerSystem;
using platform::mixer::testing::MakeFakeLine;

// The name passed to Open to pick the card's own line. Only the line of that name can become the
// card line.
constexpr const char* kCardLine = "TV Card Audio";

// A sound card whose lines all start muted at odd levels.
struct MixerFixture {
    FakeMixerSystem system;
    platform::ScriptedMessageBox messages;
    // The mixer object reads the fake system, so lines must be added before Open is called.
    CMixerCtrl mixer{system, messages};

    MixerFixture() {
        auto& lines = system.State().lines;
        lines.push_back(MakeFakeLine("Master", MixerComponent::Speakers, false, 20000, true));
        lines.push_back(MakeFakeLine("Capture", MixerComponent::WaveIn, false, 1000, true));
        lines.push_back(MakeFakeLine("CD", MixerComponent::CompactDisc, true, 7, true));
        lines.push_back(MakeFakeLine("Line", MixerComponent::Line, true, 100, true));
        lines.push_back(MakeFakeLine("Aux", MixerComponent::Auxiliary, true, 200, true, 1, true));
        lines.push_back(MakeFakeLine("PCM", MixerComponent::WaveOut, true, 300, true));
        lines.push_back(MakeFakeLine(kCardLine, MixerComponent::Other, true, 400, true));
    }
    FakeMixerState& State() { return system.State(); }
    // Looks a line up by name and throws when none matches, so a typo fails the test instead of
    // reading a wrong line.
    platform::mixer::testing::FakeLine& Line(const char* name) {
        for (auto& l : State().lines)
            if (l.info.name == name) return l;
        throw std::runtime_error(name);
    }
};

TEST(MixerCtrlTest, OpenSetsTheLevelsTheProgramNeeds) {
    MixerFixture f;
    // Step 16 gives Master 32767, the same value SpeakerVolumeForStep(16) yields.
    ASSERT_TRUE(f.mixer.Open(kCardLine, 16));
    EXPECT_TRUE(f.messages.Shown().empty());
    // Line input and capture go to 50000 and PCM to 32767. A uniform control such as Aux holds one
    // value.
    EXPECT_EQ(f.Line("Line").volume, (ChannelValues{50000, 50000}));
    EXPECT_EQ(f.Line("Aux").volume, (ChannelValues{50000}));
    EXPECT_EQ(f.Line("PCM").volume, (ChannelValues{32767, 32767}));
    EXPECT_EQ(f.Line("Capture").volume, (ChannelValues{50000, 50000}));
    EXPECT_EQ(f.Line("Master").volume, (ChannelValues{32767, 32767}));
    for (const char* name : {"Master", "Capture", "Line", "Aux", "PCM", kCardLine})
        EXPECT_EQ(f.Line(name).muted, (ChannelValues{0})) << name;
    // A line the program does not use stays as it was.
    EXPECT_EQ(f.Line("CD").volume, (ChannelValues{7, 7}));
    EXPECT_EQ(f.Line("CD").muted, (ChannelValues{1}));
    EXPECT_TRUE(f.mixer.HasCardLine());
    EXPECT_TRUE(f.mixer.FullDuplex());
}

TEST(MixerCtrlTest, RestoreGivesEveryLineItsOwnLevels) {
    MixerFixture f;
    // The whole state is copied before Open, so every line's level and mute can be compared after
    // restore.
    const FakeMixerState before = f.State();
    ASSERT_TRUE(f.mixer.Open(kCardLine, 30));
    // Changes made after Open must not end up in the restored state.
    f.mixer.SetVolume(kMixerSpeakers, 1, 2);
    f.mixer.SetMute(kMixerWaveOut, true);
    f.mixer.RestoreLines();
    for (size_t i = 0; i < before.lines.size(); ++i) {
        EXPECT_EQ(f.State().lines[i].volume, before.lines[i].volume) << before.lines[i].info.name;
        EXPECT_EQ(f.State().lines[i].muted, before.lines[i].muted) << before.lines[i].info.name;
    }
}

// A card line without a mute control is not taken, and Open still succeeds.
TEST(MixerCtrlTest, CardLineMustBeASourceWithMute) {
    MixerFixture f;
    f.Line(kCardLine).info.hasMute = false;
    ASSERT_TRUE(f.mixer.Open(kCardLine, 10));
    EXPECT_FALSE(f.mixer.HasCardLine());

    MixerFixture g;
    // With an empty card-line name there is no card line, and that line keeps its muted state.
    ASSERT_TRUE(g.mixer.Open("", 10));
    EXPECT_FALSE(g.mixer.HasCardLine());
    EXPECT_EQ(g.Line(kCardLine).muted, (ChannelValues{1}));
}

TEST(MixerCtrlTest, SpeakersStayUnmutedWhenTheyWere) {
    MixerFixture f;
    // Master starts unmuted here, while the fixture default is muted.
    f.Line("Master").muted = {0};
    ASSERT_TRUE(f.mixer.Open("", 10));
    f.State().muteWrites = 0;
    f.mixer.RestoreLines();
    EXPECT_EQ(f.Line("Master").muted, (ChannelValues{0}));
}

// With no device, the user sees a titled error box. A failed open shows "Mixer Open Error" with an
// empty caption. Either way every later command is a no-op.
TEST(MixerCtrlTest, WithoutAMixerTheUserIsToldAndCommandsDoNothing) {
    struct Case {
        int devices;
        bool failOpen;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {0, false,
         "There are no mixer devices installed.\nThe Interactive Record and Time Shift functions will not "
         "work!",
         "Error"},
        {1, true, "Mixer Open Error", ""},
    };
    for (const Case& c : cases) {
        MixerFixture f;
        f.system.m_deviceCount = c.devices;
        f.system.m_failOpen = c.failOpen;
        // The scripted box needs an answer ready before Open shows it.
        f.messages.Answer(platform::IDOK);
        EXPECT_FALSE(f.mixer.Open(kCardLine, 10));
        ASSERT_EQ(f.messages.Shown().size(), 1u);
        EXPECT_EQ(f.messages.Shown()[0].text, c.text);
        EXPECT_EQ(f.messages.Shown()[0].caption, c.caption);
        EXPECT_FALSE(f.mixer.IsOpen());
        // Reads on a closed mixer return -1, and writes return false.
        EXPECT_FALSE(f.mixer.SetVolumeStep(20));
        EXPECT_EQ(f.mixer.GetMute(kMixerSpeakers), -1);
        EXPECT_EQ(f.mixer.GetVolume(kMixerSpeakers, false), -1);
        f.mixer.RestoreLines();
        // The write counters prove that RestoreLines touched nothing.
        EXPECT_EQ(f.State().volumeWrites + f.State().muteWrites, 0);
    }
}

TEST(MixerCtrlTest, LinesTheMixerLacksAreSkipped) {
    MixerFixture f;
    auto& lines = f.State().lines;
    // Index 3 is the "Line" entry, after Master, Capture and CD.
    lines.erase(lines.begin() + 3);  // no line input
    ASSERT_TRUE(f.mixer.Open("", 10));
    // Open still succeeds, but each call on the missing line fails or reads -1, and restore skips
    // it.
    EXPECT_FALSE(f.mixer.SetVolume(kMixerLineIn, 1, 1));
    EXPECT_EQ(f.mixer.GetMute(kMixerLineIn), -1);
    EXPECT_EQ(f.mixer.GetVolume(kMixerLineIn, true), -1);
    f.mixer.RestoreLines();
}

TEST(MixerCtrlTest, GetMuteAndVolumePerChannel) {
    MixerFixture f;
    // PCM gets a mute per channel, and the line input loses its mute control.
    f.Line("PCM").info.muteUniform = false;
    f.Line("PCM").muted = {0, 0};
    f.Line("Line").info.hasMute = false;
    ASSERT_TRUE(f.mixer.Open("", 10));
    // One muted channel reads as 1, and both unmuted read as 0.
    f.Line("PCM").muted = {0, 1};
    EXPECT_EQ(f.mixer.GetMute(kMixerWaveOut), 1);
    f.Line("PCM").muted = {0, 0};
    EXPECT_EQ(f.mixer.GetMute(kMixerWaveOut), 0);
    // A line without a mute control reads -1.
    EXPECT_EQ(f.mixer.GetMute(kMixerLineIn), -1);

    EXPECT_TRUE(f.mixer.SetVolume(kMixerWaveOut, 1000, 60000));
    EXPECT_EQ(f.Line("PCM").volume, (ChannelValues{1000, 60000}));
    // false reads the left channel and true the right.
    EXPECT_EQ(f.mixer.GetVolume(kMixerWaveOut, false), 1000);
    EXPECT_EQ(f.mixer.GetVolume(kMixerWaveOut, true), 60000);
    // A uniform control takes the left value.
    EXPECT_TRUE(f.mixer.SetVolume(kMixerAux, 1234, 9999));
    EXPECT_EQ(f.Line("Aux").volume, (ChannelValues{1234}));
}

TEST(MixerCtrlTest, VolumesMapOntoTheControlsOwnRange) {
    MixerFixture f;
    auto& master = f.Line("Master");
    // Range 0..87 over six channels tests the scaling from the 0..65535 scale.
    master.info.volumeMin = 0;
    master.info.volumeMax = 87;
    master.info.channels = 6;
    master.volume.assign(6, 10);
    ASSERT_TRUE(f.mixer.Open("", 32));
    // First channel left, last right; every channel of a 6-channel line gets a value.
    EXPECT_EQ(master.volume, (ChannelValues{87, 87, 87, 87, 87, 87}));
    EXPECT_TRUE(f.mixer.SetVolume(kMixerSpeakers, 0, 32768));
    EXPECT_EQ(master.volume.front(), 0);
    // 32768 * 87 / 65535 is about 43.5, stored as 43.
    EXPECT_EQ(master.volume.back(), 43);
    EXPECT_EQ(f.mixer.GetVolume(kMixerSpeakers, false), 0);
    // Reading 43 back gives about 32393, which lies within one control step (65535 / 87) of 32768.
    EXPECT_NEAR(f.mixer.GetVolume(kMixerSpeakers, true), 32768, 65535 / 87);
    f.mixer.RestoreLines();
    // Restore puts back the original 10 on all six channels.
    EXPECT_EQ(master.volume, ChannelValues(6, 10));
}

// The virtual card's mixer through the mixer object: set at start, back at exit.
TEST(MixerCtrlTest, VirtualMixerRoundTrip) {
    // Private directories keep the virtual mixer's state away from other tests.
    zem::testing::PrivateSuiteDirs dirs;
    auto system = platform::mixer::MakeVirtualMixerSystem();
    // A second handle on the same virtual device sees what the mixer object writes.
    auto other = system->Open(0);
    ASSERT_NE(other, nullptr);
    // The speakers start at 111/222 and muted, so both Open's changes and the restore can be seen.
    ASSERT_TRUE(other->SetVolume(platform::mixer::kVirtualSpeakers, {111, 222}));
    ASSERT_TRUE(other->SetMute(platform::mixer::kVirtualSpeakers, true));

    platform::ScriptedMessageBox messages;
    CMixerCtrl mixer(*system, messages);
    ASSERT_TRUE(mixer.Open("", 32));
    EXPECT_TRUE(mixer.FullDuplex());
    ChannelValues v;
    ASSERT_TRUE(other->GetVolume(platform::mixer::kVirtualSpeakers, v));
    // Open with step 32 sets the speakers to full volume and unmutes them.
    EXPECT_EQ(v, (ChannelValues{65535, 65535}));
    ASSERT_TRUE(other->GetMute(platform::mixer::kVirtualSpeakers, v));
    EXPECT_EQ(v, (ChannelValues{0}));

    mixer.RestoreLines();
    ASSERT_TRUE(other->GetVolume(platform::mixer::kVirtualSpeakers, v));
    // RestoreLines brings back the exact left/right pair and the mute from before Open.
    EXPECT_EQ(v, (ChannelValues{111, 222}));
    ASSERT_TRUE(other->GetMute(platform::mixer::kVirtualSpeakers, v));
    EXPECT_EQ(v, (ChannelValues{1}));
}

}  // namespace
}  // namespace zem
