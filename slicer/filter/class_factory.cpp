/*
 * A class factory creates objects through a stored creation function, with two static instances,
 * one for the filter and one for its property page. It keeps no reference count of its own: each
 * AddRef and Release adds or removes a lock on the library. GetClassObject hands out a factory
 * through QueryInterface, so the caller's reference is itself such a lock.
 */
#include "slicer/filter/class_factory.h"

#include "slicer/filter/kivline_control.h"
#include "slicer/filter/kivline_filter.h"
#include "slicer/filter/kivline_prop_page.h"
#include "slicer/filter/object_count.h"

namespace slicer {

using namespace platform;

HRESULT CClassFactory::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IUnknown::kIid || iid == IClassFactory::kIid) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CClassFactory::AddRef() {
    AddServerLock();
    return 2;  // static object: the count is the library's
}

ULONG CClassFactory::Release() {
    RemoveServerLock();
    // Returns a fixed count, since the static object is never deleted.
    return 1;
}

HRESULT CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return m_create(iid, object);
}

HRESULT CClassFactory::LockServer(int lock) {
    if (lock != 0)
        AddServerLock();
    else
        RemoveServerLock();
    return S_OK;
}

namespace {
CClassFactory g_filterFactory(&CKivlineFilter::Create);
CClassFactory g_pageFactory(&CKivlinePropPage::Create);
}  // namespace

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (clsid == CLSID_Kivline) return g_filterFactory.QueryInterface(iid, object);
    if (clsid == CLSID_KivlineProp) return g_pageFactory.QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace slicer
