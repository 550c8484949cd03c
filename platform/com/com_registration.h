// Helpers for a component library's DllRegisterServer and DllUnregisterServer.
#pragma once

#include "platform/com/unknown.h"

#include <string>

namespace platform {

// Writes HKEY_CLASSES_ROOT\CLSID\{clsid} (default value: className) and its
// InprocServer32 key (default value: libraryPath; "ThreadingModel": threadingModel
// unless null). Stops at the first registry failure and returns it as a result.
HRESULT RegisterInprocServer(REFCLSID clsid, const char* className, const char* libraryPath,
                             const char* threadingModel);
// Deletes HKEY_CLASSES_ROOT\CLSID\{clsid} with its sub-keys; a missing key is success.
HRESULT UnregisterInprocServer(REFCLSID clsid);
// The full path of the library (or program) that contains address; empty if unknown.
// A library passes the address of one of its own functions.
std::string ModulePath(const void* address);

}  // namespace platform
