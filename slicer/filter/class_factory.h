// The class factory of one of the library's classes. Factories are static objects;
// each reference to one counts as a lock on the library.
#pragma once

#include "platform/com/unknown.h"

namespace slicer {

// Creates an object of the class and returns its iid interface with one reference.
using CreateFn = platform::HRESULT (*)(platform::REFIID iid, void** object);

class CClassFactory final : public platform::IClassFactory {
public:
    explicit constexpr CClassFactory(CreateFn create) : m_create(create) {}

    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override;
    platform::ULONG AddRef() override;
    platform::ULONG Release() override;
    platform::HRESULT CreateInstance(platform::IUnknown* outer, platform::REFIID iid, void** object) override;
    platform::HRESULT LockServer(int lock) override;

private:
    CreateFn m_create;
};

// The factory for clsid (with one reference) or CLASS_E_CLASSNOTAVAILABLE.
platform::HRESULT GetClassObject(platform::REFCLSID clsid, platform::REFIID iid, void** object);

}  // namespace slicer
