/*
 * Tests the tone synthesis, the card's audio routing and the virtual wave-in device. The first
 * tests call CToneSynth directly and measure pitches with ToneLevel, reading interleaved stereo
 * with stride 2 and offset 1 for the right channel. The later ones write the card state first,
 * then read the result back through CCardAudioOut or through a real-time capture from
 * CVcardWaveIn.
 */
#include "vcard/sound/station_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <numbers>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "common/testing/temp_dir.h"
#include "platform/audio/wave_in_queue.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/sound/card_audio_out.h"
#include "vcard/sound/tests/tone_detect.h"
#include "vcard/sound/vcard_wave_in.h"
#include "vcard/state/card_state.h"

namespace zem::vcard {
namespace {

using platform::audio::MakePcmFormat;
using platform::audio::WaveHeader;

// A std::set drops equal values, so its size matches the station count only when no two FM
// stations of one country get the same tone, compared as exact doubles.
TEST(StationSound, EveryFmStationOfACountryHasItsOwnPitch) {
    for (const CCountry& country : CBroadcastModel::BuiltIn().Countries()) {
        std::set<double> pitches;
        for (const CFMStation& fm : country.m_fm) pitches.insert(StationToneHz(fm.m_kHz));
        EXPECT_EQ(pitches.size(), country.m_fm.size()) << country.m_name;
    }
}

TEST(StationSound, StereoCarriesTwoPitchesAndMonoMixesThem) {
    CSoundProgram program{500, StereoRightToneHz(500)};
    // 44100 int16 values hold 22050 stereo frames, half a second; Render is offered pcm.size() * 2
    // = 88200 bytes and must fill all of them.
    std::vector<int16_t> pcm(44100 * 2 / 2);
    CToneSynth stereo(MakePcmFormat(44100, 16, 2));
    ASSERT_EQ(stereo.Render(program, reinterpret_cast<uint8_t*>(pcm.data()), pcm.size() * 2), pcm.size() * 2);
    // Stride 2 from index 0 reads only the left samples, which must carry 500 Hz and not the right
    // channel's 750 Hz.
    EXPECT_GT(testing::ToneLevel(pcm.data(), pcm.size(), 2, 44100, 500), 0.1);
    EXPECT_LT(testing::ToneLevel(pcm.data(), pcm.size(), 2, 44100, 750), 0.01);
    EXPECT_GT(testing::ToneLevel(pcm.data() + 1, pcm.size() - 1, 2, 44100, 750), 0.1);

    // The buffer is prefilled with 7 so the check shows that every byte was written; unsigned
    // 8-bit PCM is silent at 128.
    std::vector<uint8_t> silence(100, 7);
    CToneSynth mono(MakePcmFormat(8000, 8, 1));
    mono.Render(CSoundProgram{}, silence.data(), silence.size());
    EXPECT_EQ(silence, std::vector<uint8_t>(100, 128));
}

TEST(StationSound, SwitchingTheProgramFadesInsteadOfJumping) {
    constexpr uint32_t rate = 44100;
    CToneSynth synth(MakePcmFormat(rate, 16, 1));
    std::vector<int16_t> pcm;
    auto render = [&](const CSoundProgram& program, size_t frames) {
        const size_t at = pcm.size();
        pcm.resize(at + frames);
        synth.Render(program, reinterpret_cast<uint8_t*>(pcm.data() + at), frames * 2);
    };
    render({1000, 1000}, rate / 10 + 11);  // ends between zero crossings
    const size_t toSilence = pcm.size();
    render({}, rate / 50);
    const size_t toOther = pcm.size();
    render({500, 750}, rate / 50);
    // The steepest step of the 1 kHz tone itself; a cut would jump by up to its amplitude.
    const int tone = static_cast<int>(16000 * 2 * std::numbers::pi * 1000 / rate) + 1;
    // Checked from the 441st sample (rate / 100) on, with 20 of slack; the bound takes 16000 as
    // the amplitude: 16000 * 2π * 1000 / 44100 ≈ 2279.6, so tone is 2280.
    for (size_t i = rate / 100; i < pcm.size(); ++i)
        ASSERT_LE(std::abs(pcm[i] - pcm[i - 1]), tone + 20) << "jump at sample " << i;
    // 5 ms at 44100 Hz is 220.5 samples, truncated to 220, plus one: 221; by then the fade to
    // silence must have reached exact zero.
    const size_t fade = static_cast<size_t>(rate * CToneSynth::kFadeMs / 1000) + 1;
    EXPECT_EQ(pcm[toSilence + fade], 0);
    EXPECT_EQ(pcm[toOther - 1], 0);
    // Looks at the 661 samples (882 - 221) after the new program's fade-in; its 500 Hz tone must
    // sound in the mono output.
    EXPECT_GT(testing::ToneLevel(pcm.data() + toOther + fade, toOther - toSilence - fade, 1, rate, 500), 0.05);
}

TEST(CardAudioOut, FollowsTheCardsAudioSwitchAtOnce) {
    zem::testing::PrivateSuiteDirs dirs;
    const CCountry& country = CBroadcastModel::BuiltIn().Countries().front();
    ASSERT_FALSE(country.m_fm.empty());
    const CSoundProgram fm = FmStationProgram(country.m_fm.front());
    auto state = CCardState::Open();
    ASSERT_TRUE(state);
    state->SetCountry(country.m_name);
    state->SetFM(country.m_fm.front().m_kHz);
    CCardAudioOut out;
    struct Case {
        const char* what;
        uint8_t source;
        double leftHz;
    };
    for (const Case c : {Case{"FM", 1, fm.m_leftHz}, Case{"muted", 0, 0}, Case{"line", 2, 0},
                         Case{"FM again", 1, fm.m_leftHz}}) {
        // Current() is read right after each write with no wait; mute (0) and line (2) both give a
        // silent left channel, and returning to FM (1) brings back the station's pitch.
        state->SetSoundSource(c.source);
        EXPECT_EQ(out.Current().m_leftHz, c.leftHz) << c.what;
    }
}

// The mutex guards pcm because delivery may run on the device's own thread while the test reads
// the samples.
struct CollectingSink : platform::audio::IWaveInSink {
    std::mutex mutex;
    std::vector<int16_t> pcm;
    void OnWaveInOpen() override {}
    void OnWaveInClose() override {}
    void OnWaveInData(WaveHeader* h) override {
        std::lock_guard lock(mutex);
        const auto* s = reinterpret_cast<const int16_t*>(h->data);
        pcm.insert(pcm.end(), s, s + h->bytesRecorded / 2);
    }
};

TEST(VcardWaveIn, DeliversTheRoutedFmStationInRealTime) {
    zem::testing::PrivateSuiteDirs dirs;
    const CCountry& country = CBroadcastModel::BuiltIn().Countries().front();
    ASSERT_FALSE(country.m_fm.empty());
    const CFMStation& station = country.m_fm.front();
    {
        // The handle lives only in this scope; the settings stay in the shared state file for the
        // capture device to read.
        auto state = CCardState::Open();
        ASSERT_TRUE(state);
        state->SetCountry(country.m_name);
        state->SetFM(station.m_kHz);
        state->SetSoundSource(1);
    }
    const auto format = MakePcmFormat(22050, 16, 2);
    CollectingSink sink;
    CVcardWaveIn waveIn;
    std::unique_ptr<platform::audio::IWaveInDevice> device;
    ASSERT_EQ(waveIn.Open(format, sink, device), 0);
    // Each buffer is avgBytesPerSec / 10 bytes: at 22050 Hz, 16-bit stereo, 8820 bytes or 2205
    // frames, one tick.
    std::vector<std::vector<uint8_t>> storage(8, std::vector<uint8_t>(format.avgBytesPerSec / 10));
    std::vector<WaveHeader> headers(8);
    for (size_t i = 0; i < headers.size(); ++i) {
        headers[i] = WaveHeader{storage[i].data(), static_cast<uint32_t>(storage[i].size())};
        ASSERT_EQ(device->PrepareHeader(headers[i]), 0);
        ASSERT_EQ(device->AddBuffer(headers[i]), 0);
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(device->Start(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    device->Close();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::lock_guard lock(sink.mutex);
    // The first chunk comes one tick after Start, so 450 ms should yield four chunks, 0.4 s;
    // samples divided by 2 channels and the rate give seconds.
    const double delivered = static_cast<double>(sink.pcm.size()) / 2 / format.samplesPerSec;
    EXPECT_NEAR(delivered, 0.4, 0.15) << "paced by the clock, not as fast as possible";
    EXPECT_LE(delivered, seconds + 0.01);
    const double pitch = StationToneHz(station.m_kHz);
    EXPECT_GT(testing::ToneLevel(sink.pcm.data(), sink.pcm.size(), 2, 22050, pitch), 0.05);
    const double right = station.m_stereo ? StereoRightToneHz(pitch) : pitch;
    EXPECT_GT(testing::ToneLevel(sink.pcm.data() + 1, sink.pcm.size() - 1, 2, 22050, right), 0.05);
}

}  // namespace
}  // namespace zem::vcard
