// The filter's one input pin, "Input": accepts any media type and any allocator,
// and hands every sample to the slicer engine it carries. Delivery never fails.
#pragma once

#include "platform/media/base/base_filter.h"
#include "slicer/filter/slicer_engine.h"

#include <memory>

namespace slicer {

class CKivlinePin final : public platform::media::CBaseInputPin {
public:
    static constexpr const char* kName = "Input";

    CKivlinePin(platform::media::CBaseFilter& filter, std::unique_ptr<CSlicerEngine> engine)
        : CBaseInputPin(filter, kName), m_engine(std::move(engine)) {}

    platform::HRESULT Receive(platform::media::IMediaSample* sample) override;
    CSlicerEngine& Engine() { return *m_engine; }

protected:
    platform::HRESULT CheckMediaType(const platform::media::MediaType&) override { return platform::S_OK; }

private:
    std::unique_ptr<CSlicerEngine> m_engine;
};

}  // namespace slicer
