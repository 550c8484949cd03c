/*
 * Simulates an analog TV capture card as media filters: a video capture filter with capture,
 * preview and optional VBI pins, a crossbar that picks the video and audio inputs, and an optional
 * PCM audio capture filter. All of them share one CVirtualSignal, which holds the routed inputs,
 * the TV standard, the color controls and a callback that reports the tuned station. The crossbar
 * writes the routes, and the decoder interfaces write the standard and colors. While a filter
 * runs, its paced loop calls StreamFrame or StreamTick, each of which reads that shared state and
 * returns the length of what it delivered. RegisterVirtualCard creates the shared signal and
 * registers factories, so every filter made for the card uses it.
 */
#include "vcard/capture/virtual_capture.h"

#include "platform/media/base/base_filter.h"
#include "platform/media/filters/audio_renderer.h"
#include "platform/media/graph_interfaces.h"
#include "vcard/capture/paced_loop.h"
#include "vcard/capture/picture_text.h"
#include "vcard/capture/test_picture.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/sound/card_audio_out.h"
#include "vcard/sound/station_sound.h"
#include "vcard/state/card_state.h"
#include "vcard/vbi/model_station.h"
#include "vcard/vbi/vbi_generator.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>

namespace zem::vcard {

using namespace platform;
using namespace platform::media;

namespace {

// Byte value written across whole VBI fields on the external inputs, which carry no data.
constexpr uint8_t kBlankingLevel = 16;

// Default tuner query, used when no callback is given. It reads a snapshot of the card's state,
// finds its country (the active one when the snapshot names none) and computes reception from the
// snapshot's divider and band word. A default, unreceived TunedSignal comes back when the state
// can't be opened, the country is unknown, or reception isn't locked to a station.
TunedSignal ReadCardState() {
    TunedSignal signal;
    auto state = CCardState::Open();
    if (!state) return signal;
    const CCardSnapshot snapshot = state->Read();
    // A function-local static is initialized only once, so the broadcast model is loaded on the
    // first call and reused afterwards.
    static const CBroadcastModel model = CBroadcastModel::Load();
    const CCountry* country =
        model.FindCountry(snapshot.m_country.empty() ? ActiveCountryName() : snapshot.m_country);
    if (country == nullptr) return signal;
    const CTVReception reception =
        CBroadcastModel::ReceiveTV(*country, snapshot.m_divider, snapshot.m_bandWord);
    if (reception.m_quality == EReception::Locked && reception.m_station != nullptr) {
        signal.received = true;
        signal.station = reception.m_station->m_name;
        signal.model = reception.m_station;
    }
    return signal;
}

// Mixes each byte of the name into the hash by xor, then multiply, wrapping modulo 2^32. The same
// station name therefore always gives the same picture seed.
uint32_t Seed(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// Builds the video format the pins offer. Bit depth and compression follow the subtype: YUY2 gets
// 16 bits and its FourCC, YV12 gets 12 bits, RGB24 gets 24 bits with BI_RGB, and RGB555 falls
// through to 16 bits with BI_RGB. A 525-line standard gets the shorter frame length, and the
// sample size comes from VideoFrameBytes.
MediaType VideoType(const GUID& subtype, int width, int height, bool ntsc) {
    MediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.formattype = FORMAT_VideoInfo;
    type.video.avgTimePerFrame = ntsc ? 333667 : 400000;
    type.video.bmiHeader.width = width;
    type.video.bmiHeader.height = height;
    type.video.bmiHeader.bitCount = subtype == MEDIASUBTYPE_RGB24  ? 24
                                    : subtype == MEDIASUBTYPE_YV12 ? 12
                                                                   : 16;
    type.video.bmiHeader.compression = subtype == MEDIASUBTYPE_YUY2   ? MakeFourCC('Y', 'U', 'Y', '2')
                                       : subtype == MEDIASUBTYPE_YV12 ? MakeFourCC('Y', 'V', '1', '2')
                                                                      : BI_RGB;
    type.sampleSize = VideoFrameBytes(subtype, width, height);
    type.video.bmiHeader.sizeImage = type.sampleSize;
    return type;
}

class CVirtualCaptureFilter;

// Video pin used for both capture and preview. It keeps no format of its own: it reads and writes
// the owning filter's single format, so both pins offer the same one.
class CVideoOutputPin final : public CBaseOutputPin, public IAMStreamConfig {
public:
    CVideoOutputPin(CBaseFilter& filter, std::string name, CVirtualCaptureFilter& owner)
        : CBaseOutputPin(filter, std::move(name)), m_owner(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
        return CBasePin::QueryInterface(iid, object);
    }
    ULONG AddRef() override { return CBasePin::AddRef(); }
    ULONG Release() override { return CBasePin::Release(); }
    bool GetPreferredType(int index, MediaType* type) override;
    HRESULT GetFormat(MediaType* type) override;
    HRESULT SetFormat(const MediaType& type) override;

protected:
    HRESULT CheckMediaType(const MediaType& type) override;
    // Four buffers, each holding one frame of the type; a zero sample size makes the allocation
    // fail.
    bool DecideBufferSize(const MediaType& type, int& count, long& size) override {
        count = 4;
        size = static_cast<long>(type.sampleSize);
        return size > 0;
    }
    // Hands out the stream-config interface after taking a reference on the pin, as the
    // interface's counting rules require.
    HRESULT QueryOtherInterface(REFIID iid, void** object) override {
        if (iid == IAMStreamConfig::kIid) {
            AddRef();
            *object = static_cast<IAMStreamConfig*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

private:
    CVirtualCaptureFilter& m_owner;
};

// The raw VBI format of a layout.
MediaType VbiType(EVbiLayout layout) {
    const VbiLayoutInfo& info = LayoutInfo(layout);
    MediaType type;
    type.majortype = MEDIATYPE_VBI;
    type.subtype = MEDIASUBTYPE_RAW8;
    type.formattype = FORMAT_VBI;
    type.sampleSize = static_cast<uint32_t>(info.FieldBytes());
    // Line count, samples per line and sample rate come from the layout's info; the other two
    // fields are fixed for both layouts.
    type.vbi = {7, static_cast<uint32_t>(info.m_lines), static_cast<uint32_t>(info.m_samplesPerLine),
                static_cast<uint32_t>(info.m_sampleRateHz), 200000};
    return type;
}

// The layout a VBI format names, if it is one of the two.
bool LayoutOf(const MediaType& type, EVbiLayout* layout) {
    // Matches on samples per line and line count only. The sample rate and other fields of the
    // offered type are not compared, so any type that agrees on those two is taken as that layout.
    if (!(type.majortype == MEDIATYPE_VBI)) return false;
    for (const EVbiLayout candidate : {EVbiLayout::Samples1440, EVbiLayout::Samples2000}) {
        const MediaType known = VbiType(candidate);
        if (type.vbi.samplesPerLine == known.vbi.samplesPerLine &&
            type.vbi.lineCount == known.vbi.lineCount) {
            *layout = candidate;
            return true;
        }
    }
    return false;
}

// The VBI pin: its stream configuration chooses the layout; the chosen one comes first
// among the preferred types, the other second.
class CVbiOutputPin final : public CBaseOutputPin, public IAMStreamConfig {
public:
    using CBaseOutputPin::CBaseOutputPin;
    HRESULT QueryInterface(REFIID iid, void** object) override {
        return CBasePin::QueryInterface(iid, object);
    }
    ULONG AddRef() override { return CBasePin::AddRef(); }
    ULONG Release() override { return CBasePin::Release(); }

    bool GetPreferredType(int index, MediaType* type) override {
        // Loaded once so that both indexes are computed from the same value even if SetFormat
        // stores concurrently.
        const EVbiLayout chosen = m_layout.load();
        const EVbiLayout other =
            chosen == EVbiLayout::Samples1440 ? EVbiLayout::Samples2000 : EVbiLayout::Samples1440;
        if (index < 0 || index > 1) return false;
        *type = VbiType(index == 0 ? chosen : other);
        return true;
    }
    HRESULT GetFormat(MediaType* type) override {
        if (type == nullptr) return E_POINTER;
        *type = IsConnected() ? CurrentType() : VbiType(m_layout.load());
        return S_OK;
    }
    HRESULT SetFormat(const MediaType& type) override {
        EVbiLayout layout;
        if (!LayoutOf(type, &layout)) return VFW_E_TYPE_NOT_ACCEPTED;
        // An unknown format is refused as not accepted before the connection is checked. A known
        // layout can only be chosen before the pin connects.
        if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
        m_layout.store(layout);
        return S_OK;
    }
    // The layout of the connection (valid while connected).
    EVbiLayout ConnectedLayout() {
        // Falls back to the 1440-sample layout if the current type names neither layout.
        EVbiLayout layout = EVbiLayout::Samples1440;
        LayoutOf(CurrentType(), &layout);
        return layout;
    }

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        EVbiLayout layout;
        return LayoutOf(type, &layout) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    bool DecideBufferSize(const MediaType& type, int& count, long& size) override {
        EVbiLayout layout;
        if (!LayoutOf(type, &layout)) return false;
        count = 4;
        // Size comes from the layout's field bytes, which equals the sample size VbiType sets for
        // the same layout.
        size = static_cast<long>(LayoutInfo(layout).FieldBytes());
        return true;
    }
    HRESULT QueryOtherInterface(REFIID iid, void** object) override {
        if (iid == IAMStreamConfig::kIid) {
            AddRef();
            *object = static_cast<IAMStreamConfig*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

private:
    std::atomic<EVbiLayout> m_layout{EVbiLayout::Samples1440};
};

// Renders the VBI fields of the tuned station; the generator is set up again only when
// the station or the layout changes, so a field costs no allocation.
class CVbiSource {
public:
    // Fills one field of the layout for what the card receives now.
    void Render(const TunedSignal& tuned, long videoInput, EVbiLayout layout, uint8_t* out, size_t size) {
        // Input 1 is the tuner, matching crossbar input index 1; S-Video and composite produce
        // only the blanking value.
        if (videoInput != 1) {
            std::fill_n(out, size, kBlankingLevel);  // the external inputs carry no data
            return;
        }
        // A field comes from the generator only when the station is received, its model is known,
        // the generator is configured for it and the layout, and rendering succeeds; any failure
        // falls through to noise. The field counter advances on every render attempt once Prepare
        // succeeds, including failed renders.
        if (tuned.received && tuned.model != nullptr && Prepare(*tuned.model, layout) &&
            m_generator.RenderField(m_field++, out, size)) {
            return;
        }
        for (size_t i = 0; i < size; ++i) {  // off-channel: noise around the blanking level
            // One linear congruential step per byte. The top six bits give 0..63, so each output
            // byte lies in 8..71.
            m_noise = m_noise * 1664525u + 1013904223u;
            out[i] = static_cast<uint8_t>(m_noise >> 26) + 8;
        }
    }

private:
    bool Prepare(const CTVStation& station, EVbiLayout layout) {
        // The generator is reused while the station object (compared by address) and the layout
        // are unchanged.
        if (m_configured && m_station == &station && m_layout == layout) return true;
        // The start time handed to the station and generator is the local time of this
        // reconfiguration. tm_year counts from 1900 and tm_mon from 0, hence the offsets.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const VbiDateTime start{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour,        local.tm_min,     local.tm_sec};
        VbiSignalOptions options;
        options.m_layout = layout;
        // If Configure fails, m_configured stays false, so the next field tries again and noise is
        // rendered meanwhile.
        m_configured = m_generator.Configure(StationFromModel(station, start), start, options);
        m_station = &station;
        m_layout = layout;
        // A new station or layout restarts the field count at zero.
        m_field = 0;
        return m_configured;
    }

    CVbiGenerator m_generator;
    const CTVStation* m_station = nullptr;
    EVbiLayout m_layout = EVbiLayout::Samples1440;
    bool m_configured = false;
    uint64_t m_field = 0;
    uint32_t m_noise = 12345;
};

// Capture filter. It owns the two video pins and the optional VBI pin, and keeps the one video
// format both video pins use. The standard and color interfaces write through to the shared
// signal, and frames are streamed on a paced loop while the filter runs.
class CVirtualCaptureFilter final : public CBaseFilter, public IAMAnalogVideoDecoder, public IAMVideoProcAmp {
public:
    CVirtualCaptureFilter(std::shared_ptr<CVirtualSignal> signal, const VirtualCardOptions& options)
        : CBaseFilter(CLSID_VirtualCapture), m_signal(std::move(signal)), m_options(options) {
        m_capture = AddPin<CVideoOutputPin>("Capture", *this);
        m_preview = AddPin<CVideoOutputPin>("Preview", *this);
        if (options.withVbiPin) m_vbi = AddPin<CVbiOutputPin>("VBI");
        // Starts at YUY2 320x240, with the frame length chosen by the signal's standard at
        // construction.
        m_format = VideoType(MEDIASUBTYPE_YUY2, 320, 240, Is525Lines(m_signal->Standard()));
    }
    // Stops the streaming thread before the members it uses are destroyed.
    ~CVirtualCaptureFilter() override { m_loop.Stop(); }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        return CBaseFilter::QueryInterface(iid, object);
    }
    ULONG AddRef() override { return CBaseFilter::AddRef(); }
    ULONG Release() override { return CBaseFilter::Release(); }

    // Copied under the lock so a reader gets a format that no concurrent ApplyFormat or
    // put_TVFormat is halfway through writing.
    MediaType Format() {
        std::lock_guard lock(m_settingsLock);
        return m_format;
    }
    // Accepts four subtypes from 16x16 up to 768x576 inclusive. Checks run in order (type, size,
    // then state), so a bad size is reported even while running. Only a stopped filter with both
    // video pins unconnected may change its format, because each pin accepts nothing but the
    // current format.
    HRESULT ApplyFormat(const MediaType& wanted) {
        if (!(wanted.majortype == MEDIATYPE_Video)) return VFW_E_TYPE_NOT_ACCEPTED;
        const GUID& s = wanted.subtype;
        if (!(s == MEDIASUBTYPE_RGB555 || s == MEDIASUBTYPE_RGB24 || s == MEDIASUBTYPE_YUY2 ||
              s == MEDIASUBTYPE_YV12)) {
            return VFW_E_TYPE_NOT_ACCEPTED;
        }
        const int width = wanted.video.bmiHeader.width;
        const int height = wanted.video.bmiHeader.height;
        if (width < 16 || height < 16 || width > 768 || height > 576 ||
            VideoFrameBytes(s, width, height) == 0) {
            return E_INVALIDARG;
        }
        if (State() != FilterState::Stopped || m_capture->IsConnected() || m_preview->IsConnected()) {
            return VFW_E_NOT_STOPPED;
        }
        std::lock_guard lock(m_settingsLock);
        // The frame length follows the standard current at this moment.
        m_format = VideoType(s, width, height, Is525Lines(m_signal->Standard()));
        return S_OK;
    }

    // IAMAnalogVideoDecoder
    HRESULT put_TVFormat(long standard) override {
        // Only these nine standards are accepted; any other value leaves both the signal and the
        // format unchanged.
        switch (standard) {
            case AnalogVideo_NTSC_M:
            case AnalogVideo_NTSC_M_J:
            case AnalogVideo_PAL_B:
            case AnalogVideo_PAL_D:
            case AnalogVideo_PAL_I:
            case AnalogVideo_PAL_M:
            case AnalogVideo_PAL_N:
            case AnalogVideo_SECAM_B:
            case AnalogVideo_SECAM_D:
                break;
            default:
                return E_INVALIDARG;
        }
        std::lock_guard lock(m_settingsLock);
        m_signal->SetStandard(standard);  // the decoder keeps it for the next filter of the card
        // Only the stored format's frame length changes here. StreamFrame takes its timestamps
        // from the signal's standard each frame, not from this field.
        m_format.video.avgTimePerFrame = Is525Lines(standard) ? 333667 : 400000;
        return S_OK;
    }
    HRESULT get_TVFormat(long* standard) override {
        if (standard == nullptr) return E_POINTER;
        *standard = m_signal->Standard();
        return S_OK;
    }

    // IAMVideoProcAmp
    HRESULT Set(VideoProcAmpProperty property, long value, long) override {
        // Values outside 0..10000 are refused before the signal sees them; the flags argument is
        // ignored.
        if (value < 0 || value > 10000) return E_INVALIDARG;
        return m_signal->SetColor(property, value) ? S_OK : E_INVALIDARG;
    }
    HRESULT Get(VideoProcAmpProperty property, long* value, long* flags) override {
        if (value == nullptr) return E_POINTER;
        // An unknown property gives invalid-argument. Flags, when requested, report manual
        // control.
        if (!m_signal->Color(property, value)) return E_INVALIDARG;
        if (flags != nullptr) *flags = VideoProcAmp_Flags_Manual;
        return S_OK;
    }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** object) override {
        if (iid == IAMAnalogVideoDecoder::kIid) {
            AddRef();
            *object = static_cast<IAMAnalogVideoDecoder*>(this);
            return S_OK;
        }
        if (iid == IAMVideoProcAmp::kIid) {
            AddRef();
            *object = static_cast<IAMVideoProcAmp*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    HRESULT OnRun(REFERENCE_TIME) override {
        // The loop calls StreamFrame with a running frame counter; the paced option is passed to
        // the loop unchanged.
        m_loop.Start(m_options.paced, [this](uint64_t frame) { return StreamFrame(frame); });
        return S_OK;
    }
    HRESULT OnStop() override {
        m_loop.Stop();
        // Skips from the finished run are added to a running total, so Counts covers every run so
        // far.
        m_skippedBefore += m_loop.Skipped();
        return S_OK;
    }

private:
    bool DeliverPicture(CVideoOutputPin* pin, const MediaType& type, PictureSource source, uint32_t seed,
                        uint64_t frame, const ColorControls& controls, std::string_view caption,
                        REFERENCE_TIME start, REFERENCE_TIME end) {
        // An unconnected pin counts as delivered, so connecting only one of capture or preview
        // records no drops.
        if (!pin->IsConnected()) return true;
        IMediaSample* sample = pin->GetDeliveryBuffer();
        if (sample == nullptr) return false;  // downstream holds every buffer: drop
        uint8_t* data = sample->GetPointer();
        const size_t size = static_cast<size_t>(sample->GetSize());
        // If drawing fails, the sample is released undelivered, yet the call still returns true,
        // so it is not counted as a drop.
        if (DrawTestPicture(type, source, seed, frame, controls, data, size)) {
            if (!caption.empty()) {
                // Text scale follows the width: 640 gives 3, 320 gives 2 and 160 gives 1. The text
                // is drawn at (8*scale, 8*scale) with that scale.
                const int scale = type.video.bmiHeader.width >= 600   ? 3
                                  : type.video.bmiHeader.width >= 300 ? 2
                                                                      : 1;
                DrawPictureText(type, caption, 8 * scale, 8 * scale, scale, data, size);
            }
            // The data length is the format's frame size, which can be smaller than the buffer.
            sample->SetActualDataLength(static_cast<long>(type.sampleSize));
            sample->SetTime(&start, &end);
            pin->Deliver(sample);
        }
        // The sample's reference is given up whether or not it was delivered.
        sample->Release();
        return true;
    }

    // Called only while the VBI pin is connected. When no buffer is free, the field is skipped
    // without being counted.
    void DeliverVbiField(const TunedSignal& tuned, long input) {
        IMediaSample* sample = m_vbi->GetDeliveryBuffer();
        if (sample == nullptr) return;
        const EVbiLayout layout = m_vbi->ConnectedLayout();
        // Takes the smaller of the layout's field size and the buffer size, so a short buffer gets
        // a truncated field.
        const size_t bytes =
            std::min(LayoutInfo(layout).FieldBytes(), static_cast<size_t>(sample->GetSize()));
        m_vbiSource.Render(tuned, input, layout, sample->GetPointer(), bytes);
        sample->SetActualDataLength(static_cast<long>(bytes));
        m_vbi->Deliver(sample);
        sample->Release();
    }

    // The station's name and the local time, written into a fixed buffer.
    std::string_view Caption(const TunedSignal& tuned) {
        // The returned view points into m_caption and stays valid only until the next call.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // %.20s cuts the name at 20 characters, so the text is at most 29 characters plus the
        // terminator and fits 48 bytes. The min still bounds the view, since snprintf returns the
        // untruncated length. Example: "Station One" at 09:05:07 gives "Station One 09:05:07", n =
        // 20.
        const int n = std::snprintf(m_caption, sizeof m_caption, "%.20s %02d:%02d:%02d",
                                    tuned.station.c_str(), local.tm_hour, local.tm_min, local.tm_sec);
        return n > 0 ? std::string_view(m_caption, std::min(static_cast<size_t>(n), sizeof m_caption - 1))
                     : std::string_view();
    }

    // One picture (and its two VBI fields) on the streaming thread; returns its length.
    REFERENCE_TIME StreamFrame(uint64_t frame) {
        // Settings are read once at the top: pin types under the settings lock, colors and
        // standard through the signal's own lock. Changes made mid-frame therefore take effect
        // from the next frame.
        MediaType captureType;
        MediaType previewType;
        ColorControls controls;
        REFERENCE_TIME perFrame = 0;
        {
            std::lock_guard lock(m_settingsLock);
            captureType = m_capture->CurrentType();
            previewType = m_preview->CurrentType();
        }
        controls = m_signal->Colors();
        perFrame = Is525Lines(m_signal->Standard()) ? 333667 : 400000;
        // Frame 0 always refreshes, then every 25 frames after the last refresh.
        if (frame == 0 || frame >= m_nextTuneCheck) {  // the tuner is asked about once a second
            m_tuned = m_signal->Tuned();
            m_nextTuneCheck = frame + 25;
        }
        const long input = m_signal->VideoInput();
        // Mapping follows the crossbar inputs: 1 is the tuner (station picture, or snow when
        // nothing is locked), 2 is composite and 0 is S-Video. Any other value, such as an unset
        // route, shows snow.
        const PictureSource source = input == 1
                                         ? (m_tuned.received ? PictureSource::Station : PictureSource::Snow)
                                     : input == 2 ? PictureSource::Composite
                                     : input == 0 ? PictureSource::SVideo
                                                  : PictureSource::Snow;
        // Only the station picture gets the name-and-time caption.
        const std::string_view caption =
            source == PictureSource::Station ? Caption(m_tuned) : std::string_view();
        const uint32_t seed = Seed(m_tuned.station);
        // Timestamps come from the frame counter, not the clock. At 400000 per frame, frame 50
        // spans 20000000 to 20400000.
        const REFERENCE_TIME start = static_cast<REFERENCE_TIME>(frame) * perFrame;
        const REFERENCE_TIME end = start + perFrame;
        // The && short-circuits: when capture gets no buffer, preview is not attempted either, and
        // the frame counts once as dropped.
        const bool sent =
            DeliverPicture(m_capture, captureType, source, seed, frame, controls, caption, start, end) &&
            DeliverPicture(m_preview, previewType, source, seed, frame, controls, caption, start, end);
        (sent ? m_delivered : m_dropped).fetch_add(1, std::memory_order_relaxed);
        // Two VBI fields per picture, both from the same tuner snapshot and input.
        if (m_vbi != nullptr && m_vbi->IsConnected()) {
            for (int field = 0; field < 2; ++field) DeliverVbiField(m_tuned, input);
        }
        return perFrame;
    }

public:
    // The dropped figure sums frames that got no buffer, skips from earlier runs and skips of the
    // current loop.
    CaptureCounts Counts() const {
        return {m_delivered.load(std::memory_order_relaxed),
                m_dropped.load(std::memory_order_relaxed) + m_skippedBefore + m_loop.Skipped()};
    }

private:
    std::shared_ptr<CVirtualSignal> m_signal;
    VirtualCardOptions m_options;
    CVideoOutputPin* m_capture = nullptr;
    CVideoOutputPin* m_preview = nullptr;
    CVbiOutputPin* m_vbi = nullptr;
    std::mutex m_settingsLock;
    MediaType m_format;
    // Streaming-thread state.
    TunedSignal m_tuned;
    // Frame number at which the tuner is next asked.
    uint64_t m_nextTuneCheck = 0;
    CVbiSource m_vbiSource;
    char m_caption[48] = {};
    std::atomic<uint64_t> m_delivered{0};
    std::atomic<uint64_t> m_dropped{0};
    std::atomic<uint64_t> m_skippedBefore{0};
    CPacedLoop m_loop;  // last: stopped before the state above goes
};

// Exactly one preferred type: the filter's current format.
bool CVideoOutputPin::GetPreferredType(int index, MediaType* type) {
    if (index != 0) return false;
    *type = m_owner.Format();
    return true;
}
HRESULT CVideoOutputPin::GetFormat(MediaType* type) {
    if (type == nullptr) return E_POINTER;
    *type = m_owner.Format();
    return S_OK;
}
HRESULT CVideoOutputPin::SetFormat(const MediaType& type) {
    return m_owner.ApplyFormat(type);
}
// An exact match with the filter's format is required, so a connection can only use the format
// last applied.
HRESULT CVideoOutputPin::CheckMediaType(const MediaType& type) {
    return type == m_owner.Format() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Crossbar with five inputs (S-Video, tuner and composite video; tuner and line audio) and two
// outputs (video and audio decoder). Routing only records the choice in the shared signal, which
// the capture filters read while streaming.
class CVirtualCrossbar final : public CBaseFilter, public IAMCrossbar {
public:
    CVirtualCrossbar(std::shared_ptr<CVirtualSignal> signal, bool withSVideo)
        : CBaseFilter(CLSID_VirtualCrossbar), m_signal(std::move(signal)), m_bSVideo(withSVideo) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
        return CBaseFilter::QueryInterface(iid, object);
    }
    ULONG AddRef() override { return CBaseFilter::AddRef(); }
    ULONG Release() override { return CBaseFilter::Release(); }

    HRESULT get_PinCounts(long* outputs, long* inputs) override {
        if (outputs == nullptr || inputs == nullptr) return E_POINTER;
        *outputs = 2;
        *inputs = 5;
        return S_OK;
    }
    HRESULT Route(long output, long input) override {
        // Video inputs 0-2 go to output 0, audio inputs 3-4 (or none) to output 1.
        if (output == 0 && input >= (m_bSVideo ? 0 : 1) && input <= 2) {
            m_signal->RouteVideo(input);
            return S_OK;
        }
        // -1 leaves the audio output unrouted; audio capture then produces silence, since only
        // input 3 is heard.
        if (output == 1 && (input == -1 || input == 3 || input == 4)) {
            m_signal->RouteAudio(input);
            return S_OK;
        }
        return E_INVALIDARG;
    }
    HRESULT get_IsRoutedTo(long output, long* input) override {
        if (input == nullptr) return E_POINTER;
        // Reports whatever the shared signal currently holds for that output.
        if (output == 0)
            *input = m_signal->VideoInput();
        else if (output == 1)
            *input = m_signal->AudioInput();
        else
            return E_INVALIDARG;
        return S_OK;
    }
    HRESULT get_CrossbarPinInfo(bool isInput, long index, PhysicalConnector* type) override {
        if (type == nullptr) return E_POINTER;
        // Index order matches the routing numbers: video inputs 0-2, then audio inputs 3-4.
        static constexpr PhysicalConnector kInputs[] = {
            PhysicalConnector::VideoSVideo, PhysicalConnector::VideoTuner, PhysicalConnector::VideoComposite,
            PhysicalConnector::AudioTuner, PhysicalConnector::AudioLine};
        if (isInput && index >= 0 && index < 5)
            *type = kInputs[index];
        else if (!isInput && index == 0)
            *type = PhysicalConnector::VideoDecoder;
        else if (!isInput && index == 1)
            *type = PhysicalConnector::AudioDecoder;
        else
            return E_INVALIDARG;
        return S_OK;
    }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** object) override {
        if (iid == IAMCrossbar::kIid) {
            AddRef();
            *object = static_cast<IAMCrossbar*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

private:
    std::shared_ptr<CVirtualSignal> m_signal;
    bool m_bSVideo;  // a card without an S-Video socket refuses its route
};

// Audio capture: a source pin of 16-bit stereo PCM (the card's line-in), delivered in
// short periods so that what is played of it follows closely.
constexpr long kAudioPeriodMs = 20;

class CPcmOutputPin final : public CBaseOutputPin {
public:
    using CBaseOutputPin::CBaseOutputPin;
    // One type only: 2-channel, 44100 Hz, 16-bit PCM with 4 bytes per frame, the same values as
    // CardWaveFormat.
    bool GetPreferredType(int index, MediaType* type) override {
        if (index != 0) return false;
        *type = MediaType{};
        type->majortype = MEDIATYPE_Audio;
        type->subtype = MEDIASUBTYPE_PCM;
        type->formattype = FORMAT_WaveFormatEx;
        type->wave = {2, 44100, 16, 4};
        type->sampleSize = 4;
        return true;
    }

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        // Accepts any PCM audio type; rate and channel count are not compared.
        return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_PCM
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }
    bool DecideBufferSize(const MediaType&, int& count, long& size) override {
        // Eight buffers of one 20 ms period: 44100 * 4 * 20 / 1000 = 3528 bytes, or 882 stereo
        // frames.
        count = 8;
        size = 44100 * 4 * kAudioPeriodMs / 1000;
        return true;
    }
};

// A signal given its own tuning carries the tuned station's sound.
CSoundProgram TunedProgram(const TunedSignal& tuned) {
    // An unreceived signal, or one without a station model, gives a default program instead of a
    // station's sound.
    if (!tuned.received || tuned.model == nullptr) return {};
    return TvStationProgram(*tuned.model);
}

platform::audio::WaveFormat CardWaveFormat() {
    platform::audio::WaveFormat format;
    format.channels = 2;
    format.samplesPerSec = 44100;
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    format.avgBytesPerSec = 44100 * 4;
    return format;
}

// Audio capture filter. On each 20 ms tick of its loop, it picks what is heard and renders it with
// a tone synth into one PCM buffer. When the signal reads the card itself, the card's audio output
// is followed; otherwise the tuned station's program is used.
class CVirtualAudioCapture final : public CBaseFilter {
public:
    CVirtualAudioCapture(std::shared_ptr<CVirtualSignal> signal, bool paced)
        : CBaseFilter(CLSID_VirtualAudioCapture),
          m_signal(std::move(signal)),
          m_paced(paced),
          m_synth(CardWaveFormat()) {
        m_pin = AddPin<CPcmOutputPin>("Capture");
        // A signal built without a callback reads the card, and only then is the card's audio
        // output used.
        if (m_signal->ReadsCard()) m_card = std::make_unique<CCardAudioOut>();
    }
    ~CVirtualAudioCapture() override { m_loop.Stop(); }

protected:
    HRESULT OnRun(REFERENCE_TIME) override {
        m_loop.Start(m_paced, [this](uint64_t tick) { return StreamTick(tick); });
        return S_OK;
    }
    HRESULT OnStop() override {
        m_loop.Stop();
        return S_OK;
    }

private:
    // One 20 ms period in reference units; kTicksPerSecond is 1000 / 20 = 50.
    static constexpr REFERENCE_TIME kTick = kUnitsPerSecond * kAudioPeriodMs / 1000;
    static constexpr uint64_t kTicksPerSecond = 1000 / kAudioPeriodMs;

    // The card's sound while the crossbar routes the tuner's sound, silence otherwise
    // (cut, or the line input, which has nothing connected). The card's output follows
    // its audio switch (muted, FM, line, tuner) at once.
    CSoundProgram Heard(uint64_t tick) {
        // Input 3 is tuner audio; the line input (4), an unrouted output (-1) or any other value
        // gives silence.
        if (m_signal->AudioInput() != 3) return {};
        if (m_card) return m_card->Current();
        // Without the card, the tuner callback is asked at tick 0 and then every 50 ticks, about
        // once a second.
        if (tick % kTicksPerSecond == 0) m_tuned = m_signal->Tuned();
        return TunedProgram(m_tuned);
    }

    REFERENCE_TIME StreamTick(uint64_t tick) {
        // Heard runs before the connection check, so the tuner keeps being polled even with
        // nothing connected.
        const CSoundProgram program = Heard(tick);
        if (!m_pin->IsConnected()) return kTick;
        IMediaSample* sample = m_pin->GetDeliveryBuffer();
        if (sample == nullptr) return kTick;
        // Render returns the number of bytes it wrote, which becomes the sample's data length.
        const size_t bytes =
            m_synth.Render(program, sample->GetPointer(), static_cast<size_t>(sample->GetSize()));
        // Timestamps follow the tick counter: tick 10 starts at 10 * kTick, 200 ms into the run.
        const REFERENCE_TIME start = static_cast<REFERENCE_TIME>(tick) * kTick;
        const REFERENCE_TIME end = start + kTick;
        sample->SetActualDataLength(static_cast<long>(bytes));
        sample->SetTime(&start, &end);
        m_pin->Deliver(sample);
        sample->Release();
        return kTick;
    }

    std::shared_ptr<CVirtualSignal> m_signal;
    bool m_paced;
    CPcmOutputPin* m_pin = nullptr;
    CToneSynth m_synth;
    TunedSignal m_tuned;
    std::unique_ptr<CCardAudioOut> m_card;  // when the signal reads the card
    CPacedLoop m_loop;
};

}  // namespace

// Returns false for a null counts pointer, or for any filter that is not this file's video capture
// filter.
bool GetCaptureCounts(IBaseFilter* filter, CaptureCounts* counts) {
    auto* capture = dynamic_cast<CVirtualCaptureFilter*>(filter);
    if (capture == nullptr || counts == nullptr) return false;
    *counts = capture->Counts();
    return true;
}

// An empty callback means the signal reads the card's own state through ReadCardState; m_readsCard
// records that case before the default is filled in.
CVirtualSignal::CVirtualSignal(std::function<TunedSignal()> tuned)
    : m_tuned(std::move(tuned)), m_readsCard(!m_tuned) {
    if (!m_tuned) m_tuned = ReadCardState;
}
TunedSignal CVirtualSignal::Tuned() {
    // The callback is copied under the lock and called outside it, so a slow tuner query does not
    // block routing, standard or color calls.
    std::function<TunedSignal()> tuned;
    {
        std::lock_guard lock(m_lock);
        tuned = m_tuned;
    }
    return tuned();
}
void CVirtualSignal::RouteVideo(long input) {
    std::lock_guard lock(m_lock);
    m_videoInput = input;
}
long CVirtualSignal::VideoInput() {
    std::lock_guard lock(m_lock);
    return m_videoInput;
}
void CVirtualSignal::RouteAudio(long input) {
    std::lock_guard lock(m_lock);
    m_audioInput = input;
}
long CVirtualSignal::AudioInput() {
    std::lock_guard lock(m_lock);
    return m_audioInput;
}
void CVirtualSignal::SetStandard(long standard) {
    std::lock_guard lock(m_lock);
    m_standard = standard;
}
long CVirtualSignal::Standard() {
    std::lock_guard lock(m_lock);
    return m_standard;
}
// Called with m_lock held by SetColor and Color; returns null for any property other than the four
// handled.
long* CVirtualSignal::ColorField(VideoProcAmpProperty property) {
    switch (property) {
        case VideoProcAmpProperty::Brightness:
            return &m_colors.brightness;
        case VideoProcAmpProperty::Contrast:
            return &m_colors.contrast;
        case VideoProcAmpProperty::Hue:
            return &m_colors.hue;
        case VideoProcAmpProperty::Saturation:
            return &m_colors.saturation;
    }
    return nullptr;
}
bool CVirtualSignal::SetColor(VideoProcAmpProperty property, long value) {
    std::lock_guard lock(m_lock);
    long* field = ColorField(property);
    if (field == nullptr) return false;
    *field = value;
    return true;
}
bool CVirtualSignal::Color(VideoProcAmpProperty property, long* value) {
    std::lock_guard lock(m_lock);
    const long* field = ColorField(property);
    // Either an unknown property or a null output pointer yields false, with nothing written.
    if (field == nullptr || value == nullptr) return false;
    *value = *field;
    return true;
}
ColorControls CVirtualSignal::Colors() {
    std::lock_guard lock(m_lock);
    return m_colors;
}

// Creates the one signal that every filter of this card shares, then registers factories. The
// video capture device is always registered; audio capture and a line-level renderer only when
// requested; and the crossbar as a class, listed or not according to the options. Each factory
// call makes a new filter, and Detach hands its creating reference to the caller.
std::shared_ptr<CVirtualSignal> RegisterVirtualCard(CMediaSystem& system, const VirtualCardOptions& options,
                                                    std::function<TunedSignal()> tuned) {
    auto signal = std::make_shared<CVirtualSignal>(std::move(tuned));
    system.AddDevice(DeviceCategory::VideoInput, kVideoCaptureName, [signal, options](IBaseFilter** filter) {
        ComPtr<IBaseFilter> created(new CVirtualCaptureFilter(signal, options));
        *filter = created.Detach();
        return S_OK;
    });
    if (options.withAudioCapture) {
        system.AddDevice(DeviceCategory::AudioInput, kAudioCaptureName,
                         [signal, options](IBaseFilter** filter) {
                             ComPtr<IBaseFilter> created(new CVirtualAudioCapture(signal, options.paced));
                             *filter = created.Detach();
                             return S_OK;
                         });
        // The card's sound reaches the speakers as if cabled into the line input, at
        // that line's level.
        RegisterAudioRenderer(system, DefaultAudioRendererDevices(platform::mixer::MixerComponent::Line));
    }
    system.RegisterClass(
        CLSID_VirtualCrossbar, kCrossbarName,
        [signal, sVideo = options.withSVideo](IBaseFilter** filter) {
            ComPtr<IBaseFilter> created(new CVirtualCrossbar(signal, sVideo));
            *filter = created.Detach();
            return S_OK;
        },
        options.withCrossbarListed);
    // Pairs the capture class with the crossbar class as its upstream companion.
    system.SetUpstreamCompanion(CLSID_VirtualCapture, CLSID_VirtualCrossbar);
    return signal;
}

}  // namespace zem::vcard
