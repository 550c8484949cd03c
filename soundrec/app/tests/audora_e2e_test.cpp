// Runs the real program on a private bus with the virtual card tuned to an FM station.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "common/testing/temp_dir.h"
#include "platform/bus/bus_names.h"
#include "platform/profile/profile.h"
#include "soundrec/wave/wave_file.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/sound/station_sound.h"
#include "vcard/sound/tests/tone_detect.h"
#include "vcard/state/card_state.h"

namespace audora {
namespace {

namespace fs = std::filesystem;

// Runs a shell script on a private bus in `work`; returns its exit status.
int RunScript(const fs::path& work, const std::string& script, int seconds) {
    // The script is written into `work` and run from there, so relative paths in it resolve
    // against `work`.
    std::ofstream(work / "run.sh") << script;
    // The offscreen platform needs no display. The time limit bounds a hung run, and
    // dbus-run-session gives the script a private session bus that ends with it.
    const std::string command = "cd '" + work.string() + "' && QT_QPA_PLATFORM=offscreen timeout " +
                                std::to_string(seconds) + " dbus-run-session -- sh run.sh >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // -1 when the shell did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The seconds of sound a recording in `records` holds; -1 when there is not exactly one
// or it cannot be read.
double RecordedSeconds(const fs::path& records) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(records)) files.push_back(entry.path());
    if (files.size() != 1) return -1;
    CWaveFile wav;
    if (wav.Open(files[0].c_str(), nullptr, CWaveFile::kModeRead) != kWaveFileOk) return -1;
    // Seconds are data bytes over the byte rate. For example, 529200 bytes at 176400 bytes/s is
    // 3.0.
    return static_cast<double>(wav.GetDataSize()) / wav.GetFormat()->avgBytesPerSec;
}

TEST(AudoraProgram, AKilledOrSignalledRecorderLeavesItsSound) {
    const char* bin = std::getenv("ZEM_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const struct {
        const char* signal;
        int exitCode;  // of the recorder
    } cases[] = {{"KILL", 128 + 9}, {"TERM", 0}, {"INT", 0}, {"HUP", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        zem::testing::PrivateSuiteDirs dirs;
        const fs::path records = dirs.root() / "records";
        const fs::path work = dirs.root() / "work";
        fs::create_directories(work);
        // Set before the run so that the recorder writes into `records`.
        platform::WritePrivateProfileStringA("Record", "RecordLocation", records.string().c_str(), "Audora.ini");
        // Three seconds after the recording's file appears, the signal.
        const std::string script = "'" + std::string(bin) +
                                   "/Audora' /r60 /q1 & pid=$!\n"
                                   "for i in $(seq 200); do ls records/*.wav >/dev/null 2>&1 && break; sleep 0.05; "
                                   "done\n"
                                   "sleep 3; kill -" +
                                   c.signal +
                                   " $pid; wait $pid; echo $? > status\n";
        fs::create_directories(records);
        // /r60 /q1 asks for sixty seconds at CD quality, so the signal arrives mid-recording. The
        // poll waits at most 200 × 0.05 = 10 s for the file to appear.
        ASSERT_EQ(RunScript(dirs.root(), script, 40), 0);
        std::ifstream status(dirs.root() / "status");
        int code = -1;
        // The recorder's exit code, as written by `wait` into the status file.
        status >> code;
        EXPECT_EQ(code, c.exitCode);
        const double seconds = RecordedSeconds(records);
        // The signal comes three seconds after the file appears, so the kept sound should last
        // between two and four seconds.
        EXPECT_GE(seconds, 2.0);
        EXPECT_LE(seconds, 4.0);
        // The written settings are checked only for the runs where the recorder exited with 0.
        if (c.exitCode == 0) {
            // 44100 Hz is the rate of preset 1, chosen by /q1.
            EXPECT_EQ(platform::GetPrivateProfileIntA("Record", "SampleRate", 0, "Audora.ini"), 44100)
                << "the settings were written";
            char last[300] = {};
            platform::GetPrivateProfileStringA("Record", "LastRecordFile", "", last, sizeof last, "Audora.ini");
            EXPECT_EQ(fs::path(last).parent_path(), records);
        }
    }
}

TEST(AudoraProgram, ATimedFmRecordingLeavesTheStationsSoundUnderItsAutomaticName) {
    const char* bin = std::getenv("ZEM_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path records = dirs.root() / "records";
    const fs::path work = dirs.root() / "work";
    fs::create_directories(work);
    platform::WritePrivateProfileStringA("Record", "RecordLocation", records.string().c_str(), "Audora.ini");

    // A stereo FM station of the built-in model, routed to the card's sound output.
    const zem::vcard::CCountry& country = zem::vcard::CBroadcastModel::BuiltIn().Countries().front();
    // The last stereo station of the first country, or its first station when none is stereo.
    const zem::vcard::CFMStation* station = &country.m_fm.front();
    for (const auto& fm : country.m_fm)
        if (fm.m_stereo) station = &fm;
    {
        // The card state is held only inside this block, so it is released before the recorder
        // starts.
        auto state = zem::vcard::CCardState::Open();
        ASSERT_TRUE(state);
        state->SetCountry(country.m_name);
        state->SetFM(station->m_kHz);
        state->SetSoundSource(1);
    }

    // Five seconds at CD quality, run from `work`, so the recorder's log would appear there.
    const std::string command = "cd '" + work.string() +
                                "' && QT_QPA_PLATFORM=offscreen timeout 40 dbus-run-session -- '" +
                                std::string(bin) + "/Audora' /r5 /q1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(records)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    // The automatic name is "20" followed by twelve more digits and ".wav".
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("20[0-9]{12}\\.wav")));
    char last[300] = {};
    platform::GetPrivateProfileStringA("Record", "LastRecordFile", "", last, sizeof last, "Audora.ini");
    EXPECT_EQ(fs::path(last), files[0]);
    EXPECT_FALSE(fs::exists(work / "Audora.log")) << "an empty log is removed at exit";

    CWaveFile wav;
    ASSERT_EQ(wav.Open(files[0].c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    const WaveFormat& format = *wav.GetFormat();
    EXPECT_EQ(format.samplesPerSec, 44100u);
    EXPECT_EQ(format.bitsPerSample, 16u);
    EXPECT_EQ(format.channels, 2u);
    const double seconds = static_cast<double>(wav.GetDataSize()) / format.avgBytesPerSec;
    EXPECT_NEAR(seconds, 5.0, 0.1);

    // The data is read as interleaved 16-bit samples: left at even indexes, right at odd ones.
    // ToneLevel is given a stride of 2, and starting one sample in selects the right channel.
    std::vector<int16_t> pcm(wav.GetDataSize() / 2);
    std::ifstream in(files[0], std::ios::binary);
    in.seekg(static_cast<std::streamoff>(wav.GetDataOffset()));
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    const double left = zem::vcard::StationToneHz(station->m_kHz);
    // A mono station should carry the same tone on both channels.
    const double right = station->m_stereo ? zem::vcard::StereoRightToneHz(left) : left;
    using zem::vcard::testing::ToneLevel;
    EXPECT_GT(ToneLevel(pcm.data(), pcm.size(), 2, 44100, left), 0.05);
    EXPECT_GT(ToneLevel(pcm.data() + 1, pcm.size() - 1, 2, 44100, right), 0.05);
    // A pitch 100 Hz away from the station's tone must stay near silence.
    EXPECT_LT(ToneLevel(pcm.data(), pcm.size(), 2, 44100, left + 100), 0.01) << "only the station's pitch";
}

TEST(AudoraProgram, ASecondStartLeavesTheFirstAndTheBusMessagesReachIt) {
    const char* bin = std::getenv("ZEM_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path work = dirs.root() / "work";
    fs::create_directories(work);
    platform::WritePrivateProfileStringA("Record", "RecordLocation",
                                         (dirs.root() / "records").string().c_str(), "Audora.ini");
    using platform::bus::IdentityKind;
    // The bus name and object path under which the first instance's "AUDORA" class window can be
    // reached.
    const std::string name = platform::bus::IdentityBusName(IdentityKind::Class, "AUDORA");
    const std::string path = platform::bus::IdentityObjectPath(IdentityKind::Class, "AUDORA");
    const std::string audora = "'" + std::string(bin) + "/Audora'";
    // Each use appends a message number and its two arguments. A reply of "int64 1" is taken as
    // the window's answer.
    const std::string send = "dbus-send --session --print-reply --dest=" + name + " " + path +
                             " org.zemtuvo.Window.Message uint32:";
    // The first waits on the bus; the second finds it and ends at once; the first answers
    // the request to come to the front; then the first
    // takes a recording format (22050 Hz, 16 bits, stereo) and the exit message.
    const std::string script = audora +
                               " & first=$!\n"
                               "for i in $(seq 100); do dbus-send --session --print-reply "
                               "--dest=org.freedesktop.DBus /org/freedesktop/DBus "
                               "org.freedesktop.DBus.NameHasOwner string:" +
                               name +
                               " | grep -q true && break; sleep 0.1; done\n"
                               "timeout 10 " +
                               audora +
                               " || exit 10\n"
                               "kill -0 $first || exit 11\n" +
                               send + "6 uint32:1 int32:0 | grep -q 'int64 1' || exit 14\n" + send +
                               "3203 uint32:22050 int32:4098 | grep -q 'int64 1' || exit 12\n" + send +
                               "3204 uint32:0 int32:0 >/dev/null || exit 13\n"
                               "wait $first\n";
    std::ofstream(work / "run.sh") << script;
    const std::string command =
        "cd '" + work.string() +
        "' && QT_QPA_PLATFORM=offscreen timeout 60 dbus-run-session -- sh run.sh >/dev/null 2>&1";
    // The whole script gets sixty seconds.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The format sent over the bus must be found in the settings file after the first instance
    // exits.
    EXPECT_EQ(platform::GetPrivateProfileIntA("Record", "SampleRate", 0, "Audora.ini"), 22050);
    EXPECT_EQ(platform::GetPrivateProfileIntA("Record", "BitPerSec", 0, "Audora.ini"), 16);
    EXPECT_EQ(platform::GetPrivateProfileIntA("Record", "Channels", 0, "Audora.ini"), 2);
}

}  // namespace
}  // namespace audora
