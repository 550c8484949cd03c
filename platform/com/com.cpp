/*
 * Implements process-wide component creation on top of dlopen. A single ComState counts
 * CoInitialize calls and caches library handles by path. CoGetClassObject requires initialisation,
 * reads the library path from the registry, loads the library once and calls its
 * DllGetClassObject. CoCreateInstance asks that for an IClassFactory and releases the factory
 * after it creates the object. Libraries are unloaded only by FreeUnused, and only when their
 * DllCanUnloadNow returns S_OK.
 */
#include "platform/com/com.h"

#include "platform/registry/registry.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

// The loaded component libraries and the initialisation count of the process.
class ComState {
public:
    static ComState& Instance() {
        // A function-local static, built on first use.
        static ComState state;
        return state;
    }

    HRESULT Initialize() {
        std::lock_guard lock(m_mutex);
        // Only the first call returns S_OK.
        return m_initCount++ == 0 ? S_OK : S_FALSE;
    }

    void Uninitialize() {
        {
            std::lock_guard lock(m_mutex);
            // A surplus call at zero does nothing, and only the call that brings the count to zero
            // frees libraries.
            if (m_initCount == 0 || --m_initCount != 0) return;
        }
        // Called after the lock is released, because FreeUnused takes the same non-recursive
        // mutex.
        FreeUnused();
    }

    bool Initialized() {
        std::lock_guard lock(m_mutex);
        return m_initCount > 0;
    }

    // The library's DllGetClassObject, loading it on first use.
    HRESULT GetClassObjectFn(const std::string& path, DllGetClassObjectFn& fn) {
        std::lock_guard lock(m_mutex);
        void* handle = nullptr;
        if (auto it = m_libraries.find(path); it != m_libraries.end()) {
            handle = it->second;
        } else {
            // Each path is loaded once and stays cached even when the library lacks
            // DllGetClassObject.
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) return CO_E_DLLNOTFOUND;
            m_libraries.emplace(path, handle);
        }
        fn = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        return fn != nullptr ? S_OK : CO_E_ERRORINDLL;
    }

    void FreeUnused() {
        std::lock_guard lock(m_mutex);
        for (auto it = m_libraries.begin(); it != m_libraries.end();) {
            // Libraries without DllCanUnloadNow are never unloaded.
            auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(it->second, "DllCanUnloadNow"));
            if (canUnload != nullptr && canUnload() == S_OK) {
                dlclose(it->second);
                it = m_libraries.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    std::mutex m_mutex;
    unsigned m_initCount = 0;
    std::map<std::string, void*> m_libraries;
};

// The registered library path of a class, or empty.
std::string RegisteredLibrary(REFCLSID clsid) {
    const std::string keyName = "CLSID\\" + GuidToString(clsid) + "\\InprocServer32";
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    std::string path;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer, to learn the stored size in bytes.
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 1) {
        path.resize(size);
        if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path.data()), &size) ==
            ERROR_SUCCESS) {
            // Cuts the string at the first NUL: "lib.so" stored as 7 bytes keeps 6.
            path.resize(path.find('\0') == std::string::npos ? size : path.find('\0'));
        } else {
            path.clear();
        }
    }
    RegCloseKey(key);
    return path;
}

}  // namespace

HRESULT CoInitialize(void* /*reserved*/) {
    return ComState::Instance().Initialize();
}

void CoUninitialize() {
    ComState::Instance().Uninitialize();
}

void CoFreeUnusedLibraries() {
    ComState::Instance().FreeUnused();
}

HRESULT CoGetClassObject(REFCLSID clsid, uint32_t context, void* /*reserved*/, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!ComState::Instance().Initialized()) return CO_E_NOTINITIALIZED;
    // Only in-process servers are supported.
    if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
    const std::string path = RegisteredLibrary(clsid);
    if (path.empty()) return REGDB_E_CLASSNOTREG;
    DllGetClassObjectFn getClassObject = nullptr;
    if (HRESULT hr = ComState::Instance().GetClassObjectFn(path, getClassObject); FAILED(hr)) return hr;
    return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr =
        CoGetClassObject(clsid, context, nullptr, IClassFactory::kIid, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    // A success that returns no factory is treated as an error.
    if (factory == nullptr) return E_UNEXPECTED;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory's reference is released whether or not creation succeeded.
    factory->Release();
    return hr;
}

}  // namespace platform
