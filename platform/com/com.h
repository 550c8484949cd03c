// In-process component creation by class identifier. A class is registered under
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, whose default value is the path
// of the library; creation loads that library, asks its DllGetClassObject for the
// class factory and lets the factory create the object. Libraries stay loaded
// until CoUninitialize (or CoFreeUnusedLibraries) finds that DllCanUnloadNow
// allows unloading them.
#pragma once

#include "platform/com/unknown.h"

namespace platform {

inline constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;

// Counted per process: S_OK the first time, S_FALSE when already initialised.
HRESULT CoInitialize(void* reserved);
// The last call unloads the libraries that allow it.
void CoUninitialize();
void CoFreeUnusedLibraries();

// REGDB_E_CLASSNOTREG: no registration; CO_E_DLLNOTFOUND: the library does not
// load; CO_E_ERRORINDLL: it lacks DllGetClassObject; CO_E_NOTINITIALIZED before
// CoInitialize; otherwise the library's own result.
HRESULT CoGetClassObject(REFCLSID clsid, uint32_t context, void* reserved, REFIID iid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID iid, void** object);

}  // namespace platform
