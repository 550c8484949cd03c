/*
 * Writes and removes the registry entries that let an in-process class be found by its class
 * identifier, and finds the absolute path of a loaded library to put in them. Registration creates
 * the class key under HKEY_CLASSES_ROOT and then its InprocServer32 sub-key, writing string values
 * through SetString. Unregistration deletes the whole class tree.
 */
#include "platform/com/com_registration.h"

#include "platform/registry/registry.h"

#include <dlfcn.h>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The stored size counts the terminating NUL, so "Both" is written as 5 bytes.
LSTATUS SetString(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::strlen(text) + 1));
}

}  // namespace

HRESULT RegisterInprocServer(REFCLSID clsid, const char* className, const char* libraryPath,
                             const char* threadingModel) {
    if (className == nullptr || libraryPath == nullptr || *libraryPath == '\0') return E_INVALIDARG;
    const std::string classKey = "CLSID\\" + GuidToString(clsid);
    HKEY key = 0;
    LSTATUS status = RegCreateKeyExA(HKEY_CLASSES_ROOT, classKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    status = SetString(key, nullptr, className);
    HKEY server = 0;
    if (status == ERROR_SUCCESS) {
        status = RegCreateKeyExA(key, "InprocServer32", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                 nullptr, &server, nullptr);
    }
    // The class key is closed whether or not the earlier steps succeeded. If the sub-key was not
    // created, server stays 0 and the return below comes before it is used.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    status = SetString(server, nullptr, libraryPath);
    if (status == ERROR_SUCCESS && threadingModel != nullptr) {
        status = SetString(server, "ThreadingModel", threadingModel);
    }
    RegCloseKey(server);
    return HRESULT_FROM_WIN32(status);
}

HRESULT UnregisterInprocServer(REFCLSID clsid) {
    const std::string classKey = "CLSID\\" + GuidToString(clsid);
    LSTATUS status = RegDeleteTreeA(HKEY_CLASSES_ROOT, classKey.c_str());
    // A key that is already gone counts as success, so unregistering twice returns S_OK both
    // times.
    return status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

std::string ModulePath(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[PATH_MAX];
    // realpath turns a relative or linked name into an absolute one. When it fails, the name as
    // the loader gave it is returned instead.
    if (realpath(info.dli_fname, resolved) == nullptr) return info.dli_fname;
    return resolved;
}

}  // namespace platform
