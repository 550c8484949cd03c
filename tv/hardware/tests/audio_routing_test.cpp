/*
 * Tests audio routing: which sound source the card gets when unmuted, how the tuner object's mute
 * and unmute route it through a host, and what startup does with and without a NICAM decoder. Each
 * case builds a fresh fake driver and reads back the calls it recorded.
 */
#include "tv/hardware/audio_routing.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/driver/fake_velt_driver.h"
#include "platform/ui/scripted_message_box.h"
#include "tv/channels/tuner_ctrl.h"

namespace zem {
namespace {

using testing::CFakeVeltDriver;

TEST(AudioRoutingTest, UnmutedSourceFollowsModeAndInput) {
    struct Case {
        bool fm;
        int video;
        int source;
    };
    // FM mode gives source 1 whatever the video input is. The tuner in TV mode gives 3, and either
    // external input (1 or 2) gives 2.
    const Case cases[] = {{false, 0, 3}, {false, 1, 2}, {false, 2, 2}, {true, 0, 1}, {true, 2, 1}};
    for (const Case& c : cases) EXPECT_EQ(UnmutedSoundSource(c.fm, c.video), c.source) << c.fm << c.video;
}

// The tuner object's mute, with a host that answers as the TV program does.
class RoutingHost : public ITunerHost {
public:
    bool fmMode = false;
    int videoSource = 0;
    int refreshes = 0;
    // Delegates to the free function, so the tuner unmutes to the same source the first test
    // checks.
    int UnmutedSoundSource() override { return zem::UnmutedSoundSource(fmMode, videoSource); }
    // Only video source 0 counts as the tuner.
    bool VideoSourceIsTuner() override { return videoSource == 0; }
    void RefreshSoundDisplay() override { ++refreshes; }
};

// Answers every read with the caller's default and writes nothing, so no settings file is
// involved.
class NoProfile : public ITunerProfile {
public:
    std::string SettingsFilePath() override { return {}; }
    std::string ApplicationDirectory() override { return {}; }
    int GetInt(const char*, const char*, int d) override { return d; }
    std::string GetString(const char*, const char*, const char* d, unsigned) override { return d; }
    void WriteString(const char*, const char*, const std::string&) override {}
};
// Declines every password request.
class NoPassword : public IPasswordPrompt {
public:
    std::optional<std::string> AskPassword(int) override { return std::nullopt; }
};

TEST(AudioRoutingTest, MuteAndUnmuteRouteTheSourceOfTheMode) {
    struct Case {
        bool fm;
        int video;
        int unmuted;
    };
    const Case cases[] = {{true, 0, 1}, {false, 0, 3}, {false, 1, 2}, {false, 2, 2}};
    // Covers FM, the tuner and both external inputs, each with its expected unmuted source.
    for (const Case& c : cases) {
        CFakeVeltDriver driver;
        NoProfile profile;
        platform::ScriptedMessageBox messages;  // muting shows no box
        NoPassword password;
        RoutingHost host;
        host.fmMode = c.fm;
        host.videoSource = c.video;
        {
            // The tuner lives in an inner scope, so the recorded sources are checked after it is
            // destroyed.
            CTunerCtrl tuner(TunerServices{driver, profile, messages, password, host, SystemLocalTime});
            tuner.Mute(true);
            EXPECT_TRUE(tuner.IsMuted());
            tuner.Mute(false);
            EXPECT_FALSE(tuner.IsMuted());
        }
        // Exactly two writes are expected: 0 when muting and the mode's source when unmuting.
        // Destroying the tuner adds none.
        EXPECT_EQ(driver.m_soundSources, (std::vector<int>{0, c.unmuted}));
        // Each of the two mute changes refreshes the sound display once.
        EXPECT_EQ(host.refreshes, 2);
    }
}

// Records what startup asks of the host: capture routing per video source and how often it mutes
// again.
class StartupHost : public IAudioStartupHost {
public:
    bool muted = false;
    int video = 0;
    std::vector<int> routed;
    int mutedAgain = 0;
    bool IsMuted() override { return muted; }
    int VideoSource() override { return video; }
    void RouteCaptureAudio(int videoSource) override { routed.push_back(videoSource); }
    void MuteAgain() override { ++mutedAgain; }
};

TEST(AudioRoutingTest, StartupRoutesBySoundDecoder) {
    struct Case {
        bool nicam, muted;
        int video;
        int nicamInits;
        std::vector<int> sources;
        std::vector<int> routed;
        int mutedAgain;
    };
    // With NICAM, the decoder is initialised once and the source is written directly (3 for the
    // tuner, 2 for input 2). Without NICAM, the capture audio is routed by video source instead.
    // When muted, no source or routing is written, and MuteAgain runs once.
    const Case cases[] = {
        {true, false, 0, 1, {3}, {}, 0},  {true, false, 2, 1, {2}, {}, 0}, {true, true, 0, 1, {}, {}, 1},
        {false, false, 1, 0, {}, {1}, 0}, {false, true, 0, 0, {}, {}, 1},
    };
    for (const Case& c : cases) {
        CFakeVeltDriver driver;
        CAudioSettings settings;
        settings.m_nSoundType = 1;
        settings.m_bNicamDecoder = c.nicam;
        // Type 1 at index 2 is SAP, whose Apply writes {1}; that is the single mode write every
        // case expects.
        CSoundMode mode(driver, 1, 2, false);
        StartupHost host;
        host.muted = c.muted;
        host.video = c.video;
        StartupAudio(driver, settings, mode, host);
        EXPECT_EQ(driver.m_nicamInits, c.nicamInits);
        EXPECT_EQ(driver.m_soundSources, c.sources);
        EXPECT_EQ(host.routed, c.routed);
        EXPECT_EQ(host.mutedAgain, c.mutedAgain);
        EXPECT_EQ(driver.m_tvSoundModes, (std::vector<int>{1}));  // the stored mode is applied
    }
}

}  // namespace
}  // namespace zem
