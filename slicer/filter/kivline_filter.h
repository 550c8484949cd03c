// The slicer filter "Kivline": a sink with the input pin "Input", the control
// interface IKivlineControl (under either of its identifiers), its property page
// and empty setup data.
#pragma once

#include "platform/media/base/base_filter.h"
#include "slicer/filter/kivline_control.h"
#include "slicer/filter/kivline_pin.h"
#include "slicer/filter/property_pages.h"

namespace slicer {

// Four bases share one object: the IUnknown calls of the three extra interfaces are routed below
// to CBaseFilter, so one reference count covers every interface. Each control call reaches the
// engine through the single input pin.
class CKivlineFilter final : public platform::media::CBaseFilter,
                             public IKivlineControl,
                             public ISpecifyPropertyPages,
                             public IAMovieSetup {
public:
    // A new filter's iid interface with one reference; E_OUTOFMEMORY when its
    // buffers cannot be had.
    static platform::HRESULT Create(platform::REFIID iid, void** object);

    ~CKivlineFilter() override;

    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override {
        return CBaseFilter::QueryInterface(iid, object);
    }
    platform::ULONG AddRef() override { return CBaseFilter::AddRef(); }
    platform::ULONG Release() override { return CBaseFilter::Release(); }

    // IKivlineControl
    platform::HRESULT SetMode(std::int32_t mode) override;
    // The getters read through the pin's engine; VpsField only loads atomics, so these may be
    // called from the callback or from another thread.
    std::int32_t GetMode() override { return Engine().Mode(); }
    platform::HRESULT SetCallback(KivlineCallback callback) override;
    platform::HRESULT BeginCapture() override;
    platform::HRESULT EndCapture() override;
    // Accepted and ignored, keeping its slot in the fixed order of operations.
    platform::HRESULT SpareOperation(std::int32_t, std::int32_t) override { return platform::S_OK; }
    // Each getter passes its field index; before any decoded VPS line the engine answers 0, or
    // 0xFF for country and network.
    std::uint8_t GetVpsPcs() override { return Engine().VpsField(CSlicerEngine::kPcs); }
    std::uint8_t GetVpsDay() override { return Engine().VpsField(CSlicerEngine::kDay); }
    std::uint8_t GetVpsMonth() override { return Engine().VpsField(CSlicerEngine::kMonth); }
    std::uint8_t GetVpsHour() override { return Engine().VpsField(CSlicerEngine::kHour); }
    std::uint8_t GetVpsMinute() override { return Engine().VpsField(CSlicerEngine::kMinute); }
    std::uint8_t GetVpsCountry() override { return Engine().VpsField(CSlicerEngine::kCountry); }
    std::uint8_t GetVpsNetwork() override { return Engine().VpsField(CSlicerEngine::kNetwork); }
    std::uint8_t GetVpsPty() override { return Engine().VpsField(CSlicerEngine::kPty); }
    platform::HRESULT ClearVps() override;
    std::int32_t IsVpsValid() override { return Engine().IsVpsValid(); }
    std::int32_t IsEpgPageSeen() override { return Engine().IsEpgPageSeen(); }

    // ISpecifyPropertyPages
    platform::HRESULT GetPages(CAUUID* pages) override;

    // IAMovieSetup: no setup data to register.
    platform::HRESULT Register() override { return platform::S_OK; }
    platform::HRESULT Unregister() override { return platform::S_OK; }

    // m_pin is set once in the constructor from AddPin, so every control call uses the same
    // engine.
    CSlicerEngine& Engine() { return m_pin->Engine(); }

private:
    // Private, so filters are made only through Create, which checks the engine before the pin is
    // built around it.
    explicit CKivlineFilter(std::unique_ptr<CSlicerEngine> engine);

    // Answers the control identifiers, the property page interface and the setup interface.
    platform::HRESULT QueryOtherInterface(platform::REFIID iid, void** object) override;

    // Points at the pin that AddPin created in the constructor.
    CKivlinePin* m_pin;
};

}  // namespace slicer
