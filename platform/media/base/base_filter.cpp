/*
 * Implements base pins and filters for a media graph. A pin keeps no reference count of its own:
 * AddRef and Release go to its filter, so a held pin keeps the filter alive. An output pin's
 * Connect negotiates a media type, trying each candidate through TryConnect, which calls the input
 * pin's ReceiveConnection and then CompleteConnect on this side. The output pin's CompleteConnect
 * builds the sample pool that GetDeliveryBuffer draws from, and BreakConnect drops it. Connecting
 * and disconnecting need the filter stopped, and state changes run under the filter lock after the
 * matching On hook succeeds.
 */
#include "platform/media/base/base_filter.h"

namespace platform::media {

// ---- CBasePin ----

CBasePin::CBasePin(CBaseFilter& filter, std::string name, PinDirection direction)
    : m_filter(filter), m_name(std::move(name)), m_direction(direction) {}

CBasePin::~CBasePin() = default;

// Answers IPin and IUnknown itself. Any other identifier is left to QueryOtherInterface, which
// derived pins can use to add interfaces.
HRESULT CBasePin::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (ProvideInterface<IPin>(iid, this, object) || ProvideInterface<IUnknown>(iid, this, object))
        return S_OK;
    return QueryOtherInterface(iid, object);
}

// A reference to a pin is a reference to its filter, so the filter is not deleted while anyone
// holds one of its pins, including those handed out by GetPin and FindPin.
ULONG CBasePin::AddRef() {
    return m_filter.AddRef();
}
ULONG CBasePin::Release() {
    return m_filter.Release();
}
IBaseFilter* CBasePin::Owner() {
    return &m_filter;
}

// Connect has already checked direction, connection and state. The link is recorded only after the
// receiver accepts. If CompleteConnect then fails, the receiver is told to disconnect and the link
// is dropped, so neither side stays connected.
HRESULT CBasePin::TryConnect(IPin* receivePin, const MediaType& type) {
    if (CheckMediaType(type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    m_type = type;
    HRESULT hr = receivePin->ReceiveConnection(this, type);
    if (FAILED(hr)) return hr;
    m_connected = ComPtr<IPin>(receivePin);
    hr = CompleteConnect(receivePin);
    if (FAILED(hr)) {
        receivePin->Disconnect();
        m_connected.Reset();
        return hr;
    }
    return S_OK;
}

namespace {
// A type with a null major type or subtype is a partial type matching any in that field.
bool MatchesPartial(const MediaType& candidate, const MediaType* wanted) {
    // A null wanted type accepts every candidate. A wanted type with a major type but a GUID_NULL
    // subtype accepts any candidate with that same major type.
    if (wanted == nullptr) return true;
    if (!(wanted->majortype == GUID_NULL) && !(wanted->majortype == candidate.majortype)) return false;
    if (!(wanted->subtype == GUID_NULL) && !(wanted->subtype == candidate.subtype)) return false;
    return true;
}
bool IsComplete(const MediaType* type) {
    return type != nullptr && !(type->majortype == GUID_NULL) && !(type->subtype == GUID_NULL);
}
}  // namespace

HRESULT CBasePin::Connect(IPin* receivePin, const MediaType* type) {
    if (receivePin == nullptr) return E_POINTER;
    if (m_direction != PinDirection::Output || receivePin->Direction() != PinDirection::Input) {
        return VFW_E_CANNOT_CONNECT;
    }
    if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
    if (m_filter.State() != FilterState::Stopped) return VFW_E_NOT_STOPPED;
    // A complete type gets exactly one attempt, and that attempt's result is returned. A partial
    // or null type starts the negotiation below.
    if (IsComplete(type)) return TryConnect(receivePin, *type);
    // Our preferred types first, then the receiver's.
    MediaType candidate;
    // GetPreferredType returning false ends the list. The first candidate that matches and
    // connects wins, and failed attempts are passed over.
    for (int i = 0; GetPreferredType(i, &candidate); ++i) {
        if (MatchesPartial(candidate, type) && SUCCEEDED(TryConnect(receivePin, candidate))) return S_OK;
    }
    for (int i = 0; receivePin->GetPreferredType(i, &candidate); ++i) {
        if (MatchesPartial(candidate, type) && SUCCEEDED(TryConnect(receivePin, candidate))) return S_OK;
    }
    return VFW_E_CANNOT_CONNECT;
}

// The input side of TryConnect. It only records the connector and does not call back into it.
HRESULT CBasePin::ReceiveConnection(IPin* connector, const MediaType& type) {
    if (connector == nullptr) return E_POINTER;
    if (m_direction != PinDirection::Input) return E_UNEXPECTED;
    if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
    if (m_filter.State() != FilterState::Stopped) return VFW_E_NOT_STOPPED;
    if (CheckMediaType(type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    m_type = type;
    m_connected = ComPtr<IPin>(connector);
    const HRESULT hr = CompleteConnect(connector);
    // On failure the pin stays unconnected, and the connector's TryConnect receives this error.
    if (FAILED(hr)) m_connected.Reset();
    return hr;
}

HRESULT CBasePin::Disconnect() {
    // Returns S_FALSE when there is nothing to disconnect. BreakConnect runs before the peer is
    // released, so derived pins can free connection resources; the output pin frees its pool
    // there.
    if (!IsConnected()) return S_FALSE;
    if (m_filter.State() != FilterState::Stopped) return VFW_E_NOT_STOPPED;
    BreakConnect();
    m_connected.Reset();
    return S_OK;
}

HRESULT CBasePin::ConnectedTo(IPin** pin) {
    if (pin == nullptr) return E_POINTER;
    *pin = m_connected.Get();
    if (*pin == nullptr) return VFW_E_NOT_CONNECTED;
    (*pin)->AddRef();
    return S_OK;
}

HRESULT CBasePin::ConnectionMediaType(MediaType* type) {
    if (type == nullptr) return E_POINTER;
    if (!IsConnected()) {
        *type = MediaType{};
        return VFW_E_NOT_CONNECTED;
    }
    *type = m_type;
    return S_OK;
}

HRESULT CBasePin::QueryAccept(const MediaType& type) {
    // A rejected type yields S_FALSE, a success code, instead of an error.
    return CheckMediaType(type) == S_OK ? S_OK : S_FALSE;
}

// ---- CBaseOutputPin ----

IMediaSample* CBaseOutputPin::GetDeliveryBuffer() {
    // Returns null when there is no pool, as before CompleteConnect or after BreakConnect.
    return m_pool ? m_pool->TryGetSample() : nullptr;
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
    IPin* peer = Peer();
    if (peer == nullptr) return VFW_E_NOT_CONNECTED;
    return peer->Receive(sample);
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*) {
    int count = 0;
    long size = 0;
    // DecideBufferSize fills in the sample count and size for the agreed type. A false return
    // refuses the type, and an empty pool from Create reports VFW_E_NO_ALLOCATOR.
    if (!DecideBufferSize(CurrentType(), count, size)) return VFW_E_TYPE_NOT_ACCEPTED;
    m_pool = CSamplePool::Create(count, size);
    return m_pool ? S_OK : VFW_E_NO_ALLOCATOR;
}

void CBaseOutputPin::BreakConnect() {
    m_pool.reset();
}

// ---- CBaseFilter ----

CBaseFilter::CBaseFilter(const CLSID& clsid) : m_clsid(clsid) {}

CBaseFilter::~CBaseFilter() = default;

HRESULT CBaseFilter::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (ProvideInterface<IBaseFilter>(iid, this, object) || ProvideInterface<IUnknown>(iid, this, object)) {
        return S_OK;
    }
    return QueryOtherInterface(iid, object);
}

ULONG CBaseFilter::AddRef() {
    return m_refs.Increment();
}

ULONG CBaseFilter::Release() {
    const ULONG left = m_refs.Decrement();
    if (left == 0) delete this;
    return left;
}

HRESULT CBaseFilter::GetClassID(CLSID* clsid) {
    if (clsid == nullptr) return E_POINTER;
    *clsid = m_clsid;
    return S_OK;
}

HRESULT CBaseFilter::Stop() {
    std::lock_guard lock(m_filterLock);
    const HRESULT hr = OnStop();
    if (FAILED(hr)) return hr;
    // The hook runs first and the state is stored only on success, so a failing OnStop leaves the
    // previous state in place.
    m_state.store(FilterState::Stopped, std::memory_order_release);
    return S_OK;
}

HRESULT CBaseFilter::Pause() {
    std::lock_guard lock(m_filterLock);
    const HRESULT hr = OnPause();
    if (FAILED(hr)) return hr;
    m_state.store(FilterState::Paused, std::memory_order_release);
    // Pause and Run pass the hook's success code through, while Stop always reports S_OK.
    return hr;
}

HRESULT CBaseFilter::Run(REFERENCE_TIME start) {
    std::lock_guard lock(m_filterLock);
    const HRESULT hr = OnRun(start);
    if (FAILED(hr)) return hr;
    // The start time is stored before the state, both with release order, so a reader that sees
    // Running through an acquire load also sees the new start.
    m_start.store(start, std::memory_order_release);
    m_state.store(FilterState::Running, std::memory_order_release);
    return hr;
}

HRESULT CBaseFilter::GetState(FilterState* state) {
    if (state == nullptr) return E_POINTER;
    *state = State();
    return S_OK;
}

int CBaseFilter::GetPinCount() {
    return static_cast<int>(m_pins.size());
}

HRESULT CBaseFilter::GetPin(int index, IPin** pin) {
    if (pin == nullptr) return E_POINTER;
    *pin = nullptr;
    // With two pins, index 2 or -1 returns E_INVALIDARG and leaves *pin null.
    if (index < 0 || index >= GetPinCount()) return E_INVALIDARG;
    *pin = m_pins[static_cast<size_t>(index)].get();
    (*pin)->AddRef();
    return S_OK;
}

HRESULT CBaseFilter::FindPin(std::string_view name, IPin** pin) {
    if (pin == nullptr) return E_POINTER;
    *pin = nullptr;
    for (const auto& candidate : m_pins) {
        // Names must match exactly, and the first pin with that name is returned.
        if (candidate->Name() == name) {
            *pin = candidate.get();
            (*pin)->AddRef();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT CBaseFilter::JoinFilterGraph(IFilterGraph* graph, std::string_view name) {
    std::lock_guard lock(m_filterLock);
    m_graph = graph;
    // Leaving a graph (a null graph) also clears the name.
    m_name = graph != nullptr ? std::string(name) : std::string();
    return S_OK;
}

void CBaseFilter::NotifyEvent(long code, intptr_t param1, intptr_t param2) {
    // Events are dropped while the filter belongs to no graph.
    if (m_graph != nullptr) m_graph->Notify(code, param1, param2);
}

}  // namespace platform::media
