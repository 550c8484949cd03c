/*
 * Tests the audio renderer inside a filter graph, fed by a push source and playing into a logging
 * output with a fake mixer supplying the level. Rig wires all three into a CMediaSystem, renders
 * the source's pin and exposes the graph's control and the renderer's counters. The tests push
 * 16-bit samples and check what reached the output, how level changes are ramped, how missing room
 * or a failed open turns into dropped frames, and which PCM formats the renderer's input accepts.
 */
#include "platform/media/filters/audio_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/wave_in.h"
#include "platform/media/base/base_filter.h"
#include "platform/media/filters/builtin_filters.h"
#include "platform/media/graph.h"
#include "platform/media/media_system.h"
#include "platform/mixer/fake_mixer.h"

namespace platform::media {
namespace {

using mixer::MixerComponent;

const CLSID kSourceClsid{0x5A6E00F1, 0x4D45, 0x4449, {0x41, 0, 0x53, 0x4F, 0x55, 0x52, 0, 1}};

MediaType PcmType(uint16_t channels, uint32_t rate, uint16_t bits) {
    MediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    // The fourth value is blockAlign, bytes per frame: 2 channels of 16 bits give 2 * 16 / 8 = 4.
    type.wave = {channels, rate, bits, static_cast<uint16_t>(channels * bits / 8)};
    return type;
}

// A source whose one pin offers the test's type and sends what the test pushes.
class CPushSource final : public CBaseFilter {
public:
    explicit CPushSource(MediaType type) : CBaseFilter(kSourceClsid) { out = AddPin<COut>("Capture", type); }
    void Push(const std::vector<int16_t>& samples) {
        IMediaSample* sample = out->GetDeliveryBuffer();
        ASSERT_NE(sample, nullptr);
        // Each sample is two bytes, so a vector of 2 * 441 values copies 1764 bytes.
        std::memcpy(sample->GetPointer(), samples.data(), samples.size() * 2);
        sample->SetActualDataLength(static_cast<long>(samples.size() * 2));
        out->Deliver(sample);
        sample->Release();
    }

    class COut final : public CBaseOutputPin {
    public:
        COut(CBaseFilter& filter, std::string name, MediaType type)
            : CBaseOutputPin(filter, std::move(name)), m_type(type) {}
        bool GetPreferredType(int index, MediaType* type) override {
            if (index != 0) return false;
            *type = m_type;
            return true;
        }

    protected:
        HRESULT CheckMediaType(const MediaType& type) override {
            return type == m_type ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
        }
        bool DecideBufferSize(const MediaType&, int& count, long& size) override {
            // Two buffers of 44100 * 4 bytes hold a second of 16-bit stereo at 44100 Hz each,
            // enough for the largest push here (4410 frames, 17640 bytes).
            count = 2;
            size = 44100 * 4;
            return true;
        }

    private:
        MediaType m_type;
    };
    COut* out;
};

// What the renderer handed to its output.
struct OutputLog {
    int opens = 0;
    int closes = 0;
    bool failOpen = false;
    // Counted in frames and drawn down by each Write; once it reaches zero every further frame is
    // refused and the renderer must drop it.
    size_t room = SIZE_MAX;  // frames the output takes in all
    std::vector<int16_t> played;
};

class CLoggingOutput final : public audio::ISoundOutput {
public:
    explicit CLoggingOutput(std::shared_ptr<OutputLog> log) : m_log(std::move(log)) {}
    int Open(const audio::WaveFormat&) override {
        ++m_log->opens;
        return m_log->failOpen ? audio::kWaveNoDriver : audio::kWaveOk;
    }
    size_t Write(const uint8_t* data, size_t frames) override {
        // Returning fewer frames than offered is how the output reports it is full.
        const size_t taken = std::min(frames, m_log->room);
        m_log->room -= taken;
        const auto* s = reinterpret_cast<const int16_t*>(data);
        // Assumes 16-bit stereo: each frame is two int16_t values.
        m_log->played.insert(m_log->played.end(), s, s + taken * 2);
        return taken;
    }
    // Nothing is ever queued, so the renderer never waits for the output to drain.
    size_t QueuedFrames() override { return 0; }
    void Close() override { ++m_log->closes; }
    std::string LastError() const override { return "test output refused"; }

private:
    std::shared_ptr<OutputLog> m_log;
};

struct Rig {
    CMediaSystem system;
    mixer::testing::FakeMixerSystem mixers;
    std::shared_ptr<OutputLog> log = std::make_shared<OutputLog>();
    ComPtr<IGraphBuilder> graph;
    CPushSource* source;
    // Owns the source; source is declared first so it is set before holdSource takes the
    // reference.
    ComPtr<IBaseFilter> holdSource;

    explicit Rig(MediaType type = PcmType(2, 44100, 16))
        : source(new CPushSource(type)), holdSource(source) {
        // The speakers line sits at half scale (32768) and the line source at full scale, which
        // the first test expects to halve the pushed samples.
        mixers.State().lines = {
            mixer::testing::MakeFakeLine("Speakers", MixerComponent::Speakers, false, 32768),
            mixer::testing::MakeFakeLine("Line", MixerComponent::Line, true, 65535)};
        // The level factory captures this, so a Rig must stay where it was built.
        RegisterAudioRenderer(system, {[log = log] { return std::make_unique<CLoggingOutput>(log); },
                                       [this] { return audio::MakeMixerLevel(mixers, MixerComponent::Line); }});
        EXPECT_EQ(CreateFilterGraph(system, graph.ReleaseAndGetAddressOf()), S_OK);
        EXPECT_EQ(graph->AddFilter(source, "Source"), S_OK);
    }
    HRESULT Render() { return graph->Render(source->out); }
    ComPtr<IMediaControl> Control() {
        ComPtr<IMediaControl> control;
        graph.As(control);
        return control;
    }
    AudioRendererCounts Counts() {
        ComPtr<IPin> peer;
        AudioRendererCounts counts;
        // Only a connected source pin has a renderer peer; otherwise the default counts are
        // returned.
        if (SUCCEEDED(source->out->ConnectedTo(peer.ReleaseAndGetAddressOf())))
            GetAudioRendererCounts(peer->Owner(), &counts);
        return counts;
    }
};

TEST(AudioRenderer, PlaysWhatArrivesAtTheMixersLevelAndRampsItsChanges) {
    Rig rig;
    ASSERT_EQ(rig.Render(), S_OK);
    ASSERT_EQ(rig.Control()->Run(), S_OK);
    EXPECT_EQ(rig.log->opens, 1);
    rig.source->Push(std::vector<int16_t>(2 * 441, 20000));  // 10 ms
    ASSERT_EQ(rig.log->played.size(), 2u * 441);
    // 20000 in, 10000 out: the renderer plays at the mixer's level from the first frame rather
    // than ramping up from silence.
    EXPECT_EQ(rig.log->played.front(), 10000) << "at the level from the start, not ramped up";
    EXPECT_EQ(rig.log->played.back(), 10000);

    // The speakers are muted by another program: the sound fades out instead of stopping.
    rig.mixers.State().lines[0].muted = {1, 1};
    // The fake mixer's change count only moves when bumped, so the renderer sees the mute only
    // after this increment.
    ++rig.mixers.State().changeCount;
    rig.source->Push(std::vector<int16_t>(2 * 4410, 20000));  // 100 ms
    const std::vector<int16_t>& out = rig.log->played;
    // A fade from 10000 to 0 over 882 frames is about 11.3 per frame, so no step between
    // successive left-channel values may exceed 25.
    for (size_t i = 2 * 441 + 2; i < out.size(); i += 2) ASSERT_LE(std::abs(out[i] - out[i - 2]), 25) << i;  // 10000 over 882 frames
    // Index 2 * 441 + 2 * 220 is 220 frames into the second buffer, about 5 ms at 44100 Hz.
    EXPECT_GT(out[2 * 441 + 2 * 220], 2000) << "still fading 5 ms after the change";
    EXPECT_EQ(out.back(), 0);

    EXPECT_EQ(rig.Control()->Stop(), S_OK);
    EXPECT_EQ(rig.log->closes, 1);
    const AudioRendererCounts counts = rig.Counts();
    EXPECT_EQ(counts.buffers, 2u);
    // Frames, not samples: 441 from the first push plus 4410 from the second.
    EXPECT_EQ(counts.framesPlayed, 441u + 4410u);
    EXPECT_EQ(counts.framesDropped, 0u);
}

TEST(AudioRenderer, WithoutRoomOrWithoutAnOutputTheSoundIsDroppedAndTheGraphRuns) {
    {
        Rig rig;
        rig.log->room = 100;
        ASSERT_EQ(rig.Render(), S_OK);
        ASSERT_EQ(rig.Control()->Run(), S_OK);
        rig.source->Push(std::vector<int16_t>(2 * 441, 1));
        EXPECT_EQ(rig.Counts().framesPlayed, 100u);
        // The output took 100 of the 441 frames; the other 341 are counted as dropped while the
        // graph keeps running.
        EXPECT_EQ(rig.Counts().framesDropped, 341u);
        rig.Control()->Stop();
    }
    {
        Rig rig;
        rig.log->failOpen = true;
        ASSERT_EQ(rig.Render(), S_OK);
        ASSERT_EQ(rig.Control()->Run(), S_OK);
        rig.source->Push(std::vector<int16_t>(2 * 441, 1));
        EXPECT_TRUE(rig.log->played.empty());
        // With the output refusing to open, every frame of the push is dropped instead of failing
        // the graph.
        EXPECT_EQ(rig.Counts().framesDropped, 441u);
        EXPECT_EQ(rig.Control()->Stop(), S_OK);
        EXPECT_EQ(rig.log->closes, 0) << "an output that did not open is not closed";
    }
}

TEST(AudioRenderer, TakesOnlyPcmItCanPlay) {
    MediaType video = PcmType(2, 44100, 16);
    video.majortype = MEDIATYPE_Video;
    MediaType compressed = PcmType(2, 44100, 16);
    compressed.subtype = MEDIASUBTYPE_NULL;
    MediaType badAlign = PcmType(2, 44100, 16);
    // The correct value for 16-bit stereo is 4, so 3 must be refused.
    badAlign.wave.blockAlign = 3;
    struct Case {
        const char* what;
        MediaType type;
        bool renders;
    };
    const Case cases[] = {
        {"16-bit stereo", PcmType(2, 44100, 16), true}, {"8-bit mono", PcmType(1, 8000, 8), true},
        {"24-bit", PcmType(2, 48000, 24), false},       {"six channels", PcmType(6, 48000, 16), false},
        {"not PCM", compressed, false},                 {"block size disagrees", badAlign, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own rig so the source offers only that case's type, and Connect is
        // tried directly on the renderer's first pin.
        Rig rig(c.type);
        ComPtr<IBaseFilter> renderer;
        ASSERT_EQ(rig.system.CreateInstance(CLSID_AudioRenderer, IBaseFilter::kIid, renderer.ReleaseAndGetVoidAddress()),
                  S_OK);
        ASSERT_EQ(rig.graph->AddFilter(renderer.Get(), "Renderer"), S_OK);
        ComPtr<IPin> in;
        ASSERT_EQ(renderer->GetPin(0, in.ReleaseAndGetAddressOf()), S_OK);
        EXPECT_EQ(SUCCEEDED(rig.source->out->Connect(in.Get(), nullptr)), c.renders);
    }
}

}  // namespace
}  // namespace platform::media
