/*
 * Passes each non-null sample's buffer and length to the engine and always reports success.
 */
#include "slicer/filter/kivline_pin.h"

namespace slicer {

platform::HRESULT CKivlinePin::Receive(platform::media::IMediaSample* sample) {
    if (sample != nullptr) m_engine->ProcessSample(sample->GetPointer(), sample->GetActualDataLength());
    return platform::S_OK;
}

}  // namespace slicer
