// The TV program's sound path (virtual card's audio capture -> audio renderer -> output):
// - BM_SoundBuffer: CPU time for one 20 ms buffer of the streaming work: the card's
//   output asked (change count), the tone rendered, the mixer's level polled (the
//   virtual mixer's file), the gain ramp at a level below 1, the output written;
// - BM_SoundRun: the real graph, paced, for SOUND_BENCH_SECONDS (default 10) into an
//   output that plays in real time as a sound card does (and keeps its queue as
//   CAlsaSoundOutput does): process CPU share, frames dropped, underruns, and the
//   capture-to-speaker latency of each buffer's first sample (a card hands a buffer over
//   when it is full, so the buffer's length counts, then the sound queued ahead of it;
//   the virtual card's own scheduling delays are not counted), median and 95th
//   percentile. The
//   sound server's own latency (PipeWire's default quantum is about 21 ms) comes on top.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "common/testing/temp_dir.h"
#include "platform/audio/alsa_sound_output.h"
#include "platform/audio/gain_ramp.h"
#include "platform/audio/mixer_level.h"
#include "platform/audio/output_queue.h"
#include "platform/audio/wave_in.h"
#include "platform/media/filters/audio_renderer.h"
#include "platform/media/graph.h"
#include "platform/mixer/virtual_mixer.h"
#include "vcard/capture/virtual_capture.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/sound/card_audio_out.h"
#include "vcard/sound/station_sound.h"
#include "vcard/state/card_state.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
constexpr uint32_t kRate = 44100;
constexpr size_t kPeriodFrames = kRate / 50;  // the capture's 20 ms

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The card tuned to the model's first FM station, its sound switched to FM.
void TuneCard() {
    const auto& country = zem::vcard::CBroadcastModel::BuiltIn().Countries().front();
    auto state = zem::vcard::CCardState::Open();
    state->SetCountry(country.m_name);
    state->SetFM(country.m_fm.front().m_kHz);
    state->SetSoundSource(1);
}

void BM_SoundBuffer(benchmark::State& state) {
    zem::testing::PrivateSuiteDirs dirs;
    TuneCard();
    const audio::WaveFormat format = audio::MakePcmFormat(kRate, 16, 2);
    zem::vcard::CCardAudioOut card;
    zem::vcard::CToneSynth synth(format);
    auto mixer = mixer::OpenVirtualMixerAt(dirs.runtime() + "/vcard.mixer");
    mixer->SetVolume(mixer::kVirtualSpeakers, {40000, 40000});
    audio::CMixerLevel level(std::move(mixer), mixer::MixerComponent::Line);
    audio::CGainRamp ramp(format);
    std::vector<uint8_t> buffer(kPeriodFrames * 4);
    std::vector<uint8_t> scratch(buffer.size());
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        synth.Render(card.Current(), buffer.data(), buffer.size());
        std::copy(buffer.begin(), buffer.end(), scratch.begin());
        ramp.Apply(scratch.data(), scratch.size(), level.Current());
        benchmark::DoNotOptimize(scratch.data());
    }
    const double cpu = ProcessCpuSeconds() - cpuStart;
    // Fifty buffers make a second of sound.
    state.counters["core_pct"] = cpu / static_cast<double>(state.iterations()) * 50 * 100;
}
BENCHMARK(BM_SoundBuffer)->Unit(benchmark::kMicrosecond);

// Plays in real time as a sound card does: the queued sound runs out by the clock, and
// the output keeps its queue as CAlsaSoundOutput does (output_queue.h). Notes how long
// after its capture the first sample of each buffer is heard.
class CRealTimeDevice final : public audio::ISoundOutput {
public:
    int Open(const audio::WaveFormat&) override { return audio::kWaveOk; }
    size_t Write(const uint8_t*, size_t frames) override {
        using std::chrono::microseconds;
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(m_lock);
        const auto period = microseconds(1'000'000 * kPeriodFrames / kRate);
        if (m_end < now) {
            m_end = now + std::chrono::milliseconds(audio::kOutputLeadMs);
            if (m_buffers > 0) ++m_underruns;
        }
        const auto queued = static_cast<size_t>(std::chrono::duration<double>(m_end - now).count() * kRate);
        const size_t skip =
            audio::FramesToSkip(queued, frames, kRate * audio::kOutputLeadMs / 1000, kRate * audio::kOutputSlackMs / 1000);
        ++m_buffers;
        if (skip == frames) return 0;
        // A card hands a buffer over when it is full, so its first sample is a period old
        // on arrival, and is heard once what is queued ahead of it has played.
        m_latencyMs.push_back(
            std::chrono::duration<double, std::milli>(period + (m_end - now) - microseconds(1'000'000 * skip / kRate))
                .count());
        m_end += microseconds(1'000'000 * (frames - skip) / kRate);
        return frames - skip;
    }
    size_t QueuedFrames() override { return 0; }
    void Close() override {}
    std::string LastError() const override { return {}; }

    std::vector<double> Latencies() {
        std::lock_guard lock(m_lock);
        return m_latencyMs;
    }
    uint64_t Underruns() {
        std::lock_guard lock(m_lock);
        return m_underruns;
    }

private:
    std::mutex m_lock;
    Clock::time_point m_end;
    uint64_t m_buffers = 0;
    uint64_t m_underruns = 0;
    std::vector<double> m_latencyMs;
};

void BM_SoundRun(benchmark::State& state) {
    const char* env = std::getenv("SOUND_BENCH_SECONDS");
    const int seconds = env != nullptr ? std::max(1, std::atoi(env)) : 10;
    for (auto _ : state) {
        zem::testing::PrivateSuiteDirs dirs;
        TuneCard();
        media::CMediaSystem system;
        zem::vcard::RegisterVirtualCard(system);
        CRealTimeDevice* device = nullptr;
        media::RegisterAudioRenderer(
            system, {[&device] {
                         auto created = std::make_unique<CRealTimeDevice>();
                         device = created.get();
                         return created;
                     },
                     [] {
                         auto mixers = mixer::MakeVirtualMixerSystem();
                         return audio::MakeMixerLevel(*mixers, mixer::MixerComponent::Line);
                     }});
        std::vector<media::DeviceInfo> devices;
        ComPtr<media::IBaseFilter> capture;
        ComPtr<media::IGraphBuilder> graph;
        ComPtr<media::IPin> pin;
        ComPtr<media::IMediaControl> control;
        if (FAILED(system.EnumerateDevices(media::DeviceCategory::AudioInput, &devices)) || devices.empty() ||
            FAILED(system.BindDevice(devices.front(), capture.ReleaseAndGetAddressOf())) ||
            FAILED(media::CreateFilterGraph(system, graph.ReleaseAndGetAddressOf())) ||
            FAILED(graph->AddFilter(capture.Get(), "Audio Capture")) ||
            FAILED(capture->FindPin("Capture", pin.ReleaseAndGetAddressOf())) || FAILED(graph->Render(pin.Get())) ||
            FAILED(graph.As(control))) {
            state.SkipWithError("sound graph does not build");
            return;
        }
        const double cpuStart = ProcessCpuSeconds();
        control->Run();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        control->Stop();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        std::vector<double> latency = device->Latencies();
        std::sort(latency.begin(), latency.end());
        ComPtr<media::IPin> rendererPin;
        pin->ConnectedTo(rendererPin.ReleaseAndGetAddressOf());
        media::AudioRendererCounts counts;
        media::GetAudioRendererCounts(rendererPin->Owner(), &counts);
        state.counters["buffers"] = static_cast<double>(counts.buffers);
        state.counters["frames_dropped"] = static_cast<double>(counts.framesDropped);
        state.counters["underruns"] = static_cast<double>(device->Underruns());
        state.counters["core_pct"] = cpu / seconds * 100;
        state.counters["latency_median_ms"] = latency.empty() ? 0 : latency[latency.size() / 2];
        state.counters["latency_p95_ms"] = latency.empty() ? 0 : latency[latency.size() * 95 / 100];
    }
}
BENCHMARK(BM_SoundRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
