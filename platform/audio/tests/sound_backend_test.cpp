/*
 * Tests three choices: which sound output and input the environment setting picks, given whether
 * an ALSA default device exists. It also tests that the ALSA output writes a lead of silence
 * before the caller's frames and refuses to open without a device, and how many queued frames
 * FramesToSkip drops. Each case sets its ALSA configuration and environment through scoped
 * helpers, so nothing carries into the next case.
 */
#include "platform/audio/sound_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/alsa_sound_output.h"
#include "platform/audio/output_queue.h"
#include "platform/audio/tests/alsa_config.h"
#include "platform/audio/wave_in.h"

namespace platform::audio {
namespace {

using testing::ScopedAlsaConfig;

TEST(SoundBackend, TheSettingChoosesElseWhetherAlsasDefaultDeviceOpens) {
    struct Case {
        const char* setting;
        bool hasDefaultDevice;
        SoundOutputKind expected;
    };
    // An explicit "alsa" or "virtual" wins whether or not a device exists. An empty setting falls
    // back on whether the default device opens. The unrecognised "speakers" with no device gives
    // Virtual.
    const Case cases[] = {
        {"alsa", false, SoundOutputKind::Alsa},     {"virtual", true, SoundOutputKind::Virtual},
        {"", true, SoundOutputKind::Alsa},          {"", false, SoundOutputKind::Virtual},
        {"speakers", false, SoundOutputKind::Virtual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + (c.hasDefaultDevice ? " with" : " without") + " a device");
        // A default PCM of type null counts as a device that opens, while a configuration holding
        // only a newline defines no default device.
        ScopedAlsaConfig alsa(c.hasDefaultDevice ? "pcm.default { type null }\n" : "\n");
        zem::testing::ScopedEnv setting("ZEMTUVO_AUDIO", c.setting);
        EXPECT_EQ(ChooseSoundOutput(), c.expected);
    }
    zem::testing::ScopedEnv in("ZEMTUVO_AUDIO_IN", "alsa");
    EXPECT_EQ(ChooseSoundInput(), SoundInputKind::Alsa);
    // Nested inside the "alsa" scope, an empty input setting picks the card input instead.
    zem::testing::ScopedEnv card("ZEMTUVO_AUDIO_IN", "");
    EXPECT_EQ(ChooseSoundInput(), SoundInputKind::Card);
}

TEST(AlsaSoundOutput, PlaysBehindALeadOfSilenceOnTheDefaultDevice) {
    zem::testing::TempDir dir;
    const std::string out = (dir / "speaker.raw").string();
    {
        // Routes the default device into a file so the exact bytes played can be read back once
        // Close has flushed them.
        ScopedAlsaConfig alsa(ScopedAlsaConfig::FileDevice(out));
        CAlsaSoundOutput output;
        ASSERT_EQ(output.Open(MakePcmFormat(44100, 16, 2)), kWaveOk) << output.LastError();
        // 1000 frames of 16-bit stereo at 4 bytes each, with values 1 to 251, so no sound byte is
        // zero and the silent lead stays distinguishable.
        std::vector<uint8_t> sound(1000 * 4);
        for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<uint8_t>(i % 251 + 1);
        EXPECT_EQ(output.Write(sound.data(), 1000), 1000u);
        output.Close();
        std::ifstream in(out, std::ios::binary);
        const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Frames are computed before bytes with integer division: were kOutputLeadMs 50, 44100 *
        // 50 / 1000 = 2205 frames, times 4 = 8820 bytes.
        const size_t lead = 44100 * kOutputLeadMs / 1000 * 4;
        ASSERT_EQ(written.size(), lead + sound.size());
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + lead), std::vector<uint8_t>(lead, 0));
        EXPECT_EQ(std::vector<uint8_t>(written.begin() + lead, written.end()), sound);
    }
    {
        ScopedAlsaConfig alsa("\n");
        CAlsaSoundOutput output;
        // With no default device Open reports a missing driver, and the error text names the ALSA
        // default device.
        EXPECT_EQ(output.Open(MakePcmFormat(44100, 16, 2)), kWaveNoDriver);
        EXPECT_NE(output.LastError().find("ALSA default device"), std::string::npos) << output.LastError();
        // A device that failed to open takes no frames.
        EXPECT_EQ(output.Write(reinterpret_cast<const uint8_t*>("abcd"), 1), 0u);
        // A 24-bit format yields a bad-format result rather than a missing driver, so the format
        // is judged before the device is looked up.
        EXPECT_EQ(output.Open(MakePcmFormat(44100, 24, 2)), kWaveBadFormat);
    }
}

TEST(OutputQueue, SoundQueuedPastTheLeadAndSlackIsCaughtUpFromTheNextBuffer) {
    struct Case {
        size_t queued;
        size_t frames;
        size_t skip;
    };
    // Lead 30 and slack 40 frames.
    for (const Case c : {Case{0, 20, 0}, Case{70, 20, 0}, Case{71, 20, 20}, Case{90, 80, 60}, Case{500, 50, 50}}) {
        // With lead 30 and slack 40, up to 70 queued frames skip nothing. At 71 the whole 20-frame
        // buffer goes. At 90 with 80 frames, 90 - 30 = 60 brings the queue back to the lead. At
        // 500 no more than the 50 frames offered can be skipped.
        EXPECT_EQ(FramesToSkip(c.queued, c.frames, 30, 40), c.skip) << c.queued << " queued";
    }
}

}  // namespace
}  // namespace platform::audio
