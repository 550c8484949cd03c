// Base classes for filters and their pins. A pin lives inside its filter and shares the
// filter's reference count; the filter deletes itself (and its pins) on its last Release.
// Connections change only while the filter is stopped, so the streaming thread may use
// the connection without a lock.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/media/base/interfaces.h"
#include "platform/media/base/media_sample.h"
#include "platform/media/base/ref_count.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::media {

class CBaseFilter;

class CBasePin : public IPin {
public:
    CBasePin(CBaseFilter& filter, std::string name, PinDirection direction);
    CBasePin(const CBasePin&) = delete;
    CBasePin& operator=(const CBasePin&) = delete;
    virtual ~CBasePin();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Connect(IPin* receivePin, const MediaType* type) override;
    HRESULT ReceiveConnection(IPin* connector, const MediaType& type) override;
    HRESULT Disconnect() override;
    HRESULT ConnectedTo(IPin** pin) override;
    HRESULT ConnectionMediaType(MediaType* type) override;
    HRESULT QueryAccept(const MediaType& type) override;
    bool GetPreferredType(int, MediaType*) override { return false; }
    PinDirection Direction() override { return m_direction; }
    std::string_view Name() override { return m_name; }
    IBaseFilter* Owner() override;
    HRESULT Receive(IMediaSample*) override { return E_UNEXPECTED; }
    HRESULT EndOfStream() override { return S_OK; }

    bool IsConnected() const { return static_cast<bool>(m_connected); }
    // The peer (borrowed), null when not connected.
    IPin* Peer() const { return m_connected.Get(); }
    const MediaType& CurrentType() const { return m_type; }

protected:
    // S_OK when the pin can carry type.
    virtual HRESULT CheckMediaType(const MediaType& type) = 0;
    // Both sides agreed on CurrentType(); an output pin sets up its buffers here.
    virtual HRESULT CompleteConnect(IPin*) { return S_OK; }
    virtual void BreakConnect() {}
    // Further interfaces of the pin (stream configuration, ...).
    virtual HRESULT QueryOtherInterface(REFIID, void**) { return E_NOINTERFACE; }
    CBaseFilter& Filter() { return m_filter; }

private:
    HRESULT TryConnect(IPin* receivePin, const MediaType& type);

    CBaseFilter& m_filter;
    std::string m_name;
    PinDirection m_direction;
    ComPtr<IPin> m_connected;
    MediaType m_type;
};

class CBaseInputPin : public CBasePin {
public:
    CBaseInputPin(CBaseFilter& filter, std::string name)
        : CBasePin(filter, std::move(name), PinDirection::Input) {}
};

// An output pin with a sample pool sized by DecideBufferSize when the connection is made.
class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(CBaseFilter& filter, std::string name)
        : CBasePin(filter, std::move(name), PinDirection::Output) {}

    // A free sample with a reference, or null when none is free (the frame is dropped).
    IMediaSample* GetDeliveryBuffer();
    // Passes the sample to the connected input pin.
    HRESULT Deliver(IMediaSample* sample);
    const std::shared_ptr<CSamplePool>& Pool() const { return m_pool; }

protected:
    // How many buffers of what size the connection type needs; false refuses the type.
    virtual bool DecideBufferSize(const MediaType& type, int& count, long& size) = 0;
    HRESULT CompleteConnect(IPin* receivePin) override;
    void BreakConnect() override;

private:
    std::shared_ptr<CSamplePool> m_pool;
};

class CBaseFilter : public IBaseFilter {
public:
    explicit CBaseFilter(const CLSID& clsid);
    CBaseFilter(const CBaseFilter&) = delete;
    CBaseFilter& operator=(const CBaseFilter&) = delete;
    virtual ~CBaseFilter();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;
    HRESULT GetState(FilterState* state) override;
    int GetPinCount() override;
    HRESULT GetPin(int index, IPin** pin) override;
    HRESULT FindPin(std::string_view name, IPin** pin) override;
    HRESULT JoinFilterGraph(IFilterGraph* graph, std::string_view name) override;
    IFilterGraph* Graph() override { return m_graph; }
    std::string_view FilterName() override { return m_name; }

    FilterState State() const { return m_state.load(std::memory_order_acquire); }
    REFERENCE_TIME StartTime() const { return m_start.load(std::memory_order_acquire); }

protected:
    // Pins are created by the derived filter's constructor and live as long as it.
    template <class Pin, class... Args>
    Pin* AddPin(Args&&... args) {
        auto pin = std::make_unique<Pin>(*this, std::forward<Args>(args)...);
        Pin* raw = pin.get();
        m_pins.push_back(std::move(pin));
        return raw;
    }
    // State hooks, called under the filter lock before the state is stored; a failure
    // keeps the previous state.
    virtual HRESULT OnStop() { return S_OK; }
    virtual HRESULT OnPause() { return S_OK; }
    virtual HRESULT OnRun(REFERENCE_TIME) { return S_OK; }
    virtual HRESULT QueryOtherInterface(REFIID, void**) { return E_NOINTERFACE; }
    // Reports an event to the graph, if the filter is in one.
    void NotifyEvent(long code, intptr_t param1, intptr_t param2);

    std::mutex m_filterLock;

private:
    CLSID m_clsid;
    RefCount m_refs;
    std::atomic<FilterState> m_state{FilterState::Stopped};
    std::atomic<REFERENCE_TIME> m_start{0};
    IFilterGraph* m_graph = nullptr;  // borrowed: the graph holds the filter
    std::string m_name;
    std::vector<std::unique_ptr<CBasePin>> m_pins;
};

}  // namespace platform::media
