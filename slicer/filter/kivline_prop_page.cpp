/*
 * Implements the property page as a reference-counted object whose Qt widget exists only between
 * Activate and Deactivate. SetObjects connects it to a filter by querying both the filter and
 * control interfaces; GetPageInfo and Activate size the page from dialog units; OnCommand marks it
 * dirty and notifies the site given to SetPageSite. Without a running Qt application Activate
 * fails, while GetPageInfo falls back to fixed base units.
 */
#include "slicer/filter/kivline_prop_page.h"

#include "platform/ui/qt_window.h"
#include "slicer/filter/object_count.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

#include <cstring>
#include <new>

namespace slicer {

using namespace platform;

namespace {

// Dialog units to pixels with the base units of the widgets' font: a horizontal unit
// is a quarter of the average character width, a vertical one an eighth of the height.
void PageSizeInPixels(int& width, int& height) {
    // Fallback base units used when no Qt application exists to supply a font.
    int baseX = 6;
    int baseY = 13;
    if (QGuiApplication::instance() != nullptr) {
        const QFontMetrics metrics(QWidget().font());
        static constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        // The 52 letters divided by 26 give twice the average width, then halved with rounding: a
        // total advance of 364 px gives 14, and (14 + 1) / 2 = 7.
        baseX = (metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 26 + 1) / 2;
        baseY = metrics.height();
    }
    // Rounded to the nearest pixel: with baseX 7, (186 * 7 + 2) / 4 = 326; with baseY 13, (94 * 13
    // + 4) / 8 = 153.
    width = (CKivlinePropPage::kWidthDlu * baseX + 2) / 4;
    height = (CKivlinePropPage::kHeightDlu * baseY + 4) / 8;
}

}  // namespace

HRESULT CKivlinePropPage::Create(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    auto* page = new (std::nothrow) CKivlinePropPage;
    if (page == nullptr) return E_OUTOFMEMORY;
    // The temporary reference keeps the page alive across QueryInterface; if the query fails,
    // Release drops the count to 0 and deletes the page.
    page->AddRef();
    const HRESULT hr = page->QueryInterface(iid, object);
    page->Release();
    return hr;
}

CKivlinePropPage::CKivlinePropPage() {
    ObjectCreated();
}

CKivlinePropPage::~CKivlinePropPage() {
    // Destroys the widget first, while the object still counts as live for CanUnload.
    m_window.reset();
    ObjectDestroyed();
}

HRESULT CKivlinePropPage::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IUnknown::kIid || iid == IPropertyPage::kIid) {
        *object = static_cast<IPropertyPage*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CKivlinePropPage::AddRef() {
    return ++m_refs;
}

ULONG CKivlinePropPage::Release() {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT CKivlinePropPage::SetPageSite(IPropertyPageSite* site) {
    m_site = ComPtr<IPropertyPageSite>(site);
    return S_OK;
}

HRESULT CKivlinePropPage::Activate(NativeWindow* parent, int x, int y, bool) {
    // Without a Qt application no widget can be made.
    if (QGuiApplication::instance() == nullptr) return E_UNEXPECTED;
    // A repeated Activate keeps the existing window and ignores the new parent and position.
    if (m_window) return S_OK;
    try {
        m_window = std::make_unique<QWidget>(FromNativeWindow(parent));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    m_window->setWindowTitle(QString::fromLatin1(kTitle));
    int width = 0;
    int height = 0;
    PageSizeInPixels(width, height);
    m_window->setGeometry(x, y, width, height);
    return S_OK;
}

HRESULT CKivlinePropPage::Deactivate() {
    m_window.reset();
    return S_OK;
}

HRESULT CKivlinePropPage::GetPageInfo(PropPageInfo* info) {
    if (info == nullptr) return E_POINTER;
    *info = PropPageInfo{};
    // Copies at most 63 characters; the zeroed struct supplies the terminator.
    std::strncpy(info->title, kTitle, sizeof info->title - 1);
    PageSizeInPixels(info->width, info->height);
    return S_OK;
}

HRESULT CKivlinePropPage::SetObjects(std::uint32_t count, IUnknown** objects) {
    if (count == 0) {
        m_control.Reset();
        m_filter.Reset();
        return S_OK;
    }
    // Only the first object is used; any further ones are ignored.
    if (objects == nullptr || objects[0] == nullptr) return E_POINTER;
    ComPtr<media::IBaseFilter> filter;
    ComPtr<IKivlineControl> control;
    // Both interfaces are queried into locals first, so a failed connection leaves any earlier
    // filter and control in place.
    if (FAILED(objects[0]->QueryInterface(media::IBaseFilter::kIid, filter.ReleaseAndGetVoidAddress())) ||
        FAILED(objects[0]->QueryInterface(IKivlineControl::kIid, control.ReleaseAndGetVoidAddress()))) {
        return E_NOINTERFACE;
    }
    m_filter = std::move(filter);
    m_control = std::move(control);
    return S_OK;
}

HRESULT CKivlinePropPage::Show(bool visible) {
    // Show before Activate, or after Deactivate, fails.
    if (!m_window) return E_UNEXPECTED;
    m_window->setVisible(visible);
    return S_OK;
}

HRESULT CKivlinePropPage::IsPageDirty() {
    return m_dirty ? S_OK : S_FALSE;
}

// Does not clear m_dirty, so IsPageDirty keeps answering S_OK once a command arrived.
HRESULT CKivlinePropPage::Apply() {
    return S_OK;
}

void CKivlinePropPage::OnCommand() {
    // Commands while no window exists are ignored and do not mark the page dirty.
    if (!m_window) return;
    m_dirty = true;
    if (m_site) m_site->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

}  // namespace slicer
