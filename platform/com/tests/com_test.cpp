/*
 * Exercises the component runtime end to end against the test component library loaded from
 * ZEM_TEST_COMPONENT. Each test starts with the library's classes registered through its own
 * DllRegisterServer export, and with the runtime initialized once. TearDown undoes that one
 * initialization, so a test that tears the runtime down must initialize it again before returning.
 * Loaded reports whether the library is currently mapped in, which is how the tests observe
 * unloading.
 */
#include "platform/com/com.h"
#include "counter.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_registration.h"
#include "platform/registry/registry.h"

#include "common/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace platform {
namespace {

using testing::ICounter;
using testing::kCounterClass;
using testing::kUnservedClass;

class ComTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Register through the library's own export, as the registration tool does.
        void* library = dlopen(ZEM_TEST_COMPONENT, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto reg = reinterpret_cast<DllRegisterServerFn>(dlsym(library, "DllRegisterServer"));
        ASSERT_NE(reg, nullptr);
        ASSERT_EQ(reg(), S_OK);
        // Only this handle is dropped. The registry entries stay, and later loads go through
        // CoCreateInstance.
        dlclose(library);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override { CoUninitialize(); }

    static bool Loaded() {
        // RTLD_NOLOAD only finds a library that is already loaded. The handle it returns still
        // holds a reference, so it is closed at once; otherwise the check itself would keep the
        // library loaded.
        void* handle = dlopen(ZEM_TEST_COMPONENT, RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr) dlclose(handle);
        return handle != nullptr;
    }

    zem::testing::PrivateSuiteDirs m_dirs;
};

TEST_F(ComTest, RegistrationIsKeptAsTheRegistryKeepsClasses) {
    HKEY key = 0;
    const std::string name = "CLSID\\" + GuidToString(kCounterClass) + "\\InprocServer32";
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    char value[512];
    DWORD size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    EXPECT_NE(std::string(value).find("zem_test_component"), std::string::npos);
    // ModulePath resolves the path, so the registered value is absolute.
    EXPECT_EQ(value[0], '/');
    // The first query replaced size with the number of bytes read, so it is reset before the
    // second value is read.
    size = sizeof value;
    ASSERT_EQ(
        RegQueryValueExA(key, "ThreadingModel", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(value, "Both");
    RegCloseKey(key);
}

TEST_F(ComTest, CreatesByClassAndCountsReferences) {
    ComPtr<ICounter> counter;
    ASSERT_EQ(CoCreateInstance(kCounterClass, nullptr, CLSCTX_INPROC_SERVER, ICounter::kIid,
                               counter.ReleaseAndGetVoidAddress()),
              S_OK);
    EXPECT_EQ(counter->Add(2), 2);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(counter.As(unknown), S_OK);
    ComPtr<ICounter> again;
    ASSERT_EQ(unknown.As(again), S_OK);
    // The ICounter obtained back through IUnknown reaches the same object, so its total continues
    // from 2 to 5.
    EXPECT_EQ(again->Add(3), 5);  // the same object
    ComPtr<IClassFactory> notThere;
    EXPECT_EQ(counter.As(notThere), E_NOINTERFACE);
    EXPECT_FALSE(notThere);
}

TEST_F(ComTest, FailuresGiveTheirOwnCodes) {
    // A non-null starting value shows that a failed creation clears the output to null.
    void* object = reinterpret_cast<void*>(1);
    const CLSID unknownClass{0xDEADBEEF};
    EXPECT_EQ(CoCreateInstance(unknownClass, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // This class is registered, but the library's DllGetClassObject refuses it.
    EXPECT_EQ(CoCreateInstance(kUnservedClass, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(CoCreateInstance(kCounterClass, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, nullptr),
              E_POINTER);

    const CLSID missingLibrary{0xFEEDF00D};
    // The class points at a library file that does not exist, so loading fails after the registry
    // lookup succeeds.
    ASSERT_EQ(RegisterInprocServer(missingLibrary, "Gone", "/nonexistent/libgone.so", nullptr), S_OK);
    EXPECT_EQ(CoCreateInstance(missingLibrary, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, &object),
              CO_E_DLLNOTFOUND);
    EXPECT_EQ(UnregisterInprocServer(missingLibrary), S_OK);
    EXPECT_EQ(UnregisterInprocServer(missingLibrary), S_OK);  // already gone counts as done
    EXPECT_EQ(CoCreateInstance(missingLibrary, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, &object),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ComTest, UninitializeUnloadsOnlyLibrariesWithoutLiveObjects) {
    ComPtr<ICounter> counter;
    ASSERT_EQ(CoCreateInstance(kCounterClass, nullptr, CLSCTX_INPROC_SERVER, ICounter::kIid,
                               counter.ReleaseAndGetVoidAddress()),
              S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // nested
    CoUninitialize();
    // The live counter keeps the library's DllCanUnloadNow at S_FALSE, so nothing is unloaded yet.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(Loaded());  // an object is alive
    counter.Reset();
    // With the object released and the outermost initialization undone, the library is unloaded.
    CoUninitialize();  // the last one
    EXPECT_FALSE(Loaded());
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(kCounterClass, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, &object),
              CO_E_NOTINITIALIZED);
    // Balances the CoUninitialize in TearDown.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);  // for TearDown
}

TEST_F(ComTest, UnregisterRemovesTheClasses) {
    void* library = dlopen(ZEM_TEST_COMPONENT, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto unreg = reinterpret_cast<DllUnregisterServerFn>(dlsym(library, "DllUnregisterServer"));
    // Removes both classes the library registered. The next test's SetUp registers them again.
    ASSERT_EQ(unreg(), S_OK);
    dlclose(library);
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ("CLSID\\" + GuidToString(kCounterClass)).c_str(), 0, KEY_READ,
                            &key),
              ERROR_FILE_NOT_FOUND);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(kCounterClass, nullptr, CLSCTX_INPROC_SERVER, IUnknown::kIid, &object),
              REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace platform
