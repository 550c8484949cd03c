/*
 * Defines the built-in filters and registers them with the media system. Video reaches a filter
 * through CVideoInputPin, which checks the filter's state and passes each sample to the filter's
 * IVideoSampleSink. The renderers convert the sample and show it in a CVideoWindow, and the Velt
 * renderer and the hold filter also pass it to a CPictureCopier that serves a pending copy
 * request. CPassOutputPin copies samples into its own buffer pool and delivers them downstream;
 * the hold filter and both tee outputs use it. Interfaces that the base filter does not handle
 * come to QueryOtherInterface, and each one hands back a reference counted on the filter itself.
 */
#include "platform/media/filters/builtin_filters.h"

#include "platform/media/filters/audio_renderer.h"
#include "platform/media/filters/maker_interfaces.h"
#include "platform/media/filters/picture_copier.h"
#include "platform/media/filters/video_input_pin.h"
#include "platform/media/filters/video_window.h"
#include "platform/media/media_system.h"

#include <cstring>

namespace platform::media {

// Accepts only video that has a VIDEOINFO format block and one of the four capture subtypes, and
// only when VideoFrameBytes gives a nonzero size for its width and height. A size it rejects
// therefore fails at connect time, not at the first sample.
bool IsCaptureVideoType(const MediaType& type) {
    if (!(type.majortype == MEDIATYPE_Video) || !(type.formattype == FORMAT_VideoInfo)) return false;
    const bool known = type.subtype == MEDIASUBTYPE_RGB555 || type.subtype == MEDIASUBTYPE_RGB24 ||
                       type.subtype == MEDIASUBTYPE_YUY2 || type.subtype == MEDIASUBTYPE_YV12;
    return known &&
           VideoFrameBytes(type.subtype, type.video.bmiHeader.width, type.video.bmiHeader.height) != 0;
}

// A null sample gets E_POINTER, and a sample that arrives while the filter is stopped gets
// VFW_E_WRONG_STATE before the sink ever sees it. Otherwise the sink's result goes back to the
// upstream pin.
HRESULT CVideoInputPin::Receive(IMediaSample* sample) {
    if (sample == nullptr) return E_POINTER;
    if (Filter().State() == FilterState::Stopped) return VFW_E_WRONG_STATE;
    return m_sink.OnVideoSample(sample);
}

namespace {

// The video window operations every renderer shares.
class CVideoWindowAdapter final : public IVideoWindow {
public:
    // Queries and reference counts go to the owning filter, so a caller that holds the
    // IVideoWindow keeps the whole filter alive. Only the window calls go to the CVideoWindow.
    CVideoWindowAdapter(IUnknown& owner, CVideoWindow& window) : m_owner(owner), m_window(window) {}
    HRESULT QueryInterface(REFIID iid, void** object) override { return m_owner.QueryInterface(iid, object); }
    ULONG AddRef() override { return m_owner.AddRef(); }
    ULONG Release() override { return m_owner.Release(); }
    HRESULT put_Owner(NativeWindow* owner) override { return m_window.put_Owner(owner); }
    HRESULT put_WindowStyle(long style) override { return m_window.put_WindowStyle(style); }
    HRESULT SetWindowPosition(long l, long t, long w, long h) override {
        return m_window.SetWindowPosition(l, t, w, h);
    }
    HRESULT put_Visible(bool visible) override { return m_window.put_Visible(visible); }
    HRESULT put_MessageDrain(NativeWindow* drain) override { return m_window.put_MessageDrain(drain); }
    NativeWindow* VideoWidget() override { return m_window.VideoWidget(); }

private:
    IUnknown& m_owner;
    CVideoWindow& m_window;
};

// The platform's default video renderer.
class CVideoRenderer final : public CBaseFilter, public IVideoSampleSink {
public:
    CVideoRenderer() : CBaseFilter(CLSID_VideoRenderer), m_windowAdapter(*this, m_window) {
        AddPin<CVideoInputPin>("Input", *this);
    }
    // The input pin calls this when a connection completes; the window takes the new size and
    // resizes its back buffer to match.
    void OnVideoFormat(const MediaType& type) override {
        m_type = type;
        m_window.SetFormat(type);
    }
    // This runs on the streaming thread. Show drops the frame when the UI thread holds the window
    // lock or the conversion fails, but S_OK is still returned so upstream keeps streaming.
    HRESULT OnVideoSample(IMediaSample* sample) override {
        m_window.Show(sample->GetPointer(), static_cast<size_t>(sample->GetActualDataLength()));
        return S_OK;
    }

protected:
    // The adapter's AddRef goes to this filter, so the pointer handed out holds a reference on the
    // filter, not on the adapter.
    HRESULT QueryOtherInterface(REFIID iid, void** object) override {
        if (iid == IVideoWindow::kIid) {
            m_windowAdapter.AddRef();
            *object = static_cast<IVideoWindow*>(&m_windowAdapter);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

private:
    MediaType m_type;
    CVideoWindow m_window;
    CVideoWindowAdapter m_windowAdapter;
};

// Stand-in for the card maker's overlay renderer: shows pictures, copies one on
// request, and has a VBI input for its closed-caption display.
class CVeltRenderer final : public CBaseFilter, public IVideoSampleSink, public IVeltVideoWindow {
public:
    // The cast picks one of the filter's IUnknown bases, because IVeltVideoWindow adds a second
    // one and a plain *this would be ambiguous.
    CVeltRenderer()
        : CBaseFilter(CLSID_VeltRenderer), m_windowAdapter(static_cast<IBaseFilter&>(*this), m_window) {
        AddPin<CVideoInputPin>("Input", *this);
        // The VBI pin accepts only MEDIATYPE_VBI and drops every sample it receives while the
        // filter runs.
        AddPin<CDiscardInputPin>("VBI", MEDIATYPE_VBI);
    }
    // These give the IUnknown methods inherited through IVeltVideoWindow the base filter's
    // implementation, so every interface path shares one reference count.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        return CBaseFilter::QueryInterface(iid, object);
    }
    ULONG AddRef() override { return CBaseFilter::AddRef(); }
    ULONG Release() override { return CBaseFilter::Release(); }

    void OnVideoFormat(const MediaType& type) override {
        m_type = type;
        m_window.SetFormat(type);
    }
    HRESULT OnVideoSample(IMediaSample* sample) override {
        const size_t length = static_cast<size_t>(sample->GetActualDataLength());
        // The copier sees each picture before the window does, so a pending copy is served even
        // when the window drops that frame.
        m_copier.OnPicture(m_type, sample->GetPointer(), length);
        m_window.Show(sample->GetPointer(), length);
        return S_OK;
    }

    HRESULT GetNativeSize(long* width, long* height) override {
        // LastSize skips null pointers, so this returns S_OK even for null arguments; the size is
        // 0 x 0 until the first picture.
        m_copier.LastSize(width, height);
        return S_OK;
    }
    HRESULT CancelPictureCopy() override { return m_copier.Cancel(); }
    HRESULT CopyPicture(uint8_t* buffer, size_t length, PictureDoneFn done, void* context) override {
        return m_copier.Request(buffer, length, done, context);
    }
    long FramesShown() override { return m_window.FramesShown(); }
    HRESULT GetOverlaySupport(int* supported) override {
        if (supported == nullptr) return E_POINTER;
        *supported = 1;  // the widget scales any picture itself
        return S_OK;
    }
    HRESULT SetColorKey(uint32_t key) override {
        m_colorKey = key;
        return S_OK;
    }
    HRESULT GetColorKey(uint32_t* key) override {
        if (key == nullptr) return E_POINTER;
        *key = m_colorKey;
        return S_OK;
    }
    // The rectangle is accepted and ignored; the widget's position comes from SetWindowPosition.
    HRESULT SetOverlayRect(long, long, long, long) override { return S_OK; }
    HRESULT Reserved11() override { return E_NOTIMPL; }
    HRESULT SetClosedCaption(int on) override {
        // Any nonzero value is stored as 1, so ClosedCaption only ever reports 0 or 1.
        m_caption = on != 0 ? 1 : 0;
        return S_OK;
    }
    int ClosedCaption() override { return m_caption; }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** object) override {
        // Both branches take a reference on the filter itself. The IVideoWindow branch hands out
        // the adapter, whose own reference counting also goes to the filter.
        if (iid == IVeltVideoWindow::kIid) {
            AddRef();
            *object = static_cast<IVeltVideoWindow*>(this);
            return S_OK;
        }
        if (iid == IVideoWindow::kIid) {
            AddRef();
            *object = static_cast<IVideoWindow*>(&m_windowAdapter);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

private:
    MediaType m_type;
    CPictureCopier m_copier;
    CVideoWindow m_window;
    CVideoWindowAdapter m_windowAdapter;
    uint32_t m_colorKey = 0x00100010;
    int m_caption = 0;
};

// Output pin that passes its filter's input type on and copies samples into its pool.
class CPassOutputPin final : public CBaseOutputPin {
public:
    CPassOutputPin(CBaseFilter& filter, std::string name, CBasePin& input)
        : CBaseOutputPin(filter, std::move(name)), m_input(input) {}
    bool GetPreferredType(int index, MediaType* type) override {
        // Offers exactly one type, the input's current one, and only while the input is connected.
        if (index != 0 || !m_input.IsConnected()) return false;
        *type = m_input.CurrentType();
        return true;
    }
    // Copies the sample into one of this pin's buffers and delivers it; a full pool
    // drops the sample.
    HRESULT DeliverCopy(IMediaSample* sample) {
        // An unconnected output drops the sample and returns S_OK, so the upstream pin is
        // unaffected.
        if (!IsConnected()) return S_OK;
        IMediaSample* out = GetDeliveryBuffer();
        // A null buffer means the pool had none to give, and the sample is dropped with S_OK.
        if (out == nullptr) return S_OK;
        const long length = sample->GetActualDataLength();
        // If SetActualDataLength fails, the copy and the delivery are skipped and its HRESULT is
        // returned.
        HRESULT hr = out->SetActualDataLength(length);
        if (SUCCEEDED(hr)) {
            std::memcpy(out->GetPointer(), sample->GetPointer(), static_cast<size_t>(length));
            REFERENCE_TIME start = 0;
            REFERENCE_TIME end = 0;
            // Times are copied only when the source has both, which GetTime signals with S_OK;
            // otherwise the copy carries none.
            if (sample->GetTime(&start, &end) == S_OK) out->SetTime(&start, &end);
            hr = Deliver(out);
        }
        // Drops this pin's reference on every path, whether the delivery succeeded or failed.
        out->Release();
        return hr;
    }

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        // Only the input's exact current type is accepted, so this output can connect only after
        // the input has.
        return m_input.IsConnected() && type == m_input.CurrentType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    bool DecideBufferSize(const MediaType& type, int& count, long& size) override {
        // The type's sampleSize is used when it is nonzero; otherwise the frame size comes from
        // the subtype and dimensions. For example, a sampleSize of 153600 gives a pool of three
        // buffers of 153600 bytes. A computed size of 0 refuses the allocation.
        const uint32_t bytes =
            type.sampleSize != 0
                ? type.sampleSize
                : VideoFrameBytes(type.subtype, type.video.bmiHeader.width, type.video.bmiHeader.height);
        if (bytes == 0) return false;
        count = 3;
        size = static_cast<long>(bytes);
        return true;
    }

private:
    CBasePin& m_input;
};

// Stand-in for the card maker's pause-video filter: passes pictures through to "Out"
// (holding the last one while held) and copies one on request.
class CHoldVideoFilter final : public CBaseFilter, public IVideoSampleSink, public IHoldvid {
public:
    CHoldVideoFilter() : CBaseFilter(CLSID_HoldVideo) {
        // The input is added first because the Out pin is built around a reference to it.
        CVideoInputPin* input = AddPin<CVideoInputPin>("Input", *this);
        m_out = AddPin<CPassOutputPin>("Out", *input);
    }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        return CBaseFilter::QueryInterface(iid, object);
    }
    ULONG AddRef() override { return CBaseFilter::AddRef(); }
    ULONG Release() override { return CBaseFilter::Release(); }

    void OnVideoFormat(const MediaType& type) override { m_type = type; }
    HRESULT OnVideoSample(IMediaSample* sample) override {
        // The copier gets every picture even while held, so a copy request is still served from
        // the live stream.
        m_copier.OnPicture(m_type, sample->GetPointer(), static_cast<size_t>(sample->GetActualDataLength()));
        // While held, nothing is delivered, so downstream keeps the last picture it received; S_OK
        // is returned so upstream does not stop.
        if (m_hold.load(std::memory_order_relaxed) != 0) return S_OK;
        return m_out->DeliverCopy(sample);
    }

    HRESULT SetHold(int hold) override {
        // Relaxed order is enough because the flag is the only state shared between the caller's
        // thread and the streaming thread. Any nonzero value becomes 1.
        m_hold.store(hold != 0 ? 1 : 0, std::memory_order_relaxed);
        return S_OK;
    }
    int IsHeld() override { return m_hold.load(std::memory_order_relaxed); }
    HRESULT CancelPictureCopy() override { return m_copier.Cancel(); }
    HRESULT CopyPicture(uint8_t* buffer, size_t length, PictureDoneFn done, void* context) override {
        return m_copier.Request(buffer, length, done, context);
    }

protected:
    HRESULT QueryOtherInterface(REFIID iid, void** object) override {
        if (iid == IHoldvid::kIid) {
            AddRef();
            *object = static_cast<IHoldvid*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

private:
    MediaType m_type;
    CPassOutputPin* m_out = nullptr;
    CPictureCopier m_copier;
    std::atomic<int> m_hold{0};
};

// Any-type input for the tee.
class CTeeInputPin final : public CBaseInputPin {
public:
    CTeeInputPin(CBaseFilter& filter, std::string name) : CBaseInputPin(filter, std::move(name)) {}
    // Must be called before the first sample arrives, because Receive uses both pointers without a
    // null check.
    void SetOutputs(CPassOutputPin* capture, CPassOutputPin* preview) {
        m_capture = capture;
        m_preview = preview;
    }
    HRESULT Receive(IMediaSample* sample) override {
        if (sample == nullptr) return E_POINTER;
        if (Filter().State() == FilterState::Stopped) return VFW_E_WRONG_STATE;
        // Only the capture output's result goes upstream. The preview result is ignored, so a
        // preview failure or an exhausted preview pool never stops the stream.
        const HRESULT hr = m_capture->DeliverCopy(sample);
        m_preview->DeliverCopy(sample);  // preview frames may be lost
        return hr;
    }

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        // Any type with a non-null major type is accepted; the outputs then offer exactly that
        // type.
        return type.majortype == GUID_NULL ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
    }

private:
    CPassOutputPin* m_capture = nullptr;
    CPassOutputPin* m_preview = nullptr;
};

// Splits one stream into a capture and a preview output.
class CSmartTee final : public CBaseFilter {
public:
    CSmartTee() : CBaseFilter(CLSID_SmartTee) {
        CTeeInputPin* input = AddPin<CTeeInputPin>("Input");
        // Both outputs refer to the input pin, so each one offers and accepts only the input's
        // current type.
        input->SetOutputs(AddPin<CPassOutputPin>("Capture", *input),
                          AddPin<CPassOutputPin>("Preview", *input));
    }
};

template <class Filter>
HRESULT Make(IBaseFilter** filter) {
    // The caller receives the single reference that Detach releases from the smart pointer, and
    // the caller owns it.
    ComPtr<IBaseFilter> created(new Filter());
    *filter = created.Detach();
    return S_OK;
}

}  // namespace

void RegisterBuiltinFilters(CMediaSystem& system) {
    system.RegisterClass(CLSID_SmartTee, "Smart Tee", Make<CSmartTee>, true);
    system.RegisterClass(CLSID_VideoRenderer, "Video Renderer", Make<CVideoRenderer>, true);
    // Sound played by a program enters the speakers by the mixer's wave line.
    RegisterAudioRenderer(system, DefaultAudioRendererDevices(mixer::MixerComponent::WaveOut));
    // The two Velt classes are registered with false as the last argument, unlike the three
    // classes above.
    system.RegisterClass(CLSID_HoldVideo, "Velt Pause Video", Make<CHoldVideoFilter>, false);
    system.RegisterClass(CLSID_VeltRenderer, "Velt Video Renderer", Make<CVeltRenderer>, false);
}

}  // namespace platform::media
