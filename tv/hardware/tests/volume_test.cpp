/*
 * Tests the speaker scale of the volume steps, CVolumeCtrl's up, down and reload on a fake mixer
 * with one Master line, and how LoadAudioSettings and SaveAudioSettings bring stored values into
 * range. Settings tests write their own ini file in private directories.
 */
#include "tv/hardware/volume_ctrl.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/mixer/fake_mixer.h"
#include "platform/ui/scripted_message_box.h"
#include "tv/hardware/audio_settings.h"

namespace zem {
namespace {

using platform::mixer::ChannelValues;
using platform::mixer::MixerComponent;
using platform::mixer::testing::FakeMixerSystem;
using platform::mixer::testing::MakeFakeLine;

TEST(VolumeTest, StepsMapOntoTheSpeakerScale) {
    struct Case {
        int step;
        uint16_t volume;
    };
    // The volume is step * 2048 - 1, clamped to 0..65535, e.g. 10 gives 20479 and 32 gives 65535.
    // Step 0 and negative steps give 0, and steps above 32 give 65535.
    const Case cases[] = {{0, 0},      {1, 2047},   {10, 20479}, {16, 32767},
                          {31, 63487}, {32, 65535}, {40, 65535}, {-2, 0}};
    for (const Case& c : cases) EXPECT_EQ(SpeakerVolumeForStep(c.step), c.volume) << c.step;
}

struct VolumeFixture {
    FakeMixerSystem system;
    platform::ScriptedMessageBox messages;
    CMixerCtrl mixer{system, messages};
    VolumeFixture() {
        // Only a Master line exists, so Speakers() reads index 0.
        system.State().lines.push_back(MakeFakeLine("Master", MixerComponent::Speakers, false));
    }
    ChannelValues Speakers() { return system.State().lines[0].volume; }
};

TEST(VolumeTest, UpAndDownStayWithinTheSteps) {
    VolumeFixture f;
    ASSERT_TRUE(f.mixer.Open("", 31));
    // The control starts at step 31, the mixer's current step.
    CVolumeCtrl volume(f.mixer, 31);
    EXPECT_TRUE(volume.Up());
    EXPECT_EQ(volume.Step(), 32);
    EXPECT_EQ(f.Speakers(), (ChannelValues{65535, 65535}));
    // At step 32, Up returns false and changes nothing.
    EXPECT_FALSE(volume.Up());
    EXPECT_EQ(volume.Step(), 32);

    CVolumeCtrl low(f.mixer, 1);
    EXPECT_TRUE(low.Down());
    EXPECT_EQ(f.Speakers(), (ChannelValues{0, 0}));
    // At step 0, Down returns false.
    EXPECT_FALSE(low.Down());
    EXPECT_EQ(low.Step(), 0);
    EXPECT_TRUE(low.Up());
    // Step 1 maps to 2047.
    EXPECT_EQ(f.Speakers(), (ChannelValues{2047, 2047}));
}

TEST(VolumeTest, WithoutMixerVolumeCommandsHaveNoEffect) {
    VolumeFixture f;
    f.system.m_deviceCount = 0;
    f.messages.Answer(platform::IDOK);
    ASSERT_FALSE(f.mixer.Open("", 10));
    CVolumeCtrl volume(f.mixer, 10);
    // With no mixer open, Up and Down fail and the step stays 10.
    EXPECT_FALSE(volume.Up());
    EXPECT_FALSE(volume.Down());
    EXPECT_EQ(volume.Step(), 10);
}

TEST(VolumeTest, ReloadTakesTheStoredStepClamped) {
    zem::testing::PrivateSuiteDirs dirs;
    VolumeFixture f;
    ASSERT_TRUE(f.mixer.Open("", 10));
    CVolumeCtrl volume(f.mixer, 10);
    // Reload reads HW_INFO/VOLUME_NUMBER, clamps it to 0..32 (unparsable text counts as 0) and
    // applies the step to the speakers.
    for (auto [stored, step] : {std::pair{"16", 16}, {"40", 32}, {"-5", 0}, {"junk", 0}}) {
        WriteString("HW_INFO", "VOLUME_NUMBER", stored);
        volume.Reload();
        EXPECT_EQ(volume.Step(), step) << stored;
        EXPECT_EQ(f.Speakers()[0], SpeakerVolumeForStep(step));
    }
    WriteString("HW_INFO", "VOLUME_NUMBER", "");
    // The ini is overwritten with only the section header, so the key is absent and Reload falls
    // back to kDefaultVolumeStep.
    std::ofstream(dirs.config() + "/Zemtuvo.ini") << "[HW_INFO]\n";
    volume.Reload();
    EXPECT_EQ(volume.Step(), kDefaultVolumeStep);
}

TEST(AudioSettingsTest, StoredValuesAreBroughtIntoRange) {
    struct Case {
        const char* ini;
        int soundType, audioSwitch, volume;
        bool nicam, polling;
    };
    // The type is clamped to 0..4 and AudioSwitch to that type's largest index, e.g. 3 becomes 2
    // for type 1. The volume defaults to 10 and is clamped to 0..32. In these cases NICAM follows
    // TDA9840Found, and polling follows TDA9873Found or MSP3410DFound.
    const Case cases[] = {
        {"", 0, 0, 10, false, false},
        {"[HW_INFO]\nVOLUME_NUMBER=40\n", 0, 0, 32, false, false},
        {"[PRODUCTINFO]\nSoundType=7\n[HW_INFO]\nAudioSwitch=9\n", 4, 4, 10, false, false},
        {"[PRODUCTINFO]\nSoundType=-1\n[HW_INFO]\nAudioSwitch=-4\nVOLUME_NUMBER=-1\n", 0, 0, 0, false, false},
        {"[PRODUCTINFO]\nSoundType=1\n[HW_INFO]\nAudioSwitch=3\nTDA9873Found=1\n", 1, 2, 10, false, true},
        {"[PRODUCTINFO]\nSoundType=0\n[HW_INFO]\nTDA9840Found=1\nMSP3415DFound=1\n", 0, 0, 10, true, false},
        {"[PRODUCTINFO]\nSoundType=3\n[HW_INFO]\nAudioSwitch=2\nMSP3410DFound=1\nTDA9840Found=1\n", 3, 2, 10,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        zem::testing::PrivateSuiteDirs dirs;
        std::ofstream(dirs.config() + "/Zemtuvo.ini") << c.ini;
        const CAudioSettings s = LoadAudioSettings();
        EXPECT_EQ(s.m_nSoundType, c.soundType);
        EXPECT_EQ(s.m_nAudioSwitch, c.audioSwitch);
        EXPECT_EQ(s.m_nVolumeStep, c.volume);
        EXPECT_EQ(s.m_bNicamDecoder, c.nicam);
        EXPECT_EQ(s.m_bPollingDecoder, c.polling);
    }
}

TEST(AudioSettingsTest, AStepOfFortyIsWrittenBackAsThirtyTwo) {
    zem::testing::PrivateSuiteDirs dirs;
    // With no SoundType the type is 0, so AudioSwitch=1 loads as 0. VOLUME_NUMBER=40 loads as 32,
    // and both are saved back as loaded.
    std::ofstream(dirs.config() + "/Zemtuvo.ini") << "[HW_INFO]\nVOLUME_NUMBER=40\nAudioSwitch=1\n";
    const CAudioSettings s = LoadAudioSettings();
    SaveAudioSettings(s.m_nAudioSwitch, s.m_nVolumeStep);
    EXPECT_EQ(ReadString("HW_INFO", "VOLUME_NUMBER", ""), "32");
    EXPECT_EQ(ReadString("HW_INFO", "AudioSwitch", ""), "0");
}

}  // namespace
}  // namespace zem
