// The filter's property page, "Velt Slicer": an empty page of 186 x 94 dialog units.
// Connected to a filter it holds the filter and its control interface; any command
// while it is active marks it dirty and tells the page site; Apply has nothing to do.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/media/base/interfaces.h"
#include "slicer/filter/kivline_control.h"
#include "slicer/filter/property_pages.h"

#include <atomic>
#include <memory>

class QWidget;

namespace slicer {

class CKivlinePropPage final : public IPropertyPage {
public:
    static constexpr const char* kTitle = "Velt Slicer";
    static constexpr int kWidthDlu = 186;
    static constexpr int kHeightDlu = 94;

    static platform::HRESULT Create(platform::REFIID iid, void** object);

    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override;
    platform::ULONG AddRef() override;
    platform::ULONG Release() override;

    platform::HRESULT SetPageSite(IPropertyPageSite* site) override;
    platform::HRESULT Activate(platform::NativeWindow* parent, int x, int y, bool modal) override;
    platform::HRESULT Deactivate() override;
    platform::HRESULT GetPageInfo(PropPageInfo* info) override;
    platform::HRESULT SetObjects(std::uint32_t count, platform::IUnknown** objects) override;
    platform::HRESULT Show(bool visible) override;
    platform::HRESULT IsPageDirty() override;
    platform::HRESULT Apply() override;

    // A command from the page's window (a control notification or accelerator).
    void OnCommand();
    QWidget* Window() const { return m_window.get(); }
    bool IsConnected() const { return static_cast<bool>(m_control); }

private:
    CKivlinePropPage();
    ~CKivlinePropPage();

    std::atomic<platform::ULONG> m_refs{0};
    platform::ComPtr<IPropertyPageSite> m_site;
    platform::ComPtr<platform::media::IBaseFilter> m_filter;
    platform::ComPtr<IKivlineControl> m_control;
    std::unique_ptr<QWidget> m_window;
    bool m_dirty = false;
};

}  // namespace slicer
