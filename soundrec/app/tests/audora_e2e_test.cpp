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
    const zem::vcard::CFMStation* station = &country.m_fm.front();
    for (const auto& fm : country.m_fm)
        if (fm.m_stereo) station = &fm;
    {
        auto state = zem::vcard::CCardState::Open();
        ASSERT_TRUE(state);
        state->SetCountry(country.m_name);
        state->SetFM(station->m_kHz);
        state->SetSoundSource(1);
    }

    const std::string command = "cd '" + work.string() +
                                "' && QT_QPA_PLATFORM=offscreen timeout 40 dbus-run-session -- '" +
                                std::string(bin) + "/Audora' /r5 /q1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(records)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("[0-9]{10}\\.wav")));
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
    EXPECT_GE(seconds, 4.0);
    EXPECT_LE(seconds, 5.5);

    std::vector<int16_t> pcm(wav.GetDataSize() / 2);
    std::ifstream in(files[0], std::ios::binary);
    in.seekg(static_cast<std::streamoff>(wav.GetDataOffset()));
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    const double left = zem::vcard::StationToneHz(station->m_kHz);
    const double right = station->m_stereo ? zem::vcard::StereoRightToneHz(left) : left;
    using zem::vcard::testing::ToneLevel;
    EXPECT_GT(ToneLevel(pcm.data(), pcm.size(), 2, 44100, left), 0.05);
    EXPECT_GT(ToneLevel(pcm.data() + 1, pcm.size() - 1, 2, 44100, right), 0.05);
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
    const std::string name = platform::bus::IdentityBusName(IdentityKind::Class, "AUDORA");
    const std::string path = platform::bus::IdentityObjectPath(IdentityKind::Class, "AUDORA");
    const std::string audora = "'" + std::string(bin) + "/Audora'";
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
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(platform::GetPrivateProfileIntA("Record", "SampleRate", 0, "Audora.ini"), 22050);
    EXPECT_EQ(platform::GetPrivateProfileIntA("Record", "BitPerSec", 0, "Audora.ini"), 16);
    EXPECT_EQ(platform::GetPrivateProfileIntA("Record", "Channels", 0, "Audora.ini"), 2);
}

}  // namespace
}  // namespace audora
