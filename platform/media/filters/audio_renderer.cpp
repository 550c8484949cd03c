/*
 * An audio renderer filter with one PCM input pin: each sample is copied in slices into a scratch
 * buffer, ramped to the mixer level and written to a sound output, while counters track buffers,
 * frames played and frames dropped. Output and level come from factories when the filter is built;
 * the output is opened when the filter leaves Stopped and closed on Stop. Registration captures
 * the factories for each created filter, and the counters are read back through a cast.
 */
#include "platform/media/filters/audio_renderer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/audio/gain_ramp.h"
#include "platform/audio/sound_backend.h"
#include "platform/audio/wave_in.h"
#include "platform/media/base/base_filter.h"
#include "platform/media/filters/builtin_filters.h"
#include "platform/media/media_system.h"
#include "platform/mixer/mixer_backend.h"

namespace platform::media {

namespace {

// The PCM layout of a connection type; nullopt for anything the outputs cannot carry.
std::optional<audio::WaveFormat> PcmFormatOf(const MediaType& type) {
    // Only PCM audio in a wave format is taken, and the type's block alignment must match the one
    // derived from rate, bits and channels.
    if (!(type.majortype == MEDIATYPE_Audio) || !(type.subtype == MEDIASUBTYPE_PCM) ||
        !(type.formattype == FORMAT_WaveFormatEx))
        return std::nullopt;
    const audio::WaveFormat format =
        audio::MakePcmFormat(type.wave.samplesPerSec, type.wave.bitsPerSample, type.wave.channels);
    if (!audio::IsUsablePcm(format) || type.wave.blockAlign != format.blockAlign) return std::nullopt;
    return format;
}

class CAudioRenderer;

class CAudioInputPin final : public CBaseInputPin {
public:
    CAudioInputPin(CBaseFilter& filter, std::string name, CAudioRenderer& renderer)
        : CBaseInputPin(filter, std::move(name)), m_renderer(renderer) {}
    HRESULT Receive(IMediaSample* sample) override;

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        return PcmFormatOf(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

private:
    CAudioRenderer& m_renderer;
};

class CAudioRenderer final : public CBaseFilter {
public:
    // Either factory may be empty; a missing output leaves the renderer silent and a missing level
    // uses the default gain.
    explicit CAudioRenderer(const AudioRendererDevices& devices)
        : CBaseFilter(CLSID_AudioRenderer),
          m_output(devices.output ? devices.output() : nullptr),
          m_level(devices.level ? devices.level() : nullptr) {
        m_pin = AddPin<CAudioInputPin>("Audio Input pin", *this);
    }

    // Streaming thread.
    HRESULT Play(IMediaSample* sample) {
        std::lock_guard lock(m_streamLock);
        // Every received buffer is counted, played or not.
        m_buffers.fetch_add(1, std::memory_order_relaxed);
        const size_t bytes = static_cast<size_t>(std::max(0L, sample->GetActualDataLength()));
        // Nothing is written before a first Open, with the output closed, or while Paused; frames
        // count as dropped only once Open has set the block alignment.
        if (!m_ramp || !m_open || State() != FilterState::Running) {
            if (m_ramp) m_dropped.fetch_add(bytes / m_blockAlign, std::memory_order_relaxed);
            return S_OK;
        }
        const audio::StereoGain level = m_level ? m_level->Current() : audio::StereoGain{};
        const uint8_t* data = sample->GetPointer();
        // In slices of the scratch buffer: the sample itself belongs to its sender.
        const size_t slice = m_scratch.size() / m_blockAlign * m_blockAlign;
        // A trailing partial frame is neither written nor counted: 10 bytes of 4-byte frames
        // writes 8.
        for (size_t done = 0; done + m_blockAlign <= bytes;) {
            const size_t n = std::min(slice, (bytes - done) / m_blockAlign * m_blockAlign);
            std::memcpy(m_scratch.data(), data + done, n);
            m_ramp->Apply(m_scratch.data(), n, level);
            const size_t frames = n / m_blockAlign;
            // Frames the output does not take are counted as dropped.
            const size_t taken = m_output->Write(m_scratch.data(), frames);
            m_played.fetch_add(taken, std::memory_order_relaxed);
            m_dropped.fetch_add(frames - taken, std::memory_order_relaxed);
            done += n;
        }
        return S_OK;
    }

    AudioRendererCounts Counts() const {
        return {m_buffers.load(std::memory_order_relaxed), m_played.load(std::memory_order_relaxed),
                m_dropped.load(std::memory_order_relaxed)};
    }

protected:
    HRESULT OnPause() override {
        // The hook runs before the new state is stored, so State() is still the old one: the
        // output opens on leaving Stopped, not again on going from Paused to Run.
        if (State() == FilterState::Stopped) Open();
        return S_OK;
    }
    HRESULT OnRun(REFERENCE_TIME) override {
        if (State() == FilterState::Stopped) Open();
        return S_OK;
    }
    HRESULT OnStop() override {
        // The stream lock makes Stop wait for a Play in progress before closing the output.
        std::lock_guard lock(m_streamLock);
        if (m_open) m_output->Close();
        m_open = false;
        return S_OK;
    }

private:
    void Open() {
        std::lock_guard lock(m_streamLock);
        const std::optional<audio::WaveFormat> format = PcmFormatOf(m_pin->CurrentType());
        // With no usable connection type the previous ramp and open flag are kept.
        if (!format) return;
        m_blockAlign = format->blockAlign;
        // Starts at the current level, so the first sound is not ramped up from silence.
        m_ramp.emplace(*format, m_level ? m_level->Current() : audio::StereoGain{});
        m_open = m_output && m_output->Open(*format) == audio::kWaveOk;
        // The warning is printed at most once per renderer.
        if (!m_open && !m_told) {
            std::fprintf(stderr, "Audio Renderer: no sound output (%s); the sound is not played.\n",
                         m_output ? m_output->LastError().c_str() : "none configured");
            m_told = true;
        }
    }

    std::unique_ptr<audio::ISoundOutput> m_output;
    std::unique_ptr<audio::CMixerLevel> m_level;
    CAudioInputPin* m_pin = nullptr;
    std::mutex m_streamLock;
    std::optional<audio::CGainRamp> m_ramp;
    size_t m_blockAlign = 1;
    bool m_open = false;
    bool m_told = false;
    std::array<uint8_t, 8192> m_scratch{};
    std::atomic<uint64_t> m_buffers{0};
    std::atomic<uint64_t> m_played{0};
    std::atomic<uint64_t> m_dropped{0};
};

HRESULT CAudioInputPin::Receive(IMediaSample* sample) {
    if (sample == nullptr) return E_POINTER;
    // A stopped filter refuses samples; Play further drops them unless Running.
    if (Filter().State() == FilterState::Stopped) return VFW_E_WRONG_STATE;
    return m_renderer.Play(sample);
}

}  // namespace

AudioRendererDevices DefaultAudioRendererDevices(mixer::MixerComponent source) {
    return {[] { return audio::MakeSoundOutput(audio::ChooseSoundOutput()); },
            [source] {
                // A new mixer system is made each time the level factory runs.
                const auto mixers = mixer::MakeMixerSystem();
                return audio::MakeMixerLevel(*mixers, source);
            }};
}

void RegisterAudioRenderer(CMediaSystem& system, AudioRendererDevices devices) {
    system.RegisterClass(
        CLSID_AudioRenderer, "Audio Renderer",
        [devices = std::move(devices)](IBaseFilter** filter) {
            ComPtr<IBaseFilter> created(new CAudioRenderer(devices));
            *filter = created.Detach();
            return S_OK;
        },
        true);
}

bool GetAudioRendererCounts(IBaseFilter* filter, AudioRendererCounts* counts) {
    // Any other filter type, or a null counts pointer, gives false.
    auto* renderer = dynamic_cast<CAudioRenderer*>(filter);
    if (renderer == nullptr || counts == nullptr) return false;
    *counts = renderer->Counts();
    return true;
}

}  // namespace platform::media
