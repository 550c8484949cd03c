// The real recorder plays a file through ALSA's default device, which a private HOME's
// ~/.asoundrc points at a file: the device receives the file's sound unchanged.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/testing/temp_dir.h"
#include "platform/bus/bus_names.h"
#include "platform/profile/profile.h"

namespace audora {
namespace {

namespace fs = std::filesystem;

// Emits the low `bytes` bytes of value, least significant first, as the WAV header needs; for
// example Put(out, 0x1234, 2) writes 0x34 then 0x12, and higher bits are dropped.
void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV file of 16-bit stereo 44.1 kHz samples.
void WriteWav(const fs::path& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    // The vector holds interleaved left and right samples of two bytes each. The 36 added to the
    // RIFF size covers "WAVE", the 8-byte fmt header with its 16 bytes, and the 8-byte data
    // header.
    const auto data = static_cast<uint32_t>(samples.size() * 2);
    out << "RIFF";
    Put(out, 36 + data, 4);
    out << "WAVEfmt ";
    // The fmt chunk is 16 bytes: format tag 1 for PCM, 2 channels, 44100 frames per second.
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 2, 2);
    Put(out, 44100, 4);
    // Byte rate is the rate times the 4-byte block (2 channels of 2 bytes): 176400.
    Put(out, 44100 * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out << "data";
    Put(out, data, 4);
    // The samples' in-memory bytes follow the header directly; the test compares the device's
    // output with these same bytes.
    out.write(reinterpret_cast<const char*>(samples.data()), data);
}

TEST(AudoraPlayback, PlaysTheLastRecordingOnAlsasDefaultDevice) {
    // The variable must name the directory holding the Audora binary; without it the test fails
    // rather than skips.
    const char* bin = std::getenv("ZEM_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path home = dirs.root() / "home";
    const fs::path speaker = dirs.root() / "speaker.raw";
    fs::create_directories(home);
    fs::create_directories(dirs.root() / "records");
    // The default PCM converts through plug to S16_LE, 44100 Hz, stereo, which is the WAV's own
    // format, so nothing is resampled. The file plugin copies every frame to speaker.raw with no
    // header before handing it to the null device.
    std::ofstream(home / ".asoundrc")
        << "pcm.!default { type plug; slave { pcm \"speaker\"; format S16_LE; rate 44100; channels 2 } }\n"
        << "pcm.speaker { type file; slave.pcm \"null\"; file \"" << speaker.string() << "\"; format \"raw\" }\n";

    // 44100 / 2 frames times 2 channels gives 44100 samples, or 22050 frames.
    std::vector<int16_t> sound(44100 / 2 * 2);  // half a second
    // i / 2 is the frame index, so both channels of a frame get the same value of a 600 Hz sine
    // with amplitude 10000.
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<int16_t>(10000 * std::sin(static_cast<double>(i / 2) * 2 * 3.14159265 * 600 / 44100));
    const fs::path wav = dirs.root() / "records" / "tone.wav";
    WriteWav(wav, sound);
    // The settings point at the records folder and name the tone as the last recording, which "/p"
    // then opens.
    platform::WritePrivateProfileStringA("Record", "RecordLocation", (dirs.root() / "records").c_str(), "Audora.ini");
    platform::WritePrivateProfileStringA("Record", "LastRecordFile", wav.c_str(), "Audora.ini");

    using platform::bus::IdentityKind;
    // Each message is this prefix plus its uint32 number and two further arguments.
    const std::string send = "dbus-send --session --print-reply --dest=" +
                             platform::bus::IdentityBusName(IdentityKind::Class, "AUDORA") + " " +
                             platform::bus::IdentityObjectPath(IdentityKind::Class, "AUDORA") +
                             " org.zemtuvo.Window.Message uint32:";
    // "/p" opens the last recording; the play message plays it; the exit message ends.
    const std::string script = "'" + std::string(bin) +
                               "/Audora' /p & pid=$!\n"
                               "for i in $(seq 100); do " +
                               send + "3201 uint32:0 int32:0 2>/dev/null | grep -q 'int64 1' && break; sleep 0.1; done\n"
                               "sleep 1.5\n" +
                               send + "3204 uint32:0 int32:0 >/dev/null\nwait $pid\n";
    // The loop retries up to 100 times, 0.1 s apart, until the reply carries int64 1. The 1.5 s
    // wait outlasts the half-second tone before the exit message. The script ends with wait, so
    // its status is Audora's.
    std::ofstream(dirs.root() / "run.sh") << script;
    // The private HOME makes ALSA read the test's .asoundrc, and dbus-run-session gives the run
    // its own session bus. If timeout stops the run after 40 s, the exit-status check fails.
    const std::string command = "cd '" + dirs.root().string() + "' && HOME='" + home.string() +
                                "' ZEMTUVO_AUDIO=alsa QT_QPA_PLATFORM=offscreen timeout 40 "
                                "dbus-run-session -- sh run.sh >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A run killed by a signal fails here rather than in the status check.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::ifstream in(speaker, std::ios::binary);
    const std::vector<char> heard((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Equal size means every sample arrived once, with nothing added and nothing repeated.
    ASSERT_EQ(heard.size(), sound.size() * 2) << "the whole file, once";
    EXPECT_EQ(std::memcmp(heard.data(), sound.data(), heard.size()), 0) << "unchanged";
}

}  // namespace
}  // namespace audora
