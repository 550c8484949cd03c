// Property-page interfaces for filters that offer a settings page: the filter lists
// its page classes, a page object is created by class identifier, connected to the
// filter and shown inside a frame that the host provides.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>

namespace platform {
struct NativeWindow;
}

namespace slicer {

// A counted array of class identifiers; the caller frees pElems with std::free.
struct CAUUID {
    std::uint32_t cElems = 0;
    platform::GUID* pElems = nullptr;
};

class ISpecifyPropertyPages : public platform::IUnknown {
public:
    static constexpr platform::IID kIid{
        0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual platform::HRESULT GetPages(CAUUID* pages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};

// Setup data for the filter mapper; filters without such data do nothing here.
class IAMovieSetup : public platform::IUnknown {
public:
    static constexpr platform::IID kIid{
        0xA3D8CEC0, 0x7E5A, 0x11CF, {0xBB, 0xC5, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x20}};
    virtual platform::HRESULT Register() = 0;
    virtual platform::HRESULT Unregister() = 0;

protected:
    ~IAMovieSetup() = default;
};

inline constexpr std::uint32_t PROPPAGESTATUS_DIRTY = 0x1;

// The frame's side of a page.
class IPropertyPageSite : public platform::IUnknown {
public:
    static constexpr platform::IID kIid{
        0xB196B28C, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual platform::HRESULT OnStatusChange(std::uint32_t flags) = 0;

protected:
    ~IPropertyPageSite() = default;
};

struct PropPageInfo {
    char title[64] = {};
    int width = 0;   // pixels
    int height = 0;  // pixels
};

class IPropertyPage : public platform::IUnknown {
public:
    static constexpr platform::IID kIid{
        0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    // Null releases the site.
    virtual platform::HRESULT SetPageSite(IPropertyPageSite* site) = 0;
    // Creates the page's window as a child of parent at (x, y).
    virtual platform::HRESULT Activate(platform::NativeWindow* parent, int x, int y, bool modal) = 0;
    virtual platform::HRESULT Deactivate() = 0;
    virtual platform::HRESULT GetPageInfo(PropPageInfo* info) = 0;
    // count 0 disconnects the page from its objects.
    virtual platform::HRESULT SetObjects(std::uint32_t count, platform::IUnknown** objects) = 0;
    virtual platform::HRESULT Show(bool visible) = 0;
    // S_OK when dirty, S_FALSE otherwise.
    virtual platform::HRESULT IsPageDirty() = 0;
    virtual platform::HRESULT Apply() = 0;

protected:
    ~IPropertyPage() = default;
};

}  // namespace slicer
