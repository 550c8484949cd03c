// A tiny in-process component library: one class, Counter, behind ICounter.
#include "counter.h"
#include "platform/com/com_registration.h"

#include <atomic>
#include <new>

using namespace platform;
using platform::testing::ICounter;
using platform::testing::kCounterClass;
using platform::testing::kUnservedClass;

namespace {

// Counts live Counter objects. DllCanUnloadNow allows unloading only when this and g_locks are
// both zero.
std::atomic<int> g_objects{0};
// Counts references held on the static factory plus LockServer locks.
std::atomic<int> g_locks{0};

class Counter final : public ICounter {
public:
    Counter() { ++g_objects; }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;
    ~Counter() { --g_objects; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IUnknown::kIid || iid == ICounter::kIid) {
            *object = static_cast<ICounter*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    // Returns the running total: Add(2) then Add(3) on one object gives 5.
    int Add(int amount) override { return m_total += amount; }

private:
    // Starts at 1 for the creator. CreateInstance releases that reference after QueryInterface, so
    // only the caller's reference remains; a failed query brings the count to 0 and deletes the
    // object.
    std::atomic<ULONG> m_refs{1};
    int m_total = 0;
};

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IUnknown::kIid || iid == IClassFactory::kIid) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is static; its references count as locks on the library.
    ULONG AddRef() override { return static_cast<ULONG>(++g_locks); }
    // The factory is never deleted; Release only lowers the lock count.
    ULONG Release() override { return static_cast<ULONG>(--g_locks); }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        // With nothrow, a failed allocation returns E_OUTOFMEMORY instead of throwing.
        auto* counter = new (std::nothrow) Counter;
        if (counter == nullptr) return E_OUTOFMEMORY;
        HRESULT hr = counter->QueryInterface(iid, object);
        counter->Release();
        return hr;
    }
    HRESULT LockServer(int lock) override {
        // A nonzero argument locks and zero unlocks. Unbalanced calls leave g_locks nonzero and
        // keep DllCanUnloadNow at S_FALSE.
        g_locks += lock != 0 ? 1 : -1;
        return S_OK;
    }
};

Factory g_factory;

}  // namespace

extern "C" {

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // kUnservedClass is registered by DllRegisterServer, but a request for it ends here with
    // CLASS_E_CLASSNOTAVAILABLE.
    if (!(clsid == kCounterClass)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, object);
}

HRESULT DllCanUnloadNow() {
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

HRESULT DllRegisterServer() {
    // The address of one of this library's own functions locates its file, and that path is
    // written as the server path.
    const std::string path = ModulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    HRESULT hr = RegisterInprocServer(kCounterClass, "Counter", path.c_str(), "Both");
    // The second class is registered only when the first succeeded, so the first failure is the
    // one returned.
    if (SUCCEEDED(hr)) hr = RegisterInprocServer(kUnservedClass, "Unserved", path.c_str(), "Both");
    return hr;
}

HRESULT DllUnregisterServer() {
    HRESULT hr = UnregisterInprocServer(kCounterClass);
    // Likewise stops at the first failure. A class that is already gone counts as success.
    if (SUCCEEDED(hr)) hr = UnregisterInprocServer(kUnservedClass);
    return hr;
}

}  // extern "C"
