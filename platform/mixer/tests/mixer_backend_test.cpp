#include "platform/mixer/mixer_backend.h"

#include <gtest/gtest.h>

#include "common/testing/temp_dir.h"

namespace platform::mixer {
namespace {

using zem::testing::PrivateSuiteDirs;
using zem::testing::ScopedEnv;

TEST(MixerBackendTest, EnvironmentChoosesTheBackend) {
    PrivateSuiteDirs dirs;
    {
        ScopedEnv env("ZEMTUVO_MIXER", "virtual");
        auto system = MakeMixerSystem();
        EXPECT_EQ(system->Backend(), MixerBackend::Virtual);
        EXPECT_EQ(system->DeviceCount(), 1);
        EXPECT_NE(system->Open(0), nullptr);
        EXPECT_EQ(system->Open(1), nullptr);
    }
    {
        ScopedEnv env("ZEMTUVO_MIXER", "none");
        auto system = MakeMixerSystem();
        EXPECT_EQ(system->Backend(), MixerBackend::None);
        EXPECT_EQ(system->DeviceCount(), 0);
        EXPECT_EQ(system->Open(0), nullptr);
    }
    {
        // Whatever cards this machine has, a device past the last cannot be opened.
        ScopedEnv env("ZEMTUVO_MIXER", "alsa");
        auto system = MakeMixerSystem();
        EXPECT_EQ(system->Backend(), MixerBackend::Alsa);
        EXPECT_EQ(system->Open(system->DeviceCount()), nullptr);
        EXPECT_EQ(system->Open(-1), nullptr);
    }
    {
        // Without a choice there is always a mixer: a sound card's or the virtual card's.
        ScopedEnv env("ZEMTUVO_MIXER", "");
        EXPECT_GE(MakeMixerSystem()->DeviceCount(), 1);
    }
}

TEST(MixerBackendTest, FullDuplexFollowsTheBackend) {
    EXPECT_TRUE(ProbeFullDuplex(MixerBackend::Virtual));
    EXPECT_FALSE(ProbeFullDuplex(MixerBackend::None));
}

}  // namespace
}  // namespace platform::mixer
