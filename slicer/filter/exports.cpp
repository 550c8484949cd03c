// The library's four exported functions.
#include "platform/com/com_registration.h"
#include "platform/media/base/media_types.h"
#include "slicer/filter/class_factory.h"
#include "slicer/filter/filter_mapper.h"
#include "slicer/filter/kivline_control.h"
#include "slicer/filter/kivline_pin.h"
#include "slicer/filter/object_count.h"

#include <string>

using namespace platform;

namespace {

// Unregistering an absent mapper entry returns this code, and it is treated as success.
constexpr HRESULT kFileNotFound = HRESULT_FROM_WIN32(2);

// Describes one input pin: not rendered, not an output, neither optional nor multiple, with no
// connection target and null media types.
const slicer::MapperPin kInputPin{
    slicer::CKivlinePin::kName, false, false, false, false, GUID_NULL, nullptr, media::MEDIATYPE_NULL,
    media::MEDIASUBTYPE_NULL};

}  // namespace

extern "C" {

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return slicer::GetClassObject(clsid, iid, object);
}

HRESULT DllCanUnloadNow() {
    return slicer::CanUnload() ? S_OK : S_FALSE;
}

HRESULT DllRegisterServer() {
    // The module path is found from the address of a function inside this library.
    const std::string path = ModulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    // Both classes are registered before the mapper entry, and any failure stops the remaining
    // steps.
    HRESULT hr = RegisterInprocServer(slicer::CLSID_Kivline, "Kivline", path.c_str(), "Both");
    if (FAILED(hr)) return hr;
    hr = RegisterInprocServer(slicer::CLSID_KivlineProp, "KivlineProp", path.c_str(), "Both");
    if (FAILED(hr)) return hr;
    return slicer::RegisterFilterWithMapper(slicer::CLSID_Kivline, "Kivline", slicer::MERIT_DO_NOT_USE,
                                            &kInputPin, 1);
}

HRESULT DllUnregisterServer() {
    HRESULT hr = slicer::UnregisterFilterFromMapper(slicer::CLSID_Kivline);
    if (hr == kFileNotFound) hr = S_OK;
    if (FAILED(hr)) return hr;
    // Both class registrations are removed even if the first removal fails, and the first failure
    // is returned.
    hr = UnregisterInprocServer(slicer::CLSID_Kivline);
    const HRESULT page = UnregisterInprocServer(slicer::CLSID_KivlineProp);
    return FAILED(hr) ? hr : page;
}

}  // extern "C"
