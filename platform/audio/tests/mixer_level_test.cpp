/*
 * Tests that MakeMixerLevel multiplies the speakers level by the chosen source line for each
 * channel, and that any muted channel silences the sound. It also checks that the fake mixer is
 * read again only after its change count moves, and that mixers with no level to apply leave the
 * level at 1.
 */
#include "platform/audio/mixer_level.h"

#include <gtest/gtest.h>

#include "platform/mixer/fake_mixer.h"
#include "platform/mixer/mixer_backend.h"

namespace platform::audio {
namespace {

using mixer::MixerComponent;
using mixer::testing::FakeMixerSystem;
using mixer::testing::MakeFakeLine;

struct Rig {
    FakeMixerSystem system;
    Rig() {
        auto& lines = system.State().lines;
        lines.push_back(MakeFakeLine("Speakers", MixerComponent::Speakers, false, 32768));
        lines.push_back(MakeFakeLine("Line", MixerComponent::Line, true, 65535));
        lines.push_back(MakeFakeLine("Wave", MixerComponent::WaveOut, true, 16384));
    }
    mixer::testing::FakeLine& Line(int i) { return system.State().lines[static_cast<size_t>(i)]; }
};

TEST(MixerLevel, SpeakersTimesTheSourceLineEachChannelAndMuteSilences) {
    struct Case {
        const char* what;
        MixerComponent source;
        void (*change)(Rig&);
        float left;
        float right;
    };
    const Case cases[] = {
        {"line", MixerComponent::Line, [](Rig&) {}, 0.5f, 0.5f},
        {"wave", MixerComponent::WaveOut, [](Rig&) {}, 0.125f, 0.125f},
        {"balance", MixerComponent::Line, [](Rig& r) { r.Line(0).volume = {65535, 0}; }, 1.0f, 0.0f},
        {"speakers muted", MixerComponent::Line, [](Rig& r) { r.Line(0).muted = {0, 1}; }, 0, 0},
        {"source muted", MixerComponent::Line, [](Rig& r) { r.Line(1).muted = {1, 1}; }, 0, 0},
        {"other line muted", MixerComponent::Line, [](Rig& r) { r.Line(2).muted = {1, 1}; }, 0.5f, 0.5f},
        {"no such source", MixerComponent::CompactDisc, [](Rig&) {}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        c.change(rig);
        const auto level = MakeMixerLevel(rig.system, c.source);
        const StereoGain gain = level->Current();
        EXPECT_NEAR(gain.left, c.left, 0.001);
        EXPECT_NEAR(gain.right, c.right, 0.001);
    }
}

TEST(MixerLevel, ReadsTheMixerAgainOnlyWhenItChanged) {
    Rig rig;
    const auto level = MakeMixerLevel(rig.system, MixerComponent::Line);
    EXPECT_NEAR(level->Current().left, 0.5f, 0.001);
    rig.Line(0).volume = {0, 0};  // behind the mixer's back: no change counted
    EXPECT_NEAR(level->Current().left, 0.5f, 0.001);
    ++rig.system.State().changeCount;
    // Once the count moves, the new speakers volume of 0 is read.
    EXPECT_EQ(level->Current(), (StereoGain{0, 0}));
}

TEST(MixerLevel, MixersThatActOnTheSoundThemselvesLeaveItAtOne) {
    const auto none = mixer::MakeNoMixerSystem();
    EXPECT_EQ(MakeMixerLevel(*none, MixerComponent::Line)->Current(), (StereoGain{1, 1}));
    Rig rig;
    // With m_failOpen set, the expected level is 1 rather than the rig's 0.5, the same as with no
    // mixer.
    rig.system.m_failOpen = true;
    EXPECT_EQ(MakeMixerLevel(rig.system, MixerComponent::Line)->Current(), (StereoGain{1, 1}));
}

}  // namespace
}  // namespace platform::audio
