// The filter-graph interfaces every filter and pin implements. Filters are component
// objects: created in-process (platform/com), reference counted, queried by kIid.
// Pointers returned through an out-parameter carry a reference the caller releases;
// pointers returned directly (Owner, Graph) are borrowed.
#pragma once

#include "platform/com/unknown.h"
#include "platform/media/base/media_types.h"

#include <string_view>

namespace platform::media {

enum class FilterState : int { Stopped = 0, Paused = 1, Running = 2 };
enum class PinDirection : int { Input = 0, Output = 1 };

// Result of a state change that completes later (Pause of a live source).
inline constexpr HRESULT VFW_S_STATE_INTERMEDIATE = 0x00040237;
inline constexpr HRESULT VFW_S_CANT_CUE = 0x00040268;
inline constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209u);
inline constexpr HRESULT VFW_E_ALREADY_CONNECTED = static_cast<HRESULT>(0x80040204u);
inline constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = static_cast<HRESULT>(0x8004022Au);
inline constexpr HRESULT VFW_E_NOT_STOPPED = static_cast<HRESULT>(0x80040224u);
inline constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);
inline constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
inline constexpr HRESULT VFW_E_CANNOT_CONNECT = static_cast<HRESULT>(0x80040217u);
inline constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
inline constexpr HRESULT VFW_E_NO_ALLOCATOR = static_cast<HRESULT>(0x8004020Au);
inline constexpr HRESULT VFW_E_BUFFER_OVERFLOW = static_cast<HRESULT>(0x8004020Du);
inline constexpr HRESULT VFW_E_NOT_IN_GRAPH = static_cast<HRESULT>(0x8004025Fu);
inline constexpr HRESULT VFW_E_DUPLICATE_NAME = static_cast<HRESULT>(0x8004022Cu);

class IBaseFilter;
class IFilterGraph;

// One buffer of media data travelling from an output pin to an input pin. Samples come
// from a pool and go back to it on their last Release.
class IMediaSample : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0001, 0x4D45, 0x4449, {0x41, 0x00, 0x53, 0x41, 0x4D, 0x50, 0x4C, 0x45}};
    virtual uint8_t* GetPointer() = 0;
    // Capacity of the buffer in bytes.
    virtual long GetSize() = 0;
    // Bytes of valid data; never more than GetSize.
    virtual long GetActualDataLength() = 0;
    // E_INVALIDARG when length is negative or larger than the buffer.
    virtual HRESULT SetActualDataLength(long length) = 0;
    // VFW_E_NOT_FOUND (S_FALSE-like) when no time is set.
    virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
    virtual HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* end) = 0;

protected:
    ~IMediaSample() = default;
};

class IPin : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0002, 0x4D45, 0x4449, {0x41, 0x00, 0x00, 0x00, 0x00, 0x50, 0x49, 0x4E}};
    // Output pins: connect to receivePin with type (null: any type both accept).
    virtual HRESULT Connect(IPin* receivePin, const MediaType* type) = 0;
    // Input pins: accept a connection offered by an output pin.
    virtual HRESULT ReceiveConnection(IPin* connector, const MediaType& type) = 0;
    // Breaks this side of the connection only; S_FALSE when not connected.
    virtual HRESULT Disconnect() = 0;
    // The peer pin with a reference, or VFW_E_NOT_CONNECTED.
    virtual HRESULT ConnectedTo(IPin** pin) = 0;
    virtual HRESULT ConnectionMediaType(MediaType* type) = 0;
    // S_OK when the pin would accept the type, S_FALSE otherwise.
    virtual HRESULT QueryAccept(const MediaType& type) = 0;
    // The types the pin prefers, in order; false past the end.
    virtual bool GetPreferredType(int index, MediaType* type) = 0;
    virtual PinDirection Direction() = 0;
    virtual std::string_view Name() = 0;
    // The filter that holds the pin (borrowed).
    virtual IBaseFilter* Owner() = 0;
    // Input pins: one sample from the upstream filter, on its streaming thread. Must not
    // block for long; the sample is only valid during the call unless AddRef'd.
    virtual HRESULT Receive(IMediaSample* sample) = 0;
    virtual HRESULT EndOfStream() = 0;

protected:
    ~IPin() = default;
};

class IBaseFilter : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0003, 0x4D45, 0x4449, {0x41, 0x00, 0x46, 0x49, 0x4C, 0x54, 0x45, 0x52}};
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Pause() = 0;
    // Runs with stream time 0 at start (graph clock time).
    virtual HRESULT Run(REFERENCE_TIME start) = 0;
    virtual HRESULT GetState(FilterState* state) = 0;
    virtual int GetPinCount() = 0;
    // The pin at index with a reference; E_INVALIDARG outside 0..count-1.
    virtual HRESULT GetPin(int index, IPin** pin) = 0;
    // The pin with exactly this name, or VFW_E_NOT_FOUND.
    virtual HRESULT FindPin(std::string_view name, IPin** pin) = 0;
    // Called by the graph on add (graph set) and remove (graph null); the graph is borrowed.
    virtual HRESULT JoinFilterGraph(IFilterGraph* graph, std::string_view name) = 0;
    virtual IFilterGraph* Graph() = 0;
    virtual std::string_view FilterName() = 0;

protected:
    ~IBaseFilter() = default;
};

// The graph's side a filter may call back into.
class IFilterGraph : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0004, 0x4D45, 0x4449, {0x41, 0x00, 0x00, 0x47, 0x52, 0x41, 0x50, 0x48}};
    // name empty: the graph makes one up.
    virtual HRESULT AddFilter(IBaseFilter* filter, std::string_view name) = 0;
    virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
    virtual HRESULT FindFilterByName(std::string_view name, IBaseFilter** filter) = 0;
    // Connects exactly these two pins, with type or any type both accept.
    virtual HRESULT ConnectDirect(IPin* output, IPin* input, const MediaType* type) = 0;
    // Breaks one side of a connection.
    virtual HRESULT Disconnect(IPin* pin) = 0;
    // A filter reports an event (EC_ codes) to the graph's event queue.
    virtual HRESULT Notify(long code, intptr_t param1, intptr_t param2) = 0;

protected:
    ~IFilterGraph() = default;
};

}  // namespace platform::media
