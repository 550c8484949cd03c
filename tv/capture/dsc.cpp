/*
 * Builds and drives the card's preview graph and offers its device controls. StartPreview calls
 * PreviewInitial, which creates or rebuilds the graph through CreatePreviewGraph depending on
 * m_nState, and then sets the capture pin's format. It routes the capture pin either into the
 * renderer filter or through the pause filter, adds the card sound and obtains the video window.
 * RunPreview then places that window and runs the graph. ReleaseVideoWindow strips everything
 * downstream of the capture filters, and ReleasePreviewGraph drops the graph objects themselves.
 * Failures show a task-modal warning (Diagnostic) or an exclamation box (Message).
 */
#include "tv/capture/dsc.h"

#include "platform/media/filters/frame_converter.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace zem::tv {

using namespace platform;
using namespace platform::media;

namespace {

// The table is indexed by the values 1..9 used by SetTVFormat and GetTVFormat. Entry 0 is
// AnalogVideo_None, which is never set or returned, so 0 can mean unknown.
constexpr long kStandards[10] = {
    AnalogVideo_None,  AnalogVideo_NTSC_M, AnalogVideo_NTSC_M_J, AnalogVideo_PAL_M,   AnalogVideo_PAL_B,
    AnalogVideo_PAL_I, AnalogVideo_PAL_D,  AnalogVideo_PAL_N,    AnalogVideo_SECAM_D, AnalogVideo_SECAM_B};

// A name shorter than the prefix compares unequal and so never matches.
bool NameStartsWith(const std::string& name, std::string_view prefix) {
    std::string ansi = name.substr(0, 80);  // the name as an 80-byte ANSI buffer
    return ansi.compare(0, prefix.size(), prefix) == 0;
}

// This is the completion callback given to CopyPicture, with &done as its context. The release
// store pairs with GrabFrame's acquire loads, so the copied bytes are visible once done reads
// true.
void SetGrabDone(void* context) {
    static_cast<std::atomic<bool>*>(context)->store(true, std::memory_order_release);
}

}  // namespace

CDSC::CDSC(CMediaSystem& system, IMessageBox& messages) : m_system(system), m_messages(messages) {}

// ReleaseVideoWindow runs before ReleasePreviewGraph because it needs m_pGraph to stop the graph
// and remove the downstream filters. The crossbar survives every rebuild and is dropped only here.
CDSC::~CDSC() {
    if (m_pGraph) StopGraph();
    ReleaseVideoWindow();
    ReleasePreviewGraph();
    m_pCrossbar.Reset();
}

void CDSC::Diagnostic(const char* text) {
    m_messages.Show(nullptr, text, nullptr, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

void CDSC::Message(const char* text) {
    m_messages.Show(nullptr, text, "Zemtuvo", MB_OK | MB_ICONEXCLAMATION);
}

// Binds the first video input whose friendly name starts with either prefix. The search stops at
// that first match even if binding it fails. Every failure, an empty list or no match included,
// leaves filter empty and shows the diagnostic.
bool CDSC::CreateVideoCapture(ComPtr<IBaseFilter>& filter) {
    filter.Reset();
    std::vector<DeviceInfo> devices;
    if (SUCCEEDED(m_system.EnumerateDevices(DeviceCategory::VideoInput, &devices))) {
        for (const auto& device : devices) {
            if (!NameStartsWith(device.friendlyName, "Conexant Video Capture") &&
                !NameStartsWith(device.friendlyName, "Conexant Capture")) {
                continue;
            }
            if (SUCCEEDED(m_system.BindDevice(device, filter.ReleaseAndGetAddressOf())) && filter)
                return true;
            break;
        }
    }
    filter.Reset();
    Diagnostic("Cannot create video capture filter!");
    return false;
}

// An empty audio-input list counts as success and leaves m_pACap null, so RenderCardSound then
// skips audio. Only an enumeration or bind failure returns false.
bool CDSC::CreateAudioCapture() {
    m_pACap.Reset();
    std::vector<DeviceInfo> devices;
    const HRESULT hr = m_system.EnumerateDevices(DeviceCategory::AudioInput, &devices);
    if (FAILED(hr)) {
        Diagnostic("Cannot create SystemDeviceEnum");
        return false;
    }
    if (devices.empty()) return true;
    if (FAILED(m_system.BindDevice(devices.front(), m_pACap.ReleaseAndGetAddressOf())) || !m_pACap) {
        m_pACap.Reset();
        Message("Cannot create audio capture filter!");
        return false;
    }
    return true;
}

// Creates the graph, the capture filter, the builder, the optional renderer and the pause filter,
// in that order. Any failure except the renderer's releases everything built so far. Only
// colorFormat 2 tries the renderer. A failed renderer shows a message, clears m_bOverlay and lets
// the build go on.
bool CDSC::CreatePreviewGraph(int colorFormat) {
    if (FAILED(CreateFilterGraph(m_system, m_pGraph.ReleaseAndGetAddressOf()))) {
        Diagnostic("Cannot create FilterGraph!");
        ReleasePreviewGraph();
        return false;
    }
    if (!CreateVideoCapture(m_pVCap)) {
        Message(kMsgDriver);
        ReleasePreviewGraph();
        return false;
    }
    if (FAILED(CreateCaptureGraphBuilder(m_system, m_pBuilder.ReleaseAndGetAddressOf()))) {
        Diagnostic("Cannot create Capture graph builder!");
        ReleasePreviewGraph();
        return false;
    }
    if (colorFormat == 2) {
        if (FAILED(m_system.CreateInstance(CLSID_VeltRenderer, IBaseFilter::kIid,
                                           m_pRenderer.ReleaseAndGetVoidAddress()))) {
            m_pRenderer.Reset();
            Message("Cannot create Veltronix Video Renderer filter.");
            m_bOverlay = 0;
        } else {
            m_bOverlay = 1;
        }
    }
    if (FAILED(m_system.CreateInstance(CLSID_HoldVideo, IBaseFilter::kIid,
                                       m_pPauseFilter.ReleaseAndGetVoidAddress()))) {
        Message(kMsgFilesLost);
        ReleasePreviewGraph();
        return false;
    }
    // A failed build never keeps the device or a half-built graph.
    if (FAILED(m_pGraph->AddFilter(m_pVCap.Get(), {}))) {
        Diagnostic("AddFilter m_pVCap is fail!");
        ReleasePreviewGraph();
        return false;
    }
    if (FAILED(m_pBuilder->SetFiltergraph(m_pGraph.Get()))) {
        Diagnostic("Cannot give graph to builder");
        ReleasePreviewGraph();
        return false;
    }
    // The crossbar is kept across rebuilds, so it is looked up only when none was found before.
    if (!m_pCrossbar) FindIAMCrossbar();
    return true;
}

// In kNoGraph a build failure returns at once. In the other states the old graph is stopped (a
// recording when ready) and torn down, and the rebuild's result is judged below by the three
// members.
bool CDSC::PreviewInitial(int width, int height, int colorFormat) {
    switch (m_nState) {
        case kNoGraph:
            if (!CreatePreviewGraph(colorFormat)) return false;
            break;
        case kRecordRunning:
        case kRecordPaused:
            StopGraph(true);
            ReleaseVideoWindow();
            ReleasePreviewGraph();
            CreatePreviewGraph(colorFormat);
            break;
        default:
            StopGraph();
            ReleaseVideoWindow();
            ReleasePreviewGraph();
            CreatePreviewGraph(colorFormat);
            break;
    }
    if (!m_pGraph || !m_pVCap || !m_pBuilder) {
        // The rebuild failed (its message was shown): nothing is left running.
        ReleasePreviewGraph();
        m_nState = kNoGraph;
        return false;
    }

    // The renderer's own report decides overlay. Without overlay the requested format is replaced
    // by 0, RGB555.
    if (m_pRenderer) {
        ComPtr<IVeltVideoWindow> velt;
        if (FAILED(m_pRenderer.As(velt))) {
            Message("It fails to query IVeltVideoWindow interface!");
            m_bOverlay = 0;
        } else {
            int supported = 0;
            velt->GetOverlaySupport(&supported);
            m_bOverlay = supported;
            if (m_bOverlay == 0) Message(kMsgNoOverlay);
        }
    }
    if (m_bOverlay == 0) colorFormat = 0;

    // The capture pin is the second pin of the filter.
    ComPtr<IPin> capturePin;
    m_pVCap->GetPin(1, capturePin.ReleaseAndGetAddressOf());
    ComPtr<IAMStreamConfig> config;
    MediaType type;
    // If the format cannot be read, the pin keeps its current format and the graph is still built.
    if (!capturePin || FAILED(capturePin.As(config)) || FAILED(config->GetFormat(&type))) {
        Diagnostic("Get format failure!");
    } else {
        type.video.bmiHeader.width = width;
        type.video.bmiHeader.height = height;
        switch (colorFormat) {
            case 0:
                type.subtype = MEDIASUBTYPE_RGB555;
                type.video.bmiHeader.bitCount = 16;
                type.video.bmiHeader.compression = BI_RGB;
                break;
            case 1:
                type.subtype = MEDIASUBTYPE_RGB24;
                type.video.bmiHeader.bitCount = 24;
                type.video.bmiHeader.compression = BI_RGB;
                break;
            case 2:
                type.subtype = MEDIASUBTYPE_YUY2;
                break;
            case 3:
                type.subtype = MEDIASUBTYPE_YV12;
                break;
            default:
                Diagnostic("CDSC::PreviewInitial(): don't support this color format!");
                break;
        }
        // For an unsupported format the subtype read from the pin is kept, and the size is worked
        // out for that subtype.
        type.sampleSize = VideoFrameBytes(type.subtype, width, height);
        type.video.bmiHeader.sizeImage = type.sampleSize;
        config->SetFormat(type);
    }
    // capturePin stays alive because it is still needed for the connection below.
    config.Reset();

    // On the renderer path the capture pin feeds the renderer's first pin directly. Failures here
    // return false without releasing anything, and StartPreview's fall-back does the cleanup.
    if (colorFormat == 2 && m_pRenderer) {
        if (FAILED(m_pGraph->AddFilter(m_pRenderer.Get(), "Velt Video Renderer"))) {
            Diagnostic("It's fail to add Veltronix Video Renderer Filter!");
            return false;
        }
        ComPtr<IPin> input;
        m_pRenderer->GetPin(0, input.ReleaseAndGetAddressOf());
        if (!capturePin || !input || FAILED(m_pGraph->Connect(capturePin.Get(), input.Get()))) {
            Diagnostic("It's fail to connect Video Capture filter and VeltRenderer Filter!");
            return false;
        }
    } else {
        if (FAILED(m_pGraph->AddFilter(m_pPauseFilter.Get(), "Pause Video"))) {
            Diagnostic("Add Pause Video Filter is fail!");
            return false;
        }
        ComPtr<IPin> input;
        m_pPauseFilter->GetPin(0, input.ReleaseAndGetAddressOf());
        // If the pause filter cannot be connected directly, the builder renders the capture
        // filter's preview stream itself. If that also fails, a graph that had been running is
        // only marked kNoGraph, while a first build shows the diagnostic.
        if (!capturePin || !input || FAILED(m_pGraph->Connect(capturePin.Get(), input.Get()))) {
            if (FAILED(m_pBuilder->RenderStream(PinCategory::Preview, MEDIATYPE_Video, m_pVCap.Get(), nullptr,
                                                nullptr))) {
                if (m_nState != kNoGraph) {
                    m_nState = kNoGraph;
                } else {
                    Diagnostic("In PreviewInitial(): It fails to render out of preview pin!");
                }
                ReleasePreviewGraph();
                return false;
            }
        } else {
            // Once connected, the builder renders whatever follows the pause filter's pin named
            // Out.
            ComPtr<IPin> out = FindPinByName(m_pPauseFilter.Get(), "Out");
            if (!out ||
                FAILED(m_pBuilder->RenderStream(PinCategory::Any, GUID_NULL, out.Get(), nullptr, nullptr))) {
                Diagnostic("In PreviewInitial(): It fails to render out pin of pause vdeo flter!");
                return false;
            }
        }
    }

    // Sound is added after the video, and its failures never fail the preview.
    RenderCardSound();
    // Without the video window interface the whole preview fails with the colour-depth message.
    if (FAILED(m_pGraph.As(m_pVW))) {
        m_pVW.Reset();
        Message(kMsgTrueColor);
        return false;
    }
    return true;
}

// CreateAudioCapture is tried only while no audio filter is held. An audio filter that was added
// but cannot be rendered is removed again, and the video is left alone.
void CDSC::RenderCardSound() {
    if (!m_pACap && !CreateAudioCapture()) return;
    if (!m_pACap || FAILED(m_pGraph->AddFilter(m_pACap.Get(), "Audio Capture"))) return;
    if (FAILED(m_pBuilder->RenderStream(PinCategory::Capture, MEDIATYPE_Audio, m_pACap.Get(), nullptr, nullptr)))
        m_pGraph->RemoveFilter(m_pACap.Get());
}

// On failure the graph is cleared, and PreviewInitial is retried once from kNoGraph with colour
// format 0. After a successful fall-back, overlay is off and the state saved before the retry
// picks kCaptionRunning or kPreviewRunning.
bool CDSC::StartPreview(int width, int height, int colorFormat) {
    if (!PreviewInitial(width, height, colorFormat)) {
        // Start over from a clean state for the fall-back.
        ReleaseVideoWindow();
        ReleasePreviewGraph();
        const int previous = m_nState;
        m_nState = kNoGraph;
        if (!PreviewInitial(width, height, 0)) {
            ReleaseVideoWindow();
            ReleasePreviewGraph();
            m_nState = kNoGraph;
            return false;
        }
        m_nState = previous == kCaptionRunning ? kCaptionRunning : kPreviewRunning;
        m_bOverlay = 0;
    }
    // The stored left and top are kept; only the width and height come from the call.
    SetVideoRect(m_rcVideo.left, m_rcVideo.top, width, height);
    return RunPreview();
}

bool CDSC::RunPreview() {
    // The video window becomes a child of m_hParent at m_rcVideo and sends its messages there.
    // Without a window the graph still runs.
    if (m_pVW) {
        m_pVW->put_Owner(m_hParent);
        m_pVW->put_WindowStyle(WS_CHILD | WS_CLIPCHILDREN);
        m_pVW->SetWindowPosition(m_rcVideo.left, m_rcVideo.top, m_rcVideo.width, m_rcVideo.height);
        m_pVW->put_Visible(true);
        m_pVW->put_MessageDrain(m_hParent);
    }
    ComPtr<IMediaControl> control;
    if (!m_pGraph || FAILED(m_pGraph.As(control))) {
        Diagnostic("Cannot previewing!");
        return false;
    }
    const HRESULT hr = control->Run();
    if (FAILED(hr)) {
        // A graph that does not run is no running preview.
        control->Stop();
        char text[64];
        std::snprintf(text, sizeof text, "Error %x: Cannot Run graph", static_cast<unsigned>(hr));
        Diagnostic(text);
        m_nState = kNoGraph;
        return false;
    }
    m_nState = kPreviewRunning;
    return true;
}

// With whenReady set, StopWhenReady runs first, and Stop follows only if it succeeded. Each
// failure shows the HRESULT in hex. Unlike PauseGraph and RunGraph, this leaves m_bGraphPaused as
// it is.
bool CDSC::StopGraph(bool whenReady) {
    ComPtr<IMediaControl> control;
    if (!m_pGraph || FAILED(m_pGraph.As(control))) return false;
    HRESULT hr = S_OK;
    if (whenReady) hr = control->StopWhenReady();
    if (SUCCEEDED(hr)) hr = control->Stop();
    if (FAILED(hr)) {
        char text[64];
        std::snprintf(text, sizeof text, "Error %x: Cannot stop graph", static_cast<unsigned>(hr));
        Diagnostic(text);
        return false;
    }
    return true;
}

// m_bGraphPaused is set only on success. SlicerFail reads it to decide whether to run the graph
// again.
bool CDSC::PauseGraph() {
    ComPtr<IMediaControl> control;
    if (!m_pGraph || FAILED(m_pGraph.As(control))) return false;
    const HRESULT hr = control->Pause();
    if (FAILED(hr)) {
        char text[64];
        std::snprintf(text, sizeof text, "Error %x: Cannot Pause graph", static_cast<unsigned>(hr));
        Diagnostic(text);
        return false;
    }
    m_bGraphPaused = true;
    return true;
}

bool CDSC::RunGraph() {
    ComPtr<IMediaControl> control;
    if (!m_pGraph || FAILED(m_pGraph.As(control))) return false;
    const HRESULT hr = control->Run();
    if (FAILED(hr)) {
        char text[64];
        std::snprintf(text, sizeof text, "Error %x: Cannot Run graph", static_cast<unsigned>(hr));
        Diagnostic(text);
        return false;
    }
    m_bGraphPaused = false;
    return true;
}

// Works depth-first. For each connected output pin, the filter on the far side is first cleared of
// its own downstream filters. Then both ends are disconnected and that filter is removed. The
// filter passed in stays in the graph.
void CDSC::RemoveDownstream(IBaseFilter* filter) {
    if (filter == nullptr || !m_pGraph) return;
    for (int i = 0; i < filter->GetPinCount(); ++i) {
        ComPtr<IPin> pin;
        ComPtr<IPin> peer;
        if (FAILED(filter->GetPin(i, pin.ReleaseAndGetAddressOf())) ||
            pin->Direction() != PinDirection::Output ||
            FAILED(pin->ConnectedTo(peer.ReleaseAndGetAddressOf()))) {
            continue;
        }
        ComPtr<IBaseFilter> downstream(peer->Owner());
        RemoveDownstream(downstream.Get());
        peer->Disconnect();
        pin->Disconnect();
        m_pGraph->RemoveFilter(downstream.Get());
    }
}

// The window is detached from its owner and hidden before it is released. Then the graph is
// stopped, the slicer is removed, and everything downstream of both capture filters is removed,
// while the capture filters themselves stay in the graph.
void CDSC::ReleaseVideoWindow() {
    if (m_pVW) {
        m_pVW->put_Owner(nullptr);
        m_pVW->put_Visible(false);
        m_pVW.Reset();
    }
    m_pMediaEvent.Reset();
    if (m_pGraph) {
        ComPtr<IMediaControl> control;
        if (SUCCEEDED(m_pGraph.As(control))) control->Stop();  // connections change only when stopped
    }
    ReleaseSlicer();
    RemoveDownstream(m_pVCap.Get());
    RemoveDownstream(m_pACap.Get());
}

// ReleaseSlicer goes first, so the slicer leaves the graph before the graph reference is dropped.
// m_pACap and m_pCrossbar are kept here.
void CDSC::ReleasePreviewGraph() {
    ReleaseSlicer();
    m_pVW.Reset();
    m_pBuilder.Reset();
    m_pGraph.Reset();  // stops and disconnects what is left
    m_pVCap.Reset();
    m_pPauseFilter.Reset();
    m_pRenderer.Reset();
}

// m_hParent is remembered for later RunPreview calls even when there is no video window yet. The
// call returns the window's own video widget when it has one, otherwise the window passed in.
NativeWindow* CDSC::AttachOwner(NativeWindow* window) {
    m_hParent = window;
    if (m_pVW) {
        m_pVW->put_Owner(window);
        m_pVW->put_WindowStyle(WS_CHILD | WS_CLIPCHILDREN);
        m_pVW->put_MessageDrain(window);
        if (NativeWindow* video = m_pVW->VideoWidget()) return video;
    }
    return window;
}

// The rectangle is stored even without a video window, so RunPreview later places the window
// there.
void CDSC::SetVideoRect(long left, long top, long width, long height) {
    m_rcVideo = {left, top, width, height};
    if (m_pVW) m_pVW->SetWindowPosition(left, top, width, height);
}

void CDSC::ShowVideo(bool visible) {
    if (m_pVW) m_pVW->put_Visible(visible);
}

// Indexes outside 1..9 are refused, which keeps kStandards reads in range. A capture filter
// without the decoder interface also gives false.
bool CDSC::SetTVFormat(int index) {
    ComPtr<IAMAnalogVideoDecoder> decoder;
    if (!m_pVCap || index < 1 || index > 9 || FAILED(m_pVCap.As(decoder))) return false;
    return SUCCEEDED(decoder->put_TVFormat(kStandards[index]));
}

// A standard missing from the table, or any failure, gives 0.
int CDSC::GetTVFormat() {
    ComPtr<IAMAnalogVideoDecoder> decoder;
    long standard = 0;
    if (!m_pVCap || FAILED(m_pVCap.As(decoder)) || FAILED(decoder->get_TVFormat(&standard))) return 0;
    for (int index = 1; index <= 9; ++index) {
        if (kStandards[index] == standard) return index;
    }
    return 0;
}

// First it adds the crossbar registered under that exact name. If that entry is missing or fails,
// it asks the builder for a crossbar upstream of the capture filter. Only when both fail is the
// pointer cleared and the diagnostic shown.
bool CDSC::FindIAMCrossbar() {
    if (m_pGraph) {
        for (const auto& entry : m_pGraph->RegisteredFilters()) {
            if (entry.name != "Conexant Crossbar") continue;
            ComPtr<IBaseFilter> filter;
            if (SUCCEEDED(m_pGraph->AddRegisteredFilter(entry.name, filter.ReleaseAndGetAddressOf())) &&
                SUCCEEDED(filter.As(m_pCrossbar))) {
                return true;
            }
            break;
        }
    }
    if (m_pBuilder && m_pVCap &&
        SUCCEEDED(m_pBuilder->FindInterfaceUpstream(
            m_pVCap.Get(), IAMCrossbar::kIid,
            reinterpret_cast<void**>(m_pCrossbar.ReleaseAndGetAddressOf())))) {
        return true;
    }
    m_pCrossbar.Reset();
    Diagnostic("In FindIAMCrossbar(): Could not find the IAMCrossBar interface!");
    return false;
}

bool CDSC::RouteVideoInput(int source) {
    // Without a crossbar, routing counts as done. The table routes source 0, 1 or 2 to crossbar
    // input 1, 2 or 0 on output 0; for example, source 2 routes input 0.
    if (!m_pCrossbar) FindIAMCrossbar();
    if (!m_pCrossbar) return true;
    static constexpr long kInputs[3] = {1, 2, 0};
    if (source < 0 || source > 2) return false;
    return SUCCEEDED(m_pCrossbar->Route(0, kInputs[source]));
}

// Kinds 3, 2 and 0 route inputs 3, 4 and -1 to output 1, and any other kind routes nothing. The
// result is true whatever the crossbar answers.
bool CDSC::RouteAudioInput(int kind) {
    if (!m_pCrossbar) FindIAMCrossbar();
    if (!m_pCrossbar) return true;
    if (kind == 3)
        m_pCrossbar->Route(1, 3);
    else if (kind == 2)
        m_pCrossbar->Route(1, 4);
    else if (kind == 0)
        m_pCrossbar->Route(1, -1);
    return true;
}

bool CDSC::SetColorControl(int property, long value) {
    ComPtr<IAMVideoProcAmp> amp;
    if (!m_pVCap || FAILED(m_pVCap.As(amp))) {
        Message(kMsgColorControl);
        return false;
    }
    // Property 4 sets properties 0 to 3 each to 5000. Placing ok last in the && keeps every Set
    // running, and the result is false if any one of them failed.
    if (property == 4) {
        bool ok = true;
        for (int p = 0; p < 4; ++p) {
            ok = SUCCEEDED(amp->Set(static_cast<VideoProcAmpProperty>(p), 5000, VideoProcAmp_Flags_Manual)) &&
                 ok;
        }
        return ok;
    }
    if (property < 0 || property > 3) return false;
    return SUCCEEDED(amp->Set(static_cast<VideoProcAmpProperty>(property), value, VideoProcAmp_Flags_Manual));
}

// -1 stands for a missing interface (shown as a message), an invalid property or a failed read.
long CDSC::GetColorControl(int property) {
    ComPtr<IAMVideoProcAmp> amp;
    if (!m_pVCap || FAILED(m_pVCap.As(amp))) {
        Message(kMsgColorControl);
        return -1;
    }
    long value = 0;
    long flags = 0;
    if (property < 0 || property > 3 ||
        FAILED(amp->Get(static_cast<VideoProcAmpProperty>(property), &value, &flags))) {
        return -1;
    }
    return value;
}

// The buffer must hold height rows of the 24-bit stride. The copy is asked of the renderer while
// it sits in a graph and a graph state is set, otherwise of the pause filter. The call then polls
// done every millisecond until m_grabTimeoutMs has passed.
bool CDSC::GrabFrame(uint8_t* buffer, size_t length, int width, int height) {
    if (buffer == nullptr || width <= 0 || height <= 0) return false;
    // Never more than the caller's buffer holds.
    if (length < Bitmap24Stride(width) * static_cast<size_t>(height)) return false;
    std::atomic<bool> done{false};
    ComPtr<IVeltVideoWindow> velt;
    ComPtr<IHoldvid> hold;
    HRESULT hr = E_FAIL;
    if (m_pRenderer && m_nState != kNoGraph && m_pRenderer->Graph() != nullptr) {
        if (FAILED(m_pRenderer.As(velt))) {
            Diagnostic("It fails to query IVeltVideoWindow interface!");
            return false;
        }
        hr = velt->CopyPicture(buffer, length, SetGrabDone, &done);
    } else {
        if (!m_pPauseFilter) {
            Diagnostic("Cannot find Pause Video Filter!");
            return false;
        }
        if (FAILED(m_pPauseFilter.As(hold))) {
            Diagnostic("Cannot Query IHoldvid interface!");
            return false;
        }
        hr = hold->CopyPicture(buffer, length, SetGrabDone, &done);
    }
    if (FAILED(hr)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_grabTimeoutMs);
    while (!done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Withdraw the request so no late copy lands in the caller's buffer.
    if (velt) velt->CancelPictureCopy();
    if (hold) hold->CancelPictureCopy();
    // done is read once more after cancelling, so a copy that completed at the deadline still
    // counts.
    return done.load(std::memory_order_acquire);
}

// Returns the first pin whose name equals name exactly, or an empty pointer. The pointer is reused
// on each pass and cleared when nothing matches.
ComPtr<IPin> CDSC::FindPinByName(IBaseFilter* filter, std::string_view name) {
    ComPtr<IPin> pin;
    if (filter == nullptr) return pin;
    for (int i = 0; i < filter->GetPinCount(); ++i) {
        if (SUCCEEDED(filter->GetPin(i, pin.ReleaseAndGetAddressOf())) && pin->Name() == name) return pin;
    }
    pin.Reset();
    return pin;
}

}  // namespace zem::tv
