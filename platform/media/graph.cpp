/*
 * Implements the filter graph and the capture-graph builder that CreateFilterGraph and
 * CreateCaptureGraphBuilder hand out. CFilterGraph keeps its filters in insertion order under
 * unique names and moves them through Stopped, Paused and Running together. It connects pins
 * directly or through a colour converter, and queues events for polling with an optional notify
 * callback. CCaptureGraphBuilder works on one graph given once through SetFiltergraph and builds
 * capture chains on it, adding a Smart Tee when a preview pin is missing and a device's companion
 * filter when searching upstream. Most entry points first ask the system's fault checker by name
 * and return its failure before doing any work.
 */
#include "platform/media/graph.h"

#include "platform/media/base/ref_count.h"
#include "platform/media/filters/builtin_filters.h"

#include <algorithm>
#include <chrono>

namespace platform::media {
namespace {

// Gives the pin name that FindCategoryPin compares with. Any yields an empty view because Any
// matches on connection state, not on name.
std::string_view CategoryPinName(PinCategory category) {
    switch (category) {
        case PinCategory::Capture:
            return "Capture";
        case PinCategory::Preview:
            return "Preview";
        case PinCategory::Vbi:
            return "VBI";
        case PinCategory::Any:
            break;
    }
    return {};
}

// Steady-clock time in 100-nanosecond units, so 1.5 s past the clock's epoch gives 15,000,000. It
// becomes the start time passed to every filter's Run.
REFERENCE_TIME Now() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100;
}

class CFilterGraph final : public IGraphBuilder, public IMediaControl, public IMediaEventEx {
public:
    explicit CFilterGraph(CMediaSystem& system) : m_system(system) {}
    // Stops everything, then removes filters from the back until none are left. Each removal
    // disconnects the filter's pins and detaches it from the graph.
    ~CFilterGraph() {
        StopAll(false);
        while (!m_filters.empty()) RemoveFilter(m_filters.back().filter.Get());
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // The interfaces the graph implements itself are tried first.
        if (ProvideInterface<IGraphBuilder>(iid, this, object) ||
            ProvideInterface<IFilterGraph>(iid, this, object) ||
            ProvideInterface<IMediaControl>(iid, this, object) ||
            ProvideInterface<IMediaEventEx>(iid, this, object)) {
            return S_OK;
        }
        // IUnknown is reachable through several bases, so it is always handed out through
        // IGraphBuilder to give one identity for every IUnknown query.
        if (iid == IUnknown::kIid) {
            IUnknown* unknown = static_cast<IGraphBuilder*>(this);
            unknown->AddRef();
            *object = unknown;
            return S_OK;
        }
        // The graph has no video window of its own. The request goes to the filters in insertion
        // order, and the first one that provides it (typically a renderer) answers.
        if (iid == IVideoWindow::kIid) {
            if (const HRESULT hr = m_system.Faults().Check("QueryVideoWindow"); FAILED(hr)) return hr;
            for (auto& entry : m_filters) {
                if (SUCCEEDED(entry.filter->QueryInterface(iid, object))) return S_OK;
            }
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return m_refs.Increment(); }
    ULONG Release() override {
        const ULONG left = m_refs.Decrement();
        // left is a local copy, so returning it after delete does not read the freed object.
        if (left == 0) delete this;
        return left;
    }

    // ---- IFilterGraph ----
    HRESULT AddFilter(IBaseFilter* filter, std::string_view name) override {
        if (filter == nullptr) return E_POINTER;
        if (const HRESULT hr = m_system.Faults().Check("AddFilter"); FAILED(hr)) return hr;
        // A filter already in the graph is refused rather than added twice.
        if (Find(filter) != m_filters.end()) return E_INVALIDARG;
        std::string unique(name);
        if (unique.empty()) unique = "Filter";
        // An empty name becomes "Filter". A taken name gets " 2", " 3" and so on appended to the
        // requested name until it is free: a second "Smart Tee" becomes "Smart Tee 2", a third
        // "Smart Tee 3".
        for (int n = 2; HasName(unique); ++n)
            unique = std::string(name.empty() ? "Filter" : name) + " " + std::to_string(n);
        // The filter is stored, with a reference held, only after it accepted joining. On refusal
        // the graph is unchanged.
        const HRESULT hr = filter->JoinFilterGraph(this, unique);
        if (FAILED(hr)) return hr;
        m_filters.push_back({ComPtr<IBaseFilter>(filter), unique});
        // A filter added to a paused or running graph is brought into the same state: first Pause,
        // then Run with the graph's existing start time. Its results are ignored.
        if (m_state != FilterState::Stopped) {
            filter->Pause();
            if (m_state == FilterState::Running) filter->Run(m_start);
        }
        return S_OK;
    }

    HRESULT RemoveFilter(IBaseFilter* filter) override {
        auto it = Find(filter);
        if (it == m_filters.end()) return VFW_E_NOT_FOUND;
        // Holds a reference so the filter outlives the erase below until this method returns.
        ComPtr<IBaseFilter> keep = it->filter;
        keep->Stop();
        for (int i = 0; i < keep->GetPinCount(); ++i) {
            ComPtr<IPin> pin;
            // A pin that cannot be fetched is skipped; removal goes on.
            if (FAILED(keep->GetPin(i, pin.ReleaseAndGetAddressOf()))) continue;
            ComPtr<IPin> peer;
            if (SUCCEEDED(pin->ConnectedTo(peer.ReleaseAndGetAddressOf()))) {
                // The peer's owner is stopped before both ends are disconnected, so neither side
                // is streaming across the connection as it is broken.
                if (IBaseFilter* other = peer->Owner()) other->Stop();
                peer->Disconnect();
                pin->Disconnect();
            }
        }
        // Leaves the graph before being dropped from the list.
        keep->JoinFilterGraph(nullptr, {});
        m_filters.erase(it);
        return S_OK;
    }

    HRESULT FindFilterByName(std::string_view name, IBaseFilter** filter) override {
        if (filter == nullptr) return E_POINTER;
        *filter = nullptr;
        for (auto& entry : m_filters) {
            // Exact name match. The caller receives an added reference and must release it.
            if (entry.name == name) {
                *filter = entry.filter.Get();
                (*filter)->AddRef();
                return S_OK;
            }
        }
        return VFW_E_NOT_FOUND;
    }

    HRESULT ConnectDirect(IPin* output, IPin* input, const MediaType* type) override {
        if (output == nullptr || input == nullptr) return E_POINTER;
        if (const HRESULT hr = m_system.Faults().Check("ConnectDirect"); FAILED(hr)) return hr;
        // Both owners must be in this graph. The type, which may be null, goes to the output pin
        // unchanged and there is no converter fallback.
        if (!InGraph(output) || !InGraph(input)) return VFW_E_NOT_IN_GRAPH;
        return output->Connect(input, type);
    }

    HRESULT Disconnect(IPin* pin) override {
        if (pin == nullptr) return E_POINTER;
        if (const HRESULT hr = m_system.Faults().Check("Disconnect"); FAILED(hr)) return hr;
        // No membership check here. Only the given pin is asked to disconnect.
        return pin->Disconnect();
    }

    HRESULT Notify(long code, intptr_t param1, intptr_t param2) override {
        void (*notify)(void*, long) = nullptr;
        void* context = nullptr;
        long message = 0;
        {
            std::lock_guard lock(m_eventLock);
            // The queue is capped. When it is full the oldest event is dropped, so the 257th
            // unread event discards the first.
            if (m_events.size() >= kMaxEvents) m_events.pop_front();
            m_events.push_back({code, param1, param2});
            notify = m_notify;
            context = m_notifyContext;
            message = m_notifyMessage;
        }
        // The callback is copied under the lock but called after it is released. A callback that
        // calls GetEvent, which takes the same lock, therefore does not deadlock.
        if (notify != nullptr) notify(context, message);
        return S_OK;
    }

    // ---- IGraphBuilder ----
    HRESULT Connect(IPin* output, IPin* input) override {
        if (output == nullptr || input == nullptr) return E_POINTER;
        if (const HRESULT hr = m_system.Faults().Check("Connect"); FAILED(hr)) return hr;
        if (!InGraph(output) || !InGraph(input)) return VFW_E_NOT_IN_GRAPH;
        // A direct connection with any type is tried first.
        if (SUCCEEDED(output->Connect(input, nullptr))) return S_OK;
        // Through the framework's converter when the pins share no type.
        ComPtr<IBaseFilter> converter;
        // The converter is added under the name "Color Space Converter" and is expected to have
        // its input at pin 0 and its output at pin 1.
        if (FAILED(m_system.CreateInstance(CLSID_ColorConverter, IBaseFilter::kIid,
                                           converter.ReleaseAndGetVoidAddress())) ||
            FAILED(AddFilter(converter.Get(), "Color Space Converter"))) {
            return VFW_E_CANNOT_CONNECT;
        }
        ComPtr<IPin> in;
        ComPtr<IPin> out;
        if (SUCCEEDED(converter->GetPin(0, in.ReleaseAndGetAddressOf())) &&
            SUCCEEDED(converter->GetPin(1, out.ReleaseAndGetAddressOf())) &&
            SUCCEEDED(output->Connect(in.Get(), nullptr)) && SUCCEEDED(out->Connect(input, nullptr))) {
            return S_OK;
        }
        // Removing the converter also disconnects its pins. This undoes a half-built chain, for
        // example output connected to the converter but the converter refused by input.
        RemoveFilter(converter.Get());
        return VFW_E_CANNOT_CONNECT;
    }

    HRESULT Render(IPin* output) override {
        if (output == nullptr) return E_POINTER;
        if (const HRESULT hr = m_system.Faults().Check("Render"); FAILED(hr)) return hr;
        if (output->Direction() != PinDirection::Output) return E_INVALIDARG;
        MediaType preferred;
        // Only the first preferred type of the pin decides which renderer is created. Major types
        // other than video and audio cannot be rendered.
        if (!output->GetPreferredType(0, &preferred)) return VFW_E_CANNOT_RENDER;
        CLSID rendererClass;
        if (preferred.majortype == MEDIATYPE_Video) {
            rendererClass = CLSID_VideoRenderer;
        } else if (preferred.majortype == MEDIATYPE_Audio) {
            rendererClass = CLSID_AudioRenderer;
        } else {
            return VFW_E_CANNOT_RENDER;
        }
        ComPtr<IBaseFilter> renderer;
        HRESULT hr =
            m_system.CreateInstance(rendererClass, IBaseFilter::kIid, renderer.ReleaseAndGetVoidAddress());
        if (FAILED(hr)) return hr;
        // Added with an empty name, so renderers appear as "Filter", "Filter 2", and so on.
        hr = AddFilter(renderer.Get(), {});
        if (FAILED(hr)) return hr;
        ComPtr<IPin> input;
        hr = renderer->GetPin(0, input.ReleaseAndGetAddressOf());
        // Connect may insert a converter between output and the renderer.
        if (SUCCEEDED(hr)) hr = Connect(output, input.Get());
        if (FAILED(hr)) {
            // Any failure after the renderer was added removes it again and is reported as
            // VFW_E_CANNOT_RENDER, whatever the underlying error.
            RemoveFilter(renderer.Get());
            return VFW_E_CANNOT_RENDER;
        }
        return S_OK;
    }

    std::vector<RegisteredFilter> RegisteredFilters() override { return m_system.RegisteredFilters(); }

    HRESULT AddRegisteredFilter(std::string_view name, IBaseFilter** filter) override {
        if (filter == nullptr) return E_POINTER;
        *filter = nullptr;
        // The first registered entry whose name matches exactly is used. Creation and add errors
        // are returned unchanged.
        for (const auto& entry : m_system.RegisteredFilters()) {
            if (entry.name != name) continue;
            ComPtr<IBaseFilter> created;
            HRESULT hr =
                m_system.CreateInstance(entry.clsid, IBaseFilter::kIid, created.ReleaseAndGetVoidAddress());
            if (FAILED(hr)) return hr;
            hr = AddFilter(created.Get(), name);
            if (FAILED(hr)) return hr;
            *filter = created.Detach();
            return S_OK;
        }
        return VFW_E_NOT_FOUND;
    }

    CMediaSystem& System() override { return m_system; }

    // ---- IMediaControl ----
    HRESULT Run() override {
        if (const HRESULT hr = m_system.Faults().Check("Run"); FAILED(hr)) return hr;
        if (m_state == FilterState::Running) return S_OK;
        // A stopped graph must pass through Paused first. A paused graph goes straight to Run.
        if (m_state == FilterState::Stopped) {
            if (const HRESULT hr = PauseAll(); FAILED(hr)) return hr;
        }
        // A fresh start time is taken on every Run, including a resume from Paused.
        m_start = Now();
        for (auto& entry : m_filters) {
            if (const HRESULT hr = entry.filter->Run(m_start); FAILED(hr)) {
                // If any filter fails to run, the whole graph is stopped and that filter's error
                // is returned.
                StopAll(false);
                return hr;
            }
        }
        m_state = FilterState::Running;
        return S_OK;
    }

    HRESULT Pause() override {
        if (const HRESULT hr = m_system.Faults().Check("Pause"); FAILED(hr)) return hr;
        // Also valid from Running; every filter is paused again.
        return PauseAll();
    }

    HRESULT Stop() override {
        if (const HRESULT hr = m_system.Faults().Check("Stop"); FAILED(hr)) return hr;
        StopAll(false);
        return S_OK;
    }

    HRESULT StopWhenReady() override {
        if (const HRESULT hr = m_system.Faults().Check("StopWhenReady"); FAILED(hr)) return hr;
        // Filters are paused before stopping only when the graph is running. From Paused or
        // Stopped this is the same as Stop.
        StopAll(true);
        return S_OK;
    }

    HRESULT GetState(FilterState* state) override {
        if (state == nullptr) return E_POINTER;
        *state = m_state;
        return S_OK;
    }

    // ---- IMediaEventEx ----
    bool GetEvent(long* code, intptr_t* param1, intptr_t* param2) override {
        // Events are returned oldest first. A null out-pointer skips that field, but the event is
        // still consumed.
        std::lock_guard lock(m_eventLock);
        if (m_events.empty()) return false;
        const Event event = m_events.front();
        m_events.pop_front();
        if (code != nullptr) *code = event.code;
        if (param1 != nullptr) *param1 = event.param1;
        if (param2 != nullptr) *param2 = event.param2;
        return true;
    }

    HRESULT SetNotify(void (*notify)(void*, long), void* context, long message) override {
        // Shares the lock with Notify, so a Notify sees either the old or the new callback,
        // context and message, never a mix. A null notify stops the calls.
        std::lock_guard lock(m_eventLock);
        m_notify = notify;
        m_notifyContext = context;
        m_notifyMessage = message;
        return S_OK;
    }

private:
    struct Entry {
        ComPtr<IBaseFilter> filter;
        std::string name;
    };
    struct Event {
        long code;
        intptr_t param1;
        intptr_t param2;
    };
    static constexpr size_t kMaxEvents = 256;

    // Matches by pointer identity. Entries are never null because AddFilter refuses null.
    std::vector<Entry>::iterator Find(IBaseFilter* filter) {
        return std::find_if(m_filters.begin(), m_filters.end(),
                            [filter](const Entry& entry) { return entry.filter.Get() == filter; });
    }
    bool HasName(const std::string& name) const {
        return std::any_of(m_filters.begin(), m_filters.end(),
                           [&](const Entry& entry) { return entry.name == name; });
    }
    // The pin must be non-null. A pin whose owner is null or outside the graph counts as not in
    // the graph.
    bool InGraph(IPin* pin) { return Find(pin->Owner()) != m_filters.end(); }

    HRESULT PauseAll() {
        for (auto& entry : m_filters) {
            // One failing filter stops all filters, including those already paused, and leaves the
            // state Stopped.
            if (const HRESULT hr = entry.filter->Pause(); FAILED(hr)) {
                StopAll(false);
                return hr;
            }
        }
        m_state = FilterState::Paused;
        return S_OK;
    }

    void StopAll(bool cueFirst) {
        if (cueFirst && m_state == FilterState::Running) {
            for (auto& entry : m_filters) entry.filter->Pause();
        }
        // Stop results are ignored, and the state always ends as Stopped.
        for (auto& entry : m_filters) entry.filter->Stop();
        m_state = FilterState::Stopped;
    }

    CMediaSystem& m_system;
    RefCount m_refs;
    std::vector<Entry> m_filters;
    // Changes only after every filter succeeded, or becomes Stopped after a failure.
    FilterState m_state = FilterState::Stopped;
    // The start time of the last Run, reused for filters added while the graph runs.
    REFERENCE_TIME m_start = 0;
    std::mutex m_eventLock;
    std::deque<Event> m_events;
    void (*m_notify)(void*, long) = nullptr;
    void* m_notifyContext = nullptr;
    long m_notifyMessage = 0;
};

// Builds capture chains on the single graph it was given, holding a reference to that graph for
// its whole lifetime.
class CCaptureGraphBuilder final : public ICaptureGraphBuilder2 {
public:
    explicit CCaptureGraphBuilder(CMediaSystem& system) : m_system(system) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (ProvideInterface<ICaptureGraphBuilder2>(iid, this, object) ||
            ProvideInterface<IUnknown>(iid, this, object)) {
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return m_refs.Increment(); }
    ULONG Release() override {
        const ULONG left = m_refs.Decrement();
        if (left == 0) delete this;
        return left;
    }

    HRESULT SetFiltergraph(IGraphBuilder* graph) override {
        if (graph == nullptr) return E_POINTER;
        if (const HRESULT hr = m_system.Faults().Check("SetFiltergraph"); FAILED(hr)) return hr;
        // A second call is refused even when it passes the same graph.
        if (m_graph) return E_UNEXPECTED;
        m_graph = ComPtr<IGraphBuilder>(graph);
        return S_OK;
    }

    HRESULT RenderStream(PinCategory category, const GUID& majortype, IUnknown* source,
                         IBaseFilter* intermediate, IBaseFilter* sink) override {
        if (source == nullptr) return E_POINTER;
        if (!m_graph) return E_UNEXPECTED;
        if (const HRESULT hr = m_system.Faults().Check("RenderStream"); FAILED(hr)) return hr;
        ComPtr<IPin> pin;
        // A source that is a pin is used as is, and category and majortype are then not checked.
        // Otherwise the source must be a filter, and its pin is chosen by FindPin.
        if (FAILED(source->QueryInterface(IPin::kIid, pin.ReleaseAndGetVoidAddress()))) {
            ComPtr<IBaseFilter> filter;
            if (FAILED(source->QueryInterface(IBaseFilter::kIid, filter.ReleaseAndGetVoidAddress())))
                return E_INVALIDARG;
            if (FAILED(FindPin(filter.Get(), category, majortype, pin))) return VFW_E_NOT_FOUND;
        }
        if (intermediate != nullptr) {
            ComPtr<IPin> in;
            // The stream continues from the intermediate's first free output. Without one the
            // chain ends: this succeeds when no sink was given and fails with E_FAIL when one was.
            if (FAILED(FirstFreePin(intermediate, PinDirection::Input, in))) return VFW_E_CANNOT_CONNECT;
            if (const HRESULT hr = m_graph->Connect(pin.Get(), in.Get()); FAILED(hr)) return hr;
            if (FAILED(FirstFreePin(intermediate, PinDirection::Output, pin)))
                return sink == nullptr ? S_OK : E_FAIL;
        }
        if (sink != nullptr) {
            ComPtr<IPin> in;
            if (FAILED(FirstFreePin(sink, PinDirection::Input, in))) return VFW_E_CANNOT_CONNECT;
            // With a sink, its first free input is connected. Without a sink, the graph's default
            // renderer is used.
            return m_graph->Connect(pin.Get(), in.Get());
        }
        return m_graph->Render(pin.Get());
    }

    HRESULT FindInterfaceUpstream(IBaseFilter* filter, REFIID iid, void** object) override {
        if (filter == nullptr || object == nullptr) return E_POINTER;
        *object = nullptr;
        if (const HRESULT hr = m_system.Faults().Check("FindInterface"); FAILED(hr)) return hr;
        // Searches depth first: the filter itself, then recursively the owner of the peer of each
        // connected input pin. Every level can fall back to its own companion filter.
        if (SUCCEEDED(filter->QueryInterface(iid, object))) return S_OK;
        for (int i = 0; i < filter->GetPinCount(); ++i) {
            ComPtr<IPin> pin;
            ComPtr<IPin> peer;
            if (FAILED(filter->GetPin(i, pin.ReleaseAndGetAddressOf())) ||
                pin->Direction() != PinDirection::Input ||
                FAILED(pin->ConnectedTo(peer.ReleaseAndGetAddressOf()))) {
                continue;
            }
            if (SUCCEEDED(FindInterfaceUpstream(peer->Owner(), iid, object))) return S_OK;
        }
        // The device's own companion filter (its crossbar), added to the graph on demand.
        CLSID clsid;
        CLSID companion;
        // Only tried when a graph is set and the system maps this filter's class to a companion.
        // The companion is added to the graph but not connected.
        if (!m_graph || FAILED(filter->GetClassID(&clsid)) ||
            !m_system.UpstreamCompanion(clsid, &companion)) {
            return E_NOINTERFACE;
        }
        ComPtr<IBaseFilter> upstream;
        if (FAILED(
                m_system.CreateInstance(companion, IBaseFilter::kIid, upstream.ReleaseAndGetVoidAddress())) ||
            FAILED(m_graph->AddFilter(upstream.Get(), {}))) {
            return E_NOINTERFACE;
        }
        if (SUCCEEDED(upstream->QueryInterface(iid, object))) return S_OK;
        // A companion that lacks the interface is taken out of the graph again.
        m_graph->RemoveFilter(upstream.Get());
        return E_NOINTERFACE;
    }

private:
    HRESULT FindPin(IBaseFilter* filter, PinCategory category, const GUID& majortype, ComPtr<IPin>& pin) {
        if (SUCCEEDED(FindCategoryPin(filter, category, pin.ReleaseAndGetAddressOf()))) {
            MediaType type;
            // A found category pin is accepted when no major type is asked for, when the pin
            // reports no preferred type, or when its first preferred type matches. A mismatch
            // fails without trying a tee.
            if (majortype == GUID_NULL || !pin->GetPreferredType(0, &type) || type.majortype == majortype)
                return S_OK;
            return VFW_E_NOT_FOUND;
        }
        // Only a missing preview pin has a fallback.
        if (category != PinCategory::Preview) return VFW_E_NOT_FOUND;
        // No preview pin: split the capture pin with a tee and use its preview output.
        ComPtr<IPin> capture;
        if (FAILED(FindCategoryPin(filter, PinCategory::Capture, capture.ReleaseAndGetAddressOf()))) {
            return VFW_E_NOT_FOUND;
        }
        ComPtr<IBaseFilter> tee;
        if (FAILED(
                m_system.CreateInstance(CLSID_SmartTee, IBaseFilter::kIid, tee.ReleaseAndGetVoidAddress())) ||
            FAILED(m_graph->AddFilter(tee.Get(), "Smart Tee"))) {
            return VFW_E_NOT_FOUND;
        }
        ComPtr<IPin> teeIn;
        // The capture pin feeds tee pin 0, and the tee's pin named "Preview" is returned. Any
        // failure removes the tee, which also disconnects the capture pin.
        if (FAILED(tee->GetPin(0, teeIn.ReleaseAndGetAddressOf())) ||
            FAILED(m_graph->Connect(capture.Get(), teeIn.Get())) ||
            FAILED(tee->FindPin("Preview", pin.ReleaseAndGetAddressOf()))) {
            m_graph->RemoveFilter(tee.Get());
            return VFW_E_NOT_FOUND;
        }
        return S_OK;
    }

    static HRESULT FirstFreePin(IBaseFilter* filter, PinDirection direction, ComPtr<IPin>& pin) {
        for (int i = 0; i < filter->GetPinCount(); ++i) {
            if (FAILED(filter->GetPin(i, pin.ReleaseAndGetAddressOf()))) continue;
            ComPtr<IPin> peer;
            // A pin counts as free when ConnectedTo fails.
            if (pin->Direction() == direction && FAILED(pin->ConnectedTo(peer.ReleaseAndGetAddressOf())))
                return S_OK;
        }
        // Cleared so that on failure the caller does not keep the last pin looked at.
        pin.Reset();
        return VFW_E_NOT_FOUND;
    }

    CMediaSystem& m_system;
    RefCount m_refs;
    ComPtr<IGraphBuilder> m_graph;
};

}  // namespace

HRESULT CreateFilterGraph(CMediaSystem& system, IGraphBuilder** graph) {
    if (graph == nullptr) return E_POINTER;
    *graph = nullptr;
    if (const HRESULT hr = system.Faults().Check("CreateFilterGraph"); FAILED(hr)) return hr;
    ComPtr<IGraphBuilder> created(new CFilterGraph(system));
    *graph = created.Detach();
    return S_OK;
}

HRESULT CreateCaptureGraphBuilder(CMediaSystem& system, ICaptureGraphBuilder2** builder) {
    if (builder == nullptr) return E_POINTER;
    *builder = nullptr;
    if (const HRESULT hr = system.Faults().Check("CreateCaptureGraphBuilder"); FAILED(hr)) return hr;
    ComPtr<ICaptureGraphBuilder2> created(new CCaptureGraphBuilder(system));
    *builder = created.Detach();
    return S_OK;
}

HRESULT FindCategoryPin(IBaseFilter* filter, PinCategory category, IPin** pin) {
    if (filter == nullptr || pin == nullptr) return E_POINTER;
    *pin = nullptr;
    // Only output pins are considered, in pin order. The caller owns the returned reference.
    for (int i = 0; i < filter->GetPinCount(); ++i) {
        ComPtr<IPin> candidate;
        if (FAILED(filter->GetPin(i, candidate.ReleaseAndGetAddressOf())) ||
            candidate->Direction() != PinDirection::Output) {
            continue;
        }
        ComPtr<IPin> peer;
        // Any takes the first unconnected output. A named category takes the first output whose
        // name matches, such as "VBI" for Vbi, whether or not it is connected.
        const bool matches = category == PinCategory::Any
                                 ? FAILED(candidate->ConnectedTo(peer.ReleaseAndGetAddressOf()))
                                 : candidate->Name() == CategoryPinName(category);
        if (matches) {
            *pin = candidate.Detach();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

}  // namespace platform::media
