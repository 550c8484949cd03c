// The library as a component: its registration, creation by class identifier, the
// unload rule and the registration tool.
#include "slicer/filter/filter_mapper.h"
#include "slicer/filter/kivline_control.h"
#include "slicer/filter/property_pages.h"

#include "common/testing/temp_dir.h"
#include "platform/com/com.h"
#include "platform/com/com_ptr.h"
#include "platform/media/base/interfaces.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace slicer::testing {
namespace {

using namespace platform;

// Opens the key under HKEY_CLASSES_ROOT for reading and reads one value, where a null name reads
// the key's default value. It returns "<no key>" or "<no value>" instead of an empty string, so a
// failing EXPECT_EQ shows which step went wrong.
std::string ReadString(const std::string& key, const char* name) {
    HKEY handle = 0;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "<no key>";
    // The zero-filled buffer keeps the result terminated for any stored string shorter than the
    // buffer.
    char value[1024] = {};
    DWORD size = sizeof value;
    const LSTATUS status =
        RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    // The key is closed before the status is checked, so the handle is released on both paths.
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

// Returns 0xDEAD when the key cannot be opened. The query's status is not checked, so a missing
// value also leaves the preset 0xDEAD. Because that differs from 0 and from the expected merit,
// the tests that use it still fail visibly.
DWORD ReadDword(const std::string& key, const char* name) {
    HKEY handle = 0;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return 0xDEAD;
    DWORD value = 0xDEAD;
    DWORD size = sizeof value;
    RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(handle);
    return value;
}

// The key is opened only to prove that it is there, and is closed again at once.
bool KeyExists(const std::string& key) {
    HKEY handle = 0;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

// The host program's Qt application. It keeps Qt loaded while the library comes and
// goes, as in the TV program.
QApplication& App() {
    // QApplication keeps references to argc and argv, so they need static storage that outlives
    // the application object.
    static int argc = 1;
    static char name[] = "kivline_component_tests";
    static char* argv[] = {name, nullptr};
    // Built on the first SetUp and kept until the process exits, so every test shares one
    // instance.
    static QApplication app(argc, argv);
    return app;
}

// Gives "CLSID\\" followed by the GUID as GuidToString formats it, relative to HKEY_CLASSES_ROOT.
std::string ClassKey(const CLSID& clsid) {
    return "CLSID\\" + GuidToString(clsid);
}
// The filter's listing: CLSID\\<category guid>\\Instance\\<Kivline guid>.
std::string MapperKey() {
    return ClassKey(CLSID_LegacyAmFilterCategory) + "\\Instance\\" + GuidToString(CLSID_Kivline);
}

class KivlineComponent : public ::testing::Test {
protected:
    // The order matters. Qt comes first, then the library is opened with RTLD_LOCAL so its symbols
    // stay out of the global namespace, then the four exported entry points are looked up by name.
    // COM is initialized last.
    void SetUp() override {
        App();
        m_library = dlopen(ZEM_KIVLINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_register = reinterpret_cast<DllRegisterServerFn>(dlsym(m_library, "DllRegisterServer"));
        m_unregister = reinterpret_cast<DllUnregisterServerFn>(dlsym(m_library, "DllUnregisterServer"));
        m_canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(m_library, "DllCanUnloadNow"));
        m_getClass = reinterpret_cast<DllGetClassObjectFn>(dlsym(m_library, "DllGetClassObject"));
        ASSERT_TRUE(m_register && m_unregister && m_canUnload && m_getClass);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        // Set only after CoInitialize succeeded, so an ASSERT that returns early never makes
        // TearDown uninitialize COM.
        m_comInitialized = true;
    }
    // Undoes SetUp in reverse order. Each test that already uninitialized COM or closed the handle
    // clears the matching member so nothing is done twice.
    void TearDown() override {
        if (m_comInitialized) CoUninitialize();
        if (m_library != nullptr) dlclose(m_library);
    }
    // RTLD_NOLOAD returns a handle only if the library is already mapped and never loads it. The
    // reference this probe takes is dropped at once, so the probe itself keeps nothing alive.
    static bool Loaded() {
        void* handle = dlopen(ZEM_KIVLINE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr) dlclose(handle);
        return handle != nullptr;
    }

    zem::testing::PrivateSuiteDirs m_dirs;
    bool m_comInitialized = false;
    void* m_library = nullptr;
    DllRegisterServerFn m_register = nullptr;
    DllUnregisterServerFn m_unregister = nullptr;
    DllCanUnloadNowFn m_canUnload = nullptr;
    DllGetClassObjectFn m_getClass = nullptr;
};

// Lookups through the library handle find only exported symbols. These two names, one from the
// library's own code and one from a linked static library, must return null.
TEST_F(KivlineComponent, ExportsOnlyTheComponentFunctions) {
    // Internal classes and the static libraries' functions stay inside.
    EXPECT_EQ(dlsym(m_library, "_ZN6slicer9CanUnloadEv"), nullptr);
    EXPECT_EQ(dlsym(m_library, "_ZN8platform16CoCreateInstanceERKNS_4GUIDEPNS_8IUnknownEjS2_PPv"), nullptr);
}

TEST_F(KivlineComponent, RegisterWritesBothClassesAndTheFilterListing) {
    ASSERT_EQ(m_register(), S_OK);
    // canonical resolves relative parts and links, so InprocServer32 is expected to hold the
    // absolute real path of the library.
    const std::string library = std::filesystem::canonical(ZEM_KIVLINE_LIBRARY).string();
    EXPECT_EQ(ReadString(ClassKey(CLSID_Kivline), nullptr), "Kivline");
    EXPECT_EQ(ReadString(ClassKey(CLSID_Kivline) + "\\InprocServer32", nullptr), library);
    EXPECT_EQ(ReadString(ClassKey(CLSID_Kivline) + "\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_EQ(ReadString(ClassKey(CLSID_KivlineProp), nullptr), "KivlineProp");
    EXPECT_EQ(ReadString(ClassKey(CLSID_KivlineProp) + "\\InprocServer32", nullptr), library);
    EXPECT_EQ(ReadString(ClassKey(CLSID_KivlineProp) + "\\InprocServer32", "ThreadingModel"), "Both");

    EXPECT_EQ(ReadString(MapperKey(), "FriendlyName"), "Kivline");
    EXPECT_EQ(ReadString(MapperKey(), "CLSID"), GuidToString(CLSID_Kivline));
    // Merit is stored as a DWORD and compared with the exact constant.
    EXPECT_EQ(ReadDword(MapperKey(), "Merit"), 0x200000u);
    const std::string pin = MapperKey() + "\\Pins\\Input";
    // Each of the four pin flags must be present as zero. A missing key or value would read back
    // as the 0xDEAD sentinel instead.
    for (const char* flag : {"IsRendered", "IsOutput", "AllowedZero", "AllowedMany"}) {
        EXPECT_EQ(ReadDword(pin, flag), 0u) << flag;
    }
    EXPECT_EQ(ReadString(pin, "ConnectsToFilter"), GuidToString(GUID_NULL));
    // The pin's single listed type has both its major-type key and its subtype key named by the
    // null GUID.
    EXPECT_TRUE(KeyExists(pin + "\\Types\\" + GuidToString(GUID_NULL) + "\\" + GuidToString(GUID_NULL)));

    // Registering again replaces the registration; unregistering removes all of it,
    // and a second time is no failure.
    ASSERT_EQ(m_register(), S_OK);
    // After a double registration, one unregister must still remove both class keys and the
    // category listing.
    ASSERT_EQ(m_unregister(), S_OK);
    EXPECT_FALSE(KeyExists(ClassKey(CLSID_Kivline)));
    EXPECT_FALSE(KeyExists(ClassKey(CLSID_KivlineProp)));
    EXPECT_FALSE(KeyExists(MapperKey()));
    EXPECT_EQ(m_unregister(), S_OK);
}

TEST_F(KivlineComponent, CreatedByClassIdentifierAndUnloadableWhenAllIsReleased) {
    ASSERT_EQ(m_register(), S_OK);
    // Straight after registration no object, factory or lock exists, so the library reports that
    // it may unload.
    EXPECT_EQ(m_canUnload(), S_OK);
    {
        ComPtr<IKivlineControl> control;
        ASSERT_EQ(CoCreateInstance(CLSID_Kivline, nullptr, CLSCTX_INPROC_SERVER, IKivlineControl::kIidSecond,
                                   control.ReleaseAndGetVoidAddress()),
                  S_OK);
        EXPECT_EQ(control->SetMode(kModeEpg), S_OK);
        // The VPS network reads 0xFF before any VPS line has been sliced.
        EXPECT_EQ(control->GetVpsNetwork(), 0xFF);
        EXPECT_EQ(m_canUnload(), S_FALSE);

        ComPtr<IPropertyPage> page;
        ASSERT_EQ(CoCreateInstance(CLSID_KivlineProp, nullptr, CLSCTX_INPROC_SERVER, IPropertyPage::kIid,
                                   page.ReleaseAndGetVoidAddress()),
                  S_OK);
        // A borrowed pointer that is not AddRef'd. SetObjects takes its own reference, which is
        // what keeps the count up after control.Reset().
        IUnknown* object = control.Get();
        EXPECT_EQ(page->SetObjects(1, &object), S_OK);
        control.Reset();
        EXPECT_EQ(m_canUnload(), S_FALSE);  // the page still holds the filter
        page.Reset();
    }
    EXPECT_EQ(m_canUnload(), S_OK);

    // A held factory or a server lock keeps the library too.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(m_getClass(CLSID_Kivline, IClassFactory::kIid, factory.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_EQ(m_canUnload(), S_FALSE);
    // LockServer(1) raises a server-wide lock count, so releasing the factory afterwards still
    // leaves the library pinned.
    ASSERT_EQ(factory->LockServer(1), S_OK);
    factory.Reset();
    EXPECT_EQ(m_canUnload(), S_FALSE);
    ComPtr<IClassFactory> again;
    ASSERT_EQ(m_getClass(CLSID_KivlineProp, IClassFactory::kIid, again.ReleaseAndGetVoidAddress()), S_OK);
    // The lock count is shared by both classes. Unlocking through the property page's factory
    // balances the lock taken through the filter's factory.
    ASSERT_EQ(again->LockServer(0), S_OK);
    again.Reset();
    EXPECT_EQ(m_canUnload(), S_OK);

    // Preset to a non-null value so the test can prove that a failing call writes nullptr.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_getClass(GUID{0x1234}, IClassFactory::kIid, &none), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(none, nullptr);
    // The class object answers only as IClassFactory. Asking it for the control interface fails.
    EXPECT_EQ(m_getClass(CLSID_Kivline, IKivlineControl::kIid, &none), E_NOINTERFACE);

    ComPtr<IClassFactory> aggregating;
    ASSERT_EQ(m_getClass(CLSID_Kivline, IClassFactory::kIid, aggregating.ReleaseAndGetVoidAddress()), S_OK);
    // Any non-null outer unknown requests aggregation, and the factory refuses it. Its own pointer
    // serves here only as a non-null outer.
    EXPECT_EQ(aggregating->CreateInstance(aggregating.Get(), IUnknown::kIid, &none), CLASS_E_NOAGGREGATION);
}

TEST_F(KivlineComponent, LibraryUnloadsOnceEverythingIsReleased) {
    ASSERT_EQ(m_register(), S_OK);
    ComPtr<IKivlineControl> control;
    ASSERT_EQ(CoCreateInstance(CLSID_Kivline, nullptr, CLSCTX_INPROC_SERVER, IKivlineControl::kIid,
                               control.ReleaseAndGetVoidAddress()),
              S_OK);
    // Drops the test's own handle and nulls it so TearDown skips dlclose. The component registry's
    // load is all that remains.
    dlclose(m_library);  // only the component registry keeps it now
    m_library = nullptr;
    // CoFreeUnusedLibraries asks the library through DllCanUnloadNow. While the control object
    // lives, the answer keeps the library loaded.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(Loaded());  // an object is alive
    control.Reset();
    // Releasing the last object and then uninitializing COM lets the registry unload the library.
    // The flag is cleared so TearDown does not uninitialize twice.
    CoUninitialize();
    m_comInitialized = false;
    EXPECT_FALSE(Loaded());
}

TEST_F(KivlineComponent, PropertyPageShowsInTheHostApplication) {
    ASSERT_EQ(m_register(), S_OK);
    ComPtr<media::IBaseFilter> filter;
    ASSERT_EQ(CoCreateInstance(CLSID_Kivline, nullptr, CLSCTX_INPROC_SERVER, media::IBaseFilter::kIid,
                               filter.ReleaseAndGetVoidAddress()),
              S_OK);
    ComPtr<ISpecifyPropertyPages> specify;
    // As performs QueryInterface for the property-page interface on the same object.
    ASSERT_EQ(filter.As(specify), S_OK);
    CAUUID pages;
    ASSERT_EQ(specify->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    ComPtr<IPropertyPage> page;
    const HRESULT created = CoCreateInstance(pages.pElems[0], nullptr, CLSCTX_INPROC_SERVER,
                                             IPropertyPage::kIid, page.ReleaseAndGetVoidAddress());
    // The callee allocated pElems. It is freed before the result is asserted, so a failed creation
    // does not leak the array.
    std::free(pages.pElems);
    ASSERT_EQ(created, S_OK);
    IUnknown* object = filter.Get();
    ASSERT_EQ(page->SetObjects(1, &object), S_OK);
    PropPageInfo info;
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_STREQ(info.title, "Velt Slicer");
    QWidget frame;
    // The QWidget stands as the parent window. Activation must add exactly one child widget, sized
    // to the width and height from GetPageInfo.
    ASSERT_EQ(page->Activate(reinterpret_cast<NativeWindow*>(&frame), 0, 0, true), S_OK);
    ASSERT_EQ(frame.children().size(), 1);
    EXPECT_EQ(static_cast<QWidget*>(frame.children()[0])->size(), QSize(info.width, info.height));
    EXPECT_EQ(page->Deactivate(), S_OK);
    // Deactivate removes the child it added.
    EXPECT_TRUE(frame.children().isEmpty());
    // Zero objects releases the filter the page was holding.
    EXPECT_EQ(page->SetObjects(0, nullptr), S_OK);
}

TEST_F(KivlineComponent, UnregisteredClassIsNotCreated) {
    ASSERT_EQ(m_register(), S_OK);
    ASSERT_EQ(m_unregister(), S_OK);
    ComPtr<IKivlineControl> control;
    // Creation goes through the registration, so once the class is unregistered it cannot be
    // created even though the library is still loaded in the process.
    EXPECT_EQ(CoCreateInstance(CLSID_Kivline, nullptr, CLSCTX_INPROC_SERVER, IKivlineControl::kIid,
                               control.ReleaseAndGetVoidAddress()),
              REGDB_E_CLASSNOTREG);
}

TEST_F(KivlineComponent, RegistrationToolRegistersAndUnregisters) {
    // The tool links no Qt; under the sanitizers it must still end without a leak.
    const std::string tool = std::string(std::getenv("ZEM_BIN_DIR")) + "/regsvr";
    const std::string library = ZEM_KIVLINE_LIBRARY;
    // /s runs the tool silently. The path is single-quoted for the shell, and std::system must
    // return exit status 0.
    ASSERT_EQ(std::system((tool + " /s '" + library + "'").c_str()), 0);
    EXPECT_EQ(ReadString(ClassKey(CLSID_Kivline), nullptr), "Kivline");
    ComPtr<media::IBaseFilter> filter;
    // A registration written by the separate tool process is enough for in-process creation here.
    ASSERT_EQ(CoCreateInstance(CLSID_Kivline, nullptr, CLSCTX_INPROC_SERVER, media::IBaseFilter::kIid,
                               filter.ReleaseAndGetVoidAddress()),
              S_OK);
    filter.Reset();
    // /u with /s removes the registration again, and the class key must be gone afterwards.
    ASSERT_EQ(std::system((tool + " /u /s '" + library + "'").c_str()), 0);
    EXPECT_FALSE(KeyExists(ClassKey(CLSID_Kivline)));
}

}  // namespace
}  // namespace slicer::testing
