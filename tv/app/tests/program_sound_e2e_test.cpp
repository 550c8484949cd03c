// The TV program's sound end to end: the real program with the virtual card plays the
// tuned station through ALSA's default device, which a private HOME's ~/.asoundrc
// points at a file. The file carries the station's tone at the level the volume steps
// and the mixer set, follows the volume commands, and falls silent on the mute command.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/ids/ids.h"
#include "common/settings/settings.h"
#include "common/testing/temp_dir.h"
#include "platform/bus/dbus_bus.h"
#include "platform/bus/testing/bus_test_environment.h"
#include "platform/bus/testing/child_process.h"
#include "tv/app/tests/installed_suite.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/sound/station_sound.h"
#include "vcard/sound/tests/tone_detect.h"
#include "vcard/state/card_state.h"

namespace zem::tv {
namespace {

using namespace std::chrono_literals;
using zem::testing::BusTestEnvironment;
using zem::testing::WaitFor;

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new BusTestEnvironment);

constexpr auto kWait = 15s;
constexpr size_t kRate = 44100;
constexpr size_t kFrame = 4;  // 16-bit stereo
constexpr size_t kSecond = kRate * kFrame;

// Amplitude (full scale 32768) of the pitch on the left channel of frames [from, to).
double LeftAmplitude(const std::vector<int16_t>& pcm, size_t from, size_t to, double hz) {
    return std::sqrt(vcard::testing::ToneLevel(pcm.data() + 2 * from, 2 * (to - from), 2, kRate, hz)) * 32768;
}

TEST(TvProgramSound, TheStationsToneAtTheSetVolumeThenSilenceWhenMuted) {
    platform::bus::CDBusMessageBus& bus = BusTestEnvironment::bus();
    zem::testing::PrivateSuiteDirs dirs;
    ASSERT_TRUE(testing::InstallSuite());
    WriteInt("MAINFRM_INFO", "VideoBuffer", 2);
    WriteInt("TVInfo", "ChAir", 4);  // E5: "Erstes Land"
    WriteString("TVInfo", "TVSystem", "PALBG");
    WriteInt("HW_INFO", "VOLUME_NUMBER", 16);  // half the speakers' range

    const std::filesystem::path home = dirs.root() / "home";
    const std::string speaker = (dirs.root() / "speaker.raw").string();
    std::filesystem::create_directories(home);
    std::ofstream(home / ".asoundrc")
        << "pcm.!default { type plug; slave { pcm \"speaker\"; format S16_LE; rate 44100; channels 2 } }\n"
        << "pcm.speaker { type file; slave.pcm \"null\"; file \"" << speaker << "\"; format \"raw\" }\n";
    zem::testing::ScopedEnv homeEnv("HOME", home.string());
    zem::testing::ScopedEnv audioEnv("ZEMTUVO_AUDIO", "alsa");
    zem::testing::ScopedEnv mixerEnv("ZEMTUVO_MIXER", "virtual");
    auto written = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(speaker, ec);
        return ec ? uintmax_t{0} : size;
    };

    zem::testing::ChildProcess tv({std::string(std::getenv("ZEM_BIN_DIR")) + "/Zemtuvo"});
    ASSERT_TRUE(tv.Started());
    ASSERT_TRUE(WaitFor([&] { return written() >= 2 * kSecond; }, kWait)) << "no sound reached the device";

    // Eight volume steps down (step 8: a quarter of the speakers' range), as the remote does.
    const auto window = bus.FindWindowA(nullptr, ids::kTvProgram.title);
    ASSERT_NE(window, platform::bus::kNoWindow);
    const size_t halfUntil = written() / kFrame;
    for (int i = 0; i < 8; ++i) ASSERT_EQ(bus.SendMessageA(window, ids::kMsgCommand, ids::cmd::kVolume, 1), 1);
    // Sent means done: what is written from here on was played at the new volume.
    const size_t quarterAt = written() / kFrame;
    ASSERT_TRUE(WaitFor([&] { return written() >= (quarterAt + kRate) * kFrame; }, kWait));

    // Mute.
    const size_t quarterUntil = written() / kFrame;
    ASSERT_EQ(bus.SendMessageA(window, ids::kMsgCommand, ids::cmd::kMute, 0), 1);
    const size_t mutedAt = written() / kFrame;
    ASSERT_TRUE(WaitFor([&] { return written() >= (mutedAt + kRate) * kFrame; }, kWait));
    auto card = vcard::CCardState::Open();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Read().m_soundSource, 0) << "the card's sound is switched off";

    bus.PostMessageA(bus.FindWindowA(nullptr, ids::kTvProgram.title), ids::WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !tv.Running(); }, kWait));
    EXPECT_EQ(tv.ExitCode(), 0);

    std::ifstream in(speaker, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);

    const vcard::CBroadcastModel model = vcard::CBroadcastModel::Load();
    const vcard::CCountry* country = model.FindCountry("West Europe(PALBG)");
    ASSERT_NE(country, nullptr);
    double pitch = 0;
    for (const auto& station : country->m_tv)
        if (station.m_name == "Erstes Land") pitch = vcard::StationToneHz(station.m_pictureKHz);
    ASSERT_GT(pitch, 0);
    // The card's tone (16000) through the line input (50000 of 65535) and the speakers.
    const double line = 16000.0 * 50000 / 65535;
    const size_t margin = kRate / 5;  // the change is heard within a buffer and a ramp
    EXPECT_NEAR(LeftAmplitude(pcm, halfUntil - kRate / 2, halfUntil, pitch), line * 32767 / 65535, line * 0.05)
        << "at volume step 16";
    EXPECT_NEAR(LeftAmplitude(pcm, quarterAt + margin, quarterUntil, pitch), line * 16383 / 65535, line * 0.03)
        << "at volume step 8";
    int loudest = 0;
    for (size_t i = 2 * (mutedAt + margin); i < pcm.size(); ++i) loudest = std::max(loudest, std::abs(pcm[i]));
    EXPECT_EQ(loudest, 0) << "muted";
}

}  // namespace
}  // namespace zem::tv
