// A stand-in for the slicer filter: one input pin "Input" that takes any type, and the
// control interface, recording every call (and the connection and state changes) in a
// shared log. Registered under the slicer's class identifier in a media system.
#pragma once

#include "platform/media/base/base_filter.h"
#include "platform/media/media_system.h"
#include "slicer/filter/kivline_control.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zem::tv::testing {

// Shared between the test and every CFakeSlicer made from it. The flags are read whenever a filter
// is created or queried; the VPS values and alive are atomics, and the log is guarded by m_lock.
struct FakeSlicerScript {
    // Each refuse flag makes QueryInterface return E_NOINTERFACE for that control interface
    // identifier.
    bool refuseFirstIid = false;
    bool refuseSecondIid = false;
    // Read only in the constructor, so a change affects only slicers created afterwards.
    bool withPin = true;
    // The VPS the filter reports.
    std::atomic<int32_t> vpsValid{0};
    // Start at 0xFF and are returned unchanged by GetVpsCountry and GetVpsNetwork; only vpsValid
    // decides whether a code counts as read.
    std::atomic<uint8_t> country{0xFF};
    std::atomic<uint8_t> network{0xFF};
    std::atomic<int> alive{0};  // filter objects not yet destroyed

    // Returns a copy taken under the lock, so a test can go through it while filters keep
    // appending.
    std::vector<std::string> Log() {
        std::lock_guard lock(m_lock);
        return m_log;
    }
    void ClearLog() {
        std::lock_guard lock(m_lock);
        m_log.clear();
    }
    void Add(std::string entry) {
        std::lock_guard lock(m_lock);
        m_log.push_back(std::move(entry));
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_log;
};

class CFakeSlicer final : public platform::media::CBaseFilter, public slicer::IKivlineControl {
public:
    explicit CFakeSlicer(std::shared_ptr<FakeSlicerScript> script)
        : CBaseFilter(slicer::CLSID_Kivline), m_script(std::move(script)) {
        // Incremented here and decremented in the destructor, so alive counts the filter objects
        // not yet destroyed.
        ++m_script->alive;
        // Without the pin the filter has no input at all, which the connect code reports as a
        // missing VBI pin.
        if (m_script->withPin) AddPin<CInput>("Input", *m_script);
    }
    ~CFakeSlicer() override { --m_script->alive; }

    // Both control identifiers give the same interface pointer unless refused; a refused one
    // returns E_NOINTERFACE instead of falling through to the base class, and other identifiers go
    // to CBaseFilter.
    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override {
        if (object == nullptr) return platform::E_POINTER;
        *object = nullptr;
        if ((iid == slicer::IKivlineControl::kIid && !m_script->refuseFirstIid) ||
            (iid == slicer::IKivlineControl::kIidSecond && !m_script->refuseSecondIid)) {
            // The returned pointer carries its own reference, which the caller must release.
            AddRef();
            *object = static_cast<slicer::IKivlineControl*>(this);
            return platform::S_OK;
        }
        if (iid == slicer::IKivlineControl::kIid || iid == slicer::IKivlineControl::kIidSecond)
            return platform::E_NOINTERFACE;
        return CBaseFilter::QueryInterface(iid, object);
    }
    platform::ULONG AddRef() override { return CBaseFilter::AddRef(); }
    platform::ULONG Release() override { return CBaseFilter::Release(); }

    platform::HRESULT SetMode(int32_t mode) override {
        // Logs the mode as a number, for example "SetMode 3" for kind 2.
        m_script->Add("SetMode " + std::to_string(mode));
        return platform::S_OK;
    }
    int32_t GetMode() override { return 0; }
    platform::HRESULT SetCallback(slicer::KivlineCallback callback) override {
        // A null callback is logged as a separate entry, so clearing the callback can be told
        // apart from setting it.
        m_script->Add(callback != nullptr ? "SetCallback" : "SetCallback null");
        return platform::S_OK;
    }
    platform::HRESULT BeginCapture() override {
        m_script->Add("BeginCapture");
        return platform::S_OK;
    }
    platform::HRESULT EndCapture() override {
        m_script->Add("EndCapture");
        return platform::S_OK;
    }
    platform::HRESULT SpareOperation(int32_t, int32_t) override { return platform::S_OK; }
    uint8_t GetVpsPcs() override { return 0; }
    uint8_t GetVpsDay() override { return 0; }
    uint8_t GetVpsMonth() override { return 0; }
    uint8_t GetVpsHour() override { return 0; }
    uint8_t GetVpsMinute() override { return 0; }
    uint8_t GetVpsCountry() override { return m_script->country; }
    uint8_t GetVpsNetwork() override { return m_script->network; }
    uint8_t GetVpsPty() override { return 0; }
    platform::HRESULT ClearVps() override {
        m_script->Add("ClearVps");
        // Resets validity, so IsVpsValid returns 0 until the test sets vpsValid again.
        m_script->vpsValid = 0;
        return platform::S_OK;
    }
    int32_t IsVpsValid() override { return m_script->vpsValid; }
    int32_t IsEpgPageSeen() override { return 0; }

    platform::HRESULT JoinFilterGraph(platform::media::IFilterGraph* graph, std::string_view name) override {
        // Joining with a graph logs "Join" and leaving with null logs "Leave"; the base class then
        // does the real join.
        m_script->Add(graph != nullptr ? "Join" : "Leave");
        return CBaseFilter::JoinFilterGraph(graph, name);
    }

protected:
    platform::HRESULT OnRun(platform::media::REFERENCE_TIME) override {
        m_script->Add("Run");
        return platform::S_OK;
    }
    platform::HRESULT OnStop() override {
        // Only a real stop from Running or Paused is logged; stopping an already stopped filter
        // adds nothing.
        if (State() != platform::media::FilterState::Stopped) m_script->Add("Stop");
        return platform::S_OK;
    }

private:
    class CInput final : public platform::media::CBaseInputPin {
    public:
        CInput(platform::media::CBaseFilter& filter, std::string name, FakeSlicerScript& script)
            : CBaseInputPin(filter, std::move(name)), m_script(script) {}
        platform::HRESULT Receive(platform::media::IMediaSample*) override { return platform::S_OK; }
        platform::HRESULT Disconnect() override {
            // Logs only when a connection existed, so a disconnect of a free pin leaves the log
            // unchanged.
            if (IsConnected()) m_script.Add("Disconnect");
            return CBaseInputPin::Disconnect();
        }

    protected:
        // Accepts every media type, so any output of the capture filter's VBI pin can connect.
        platform::HRESULT CheckMediaType(const platform::media::MediaType&) override {
            return platform::S_OK;
        }
        // Logged once the connection has been completed, which is the "Connect" entry between
        // SetMode and SetCallback.
        platform::HRESULT CompleteConnect(platform::media::IPin*) override {
            m_script.Add("Connect");
            return platform::S_OK;
        }

    private:
        FakeSlicerScript& m_script;
    };

    std::shared_ptr<FakeSlicerScript> m_script;
};

// Makes the system create the stand-in for the slicer's class.
inline void RegisterFakeSlicer(platform::media::CMediaSystem& system,
                               std::shared_ptr<FakeSlicerScript> script) {
    // Each creation makes a new CFakeSlicer sharing the same script; Detach hands its single
    // reference to the caller.
    system.RegisterClass(
        slicer::CLSID_Kivline, "Kivline",
        [script](platform::media::IBaseFilter** filter) {
            platform::ComPtr<platform::media::IBaseFilter> created(new CFakeSlicer(script));
            *filter = created.Detach();
            return platform::S_OK;
        },
        false);
}

}  // namespace zem::tv::testing
