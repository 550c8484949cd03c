/*
 * Builds the filter object and routes its control calls to the slicer engine held by its input
 * pin, turning the engine's true/false results into S_OK or E_FAIL. Create makes the engine first,
 * so a failed page store allocation is reported before any filter exists.
 */
#include "slicer/filter/kivline_filter.h"

#include "slicer/filter/object_count.h"

#include <cstdlib>
#include <new>

namespace slicer {

using namespace platform;

HRESULT CKivlineFilter::Create(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    try {
        auto engine = std::make_unique<CSlicerEngine>();
        // On this early return the unique_ptr frees the engine and *object keeps the null set
        // above.
        if (!engine->IsReady()) return E_OUTOFMEMORY;
        ComPtr<IBaseFilter> filter(new CKivlineFilter(std::move(engine)));
        return filter->QueryInterface(iid, object);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

CKivlineFilter::CKivlineFilter(std::unique_ptr<CSlicerEngine> engine)
    : CBaseFilter(CLSID_Kivline), m_pin(AddPin<CKivlinePin>(std::move(engine))) {
    ObjectCreated();
}

CKivlineFilter::~CKivlineFilter() {
    ObjectDestroyed();
}

HRESULT CKivlineFilter::QueryOtherInterface(REFIID iid, void** object) {
    // Each match converts this to the matching base class, so the caller gets the pointer to that
    // interface's part of the object, and adds the reference through it.
    if (iid == IKivlineControl::kIid || iid == IKivlineControl::kIidSecond) {
        IKivlineControl* control = this;
        control->AddRef();
        *object = control;
        return S_OK;
    }
    if (iid == ISpecifyPropertyPages::kIid) {
        ISpecifyPropertyPages* pages = this;
        pages->AddRef();
        *object = pages;
        return S_OK;
    }
    if (iid == IAMovieSetup::kIid) {
        IAMovieSetup* setup = this;
        setup->AddRef();
        *object = setup;
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT CKivlineFilter::SetMode(std::int32_t mode) {
    return Engine().SetMode(mode) ? S_OK : E_FAIL;
}

HRESULT CKivlineFilter::SetCallback(KivlineCallback callback) {
    return Engine().SetCallback(callback) ? S_OK : E_FAIL;
}

HRESULT CKivlineFilter::BeginCapture() {
    return Engine().BeginCapture() ? S_OK : E_FAIL;
}

HRESULT CKivlineFilter::EndCapture() {
    return Engine().EndCapture() ? S_OK : E_FAIL;
}

// Clearing cannot fail, so this always reports S_OK.
HRESULT CKivlineFilter::ClearVps() {
    Engine().ClearVps();
    return S_OK;
}

HRESULT CKivlineFilter::GetPages(CAUUID* pages) {
    if (pages == nullptr) return E_POINTER;
    pages->cElems = 0;
    // Allocated with malloc because the caller frees the array with std::free; cElems stays 0
    // until the entry is written, so a failed allocation leaves an empty list.
    pages->pElems = static_cast<GUID*>(std::malloc(sizeof(GUID)));
    if (pages->pElems == nullptr) return E_OUTOFMEMORY;
    pages->pElems[0] = CLSID_KivlineProp;
    pages->cElems = 1;
    return S_OK;
}

}  // namespace slicer
