// The filter graph and the capture-graph builder.
#pragma once

#include "platform/media/graph_interfaces.h"
#include "platform/media/media_system.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform::media {

// Pin categories of capture filters, matched by the pin's name.
enum class PinCategory { Any, Capture, Preview, Vbi };

class IGraphBuilder : public IFilterGraph {
public:
    static constexpr IID kIid{0x5A6E0020, 0x4D45, 0x4449, {0x41, 0, 0x47, 0x42, 0x4C, 0x44, 0, 0}};
    // Connects the pins directly or through the framework's intermediate filters.
    virtual HRESULT Connect(IPin* output, IPin* input) = 0;
    // Connects the output pin to the default renderer of its media type.
    virtual HRESULT Render(IPin* output) = 0;
    virtual std::vector<RegisteredFilter> RegisteredFilters() = 0;
    // Creates a listed filter by name and adds it to the graph under that name.
    virtual HRESULT AddRegisteredFilter(std::string_view name, IBaseFilter** filter) = 0;
    virtual CMediaSystem& System() = 0;

protected:
    ~IGraphBuilder() = default;
};

class ICaptureGraphBuilder2 : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0021, 0x4D45, 0x4449, {0x41, 0, 0x43, 0x47, 0x42, 0x32, 0, 0}};
    virtual HRESULT SetFiltergraph(IGraphBuilder* graph) = 0;
    // Renders the source's pin of the category (or the source pin itself, when source is
    // a pin) for the major type (GUID_NULL: any), through intermediate when given, into
    // sink when given, else into the default renderer. A capture filter without a preview
    // pin gets its preview from a tee on the capture pin.
    virtual HRESULT RenderStream(PinCategory category, const GUID& majortype, IUnknown* source,
                                 IBaseFilter* intermediate, IBaseFilter* sink) = 0;
    // Looks for iid on the filter and upstream of it.
    virtual HRESULT FindInterfaceUpstream(IBaseFilter* filter, REFIID iid, void** object) = 0;

protected:
    ~ICaptureGraphBuilder2() = default;
};

// Fails through "CreateFilterGraph" / "CreateCaptureGraphBuilder".
HRESULT CreateFilterGraph(CMediaSystem& system, IGraphBuilder** graph);
HRESULT CreateCaptureGraphBuilder(CMediaSystem& system, ICaptureGraphBuilder2** builder);

// The output pin of a filter for a category; the first unconnected output for Any.
HRESULT FindCategoryPin(IBaseFilter* filter, PinCategory category, IPin** pin);

}  // namespace platform::media
