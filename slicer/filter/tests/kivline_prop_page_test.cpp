// The property page "Velt Slicer", shown offscreen.
#include "slicer/filter/kivline_prop_page.h"
#include "slicer/filter/object_count.h"
#include "slicer/filter/tests/kivline_fixture.h"

#include "platform/ui/qt_window.h"

#include <QApplication>
#include <QWidget>

namespace slicer::testing {
namespace {

using namespace platform;

// Builds the single QApplication on first call and returns it after that; argc, argv and the name
// are function statics so they stay valid for the application's whole life, and SetUp calls this
// before any widget exists.
QApplication& App() {
    static int argc = 1;
    static char name[] = "kivline_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A page site that only counts references (Release never deletes, so it can live on the stack) and
// records each status flag the page reports, letting the test check both the dirty notification
// and that the page gives back every reference it took.
class CountingSite final : public IPropertyPageSite {
public:
    // Answers only IUnknown and IPropertyPageSite, adding one reference on success; any other
    // interface yields a null pointer and E_NOINTERFACE.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IUnknown::kIid || iid == IPropertyPageSite::kIid) {
            *object = static_cast<IPropertyPageSite*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT OnStatusChange(std::uint32_t flags) override {
        changes.push_back(flags);
        return S_OK;
    }
    ULONG refs = 0;
    std::vector<std::uint32_t> changes;
};

class KivlinePropPage : public KivlineFixture {
protected:
    // The application must exist before the fixture and page are made; Attach adopts the reference
    // Create returned without adding another.
    void SetUp() override {
        App();
        KivlineFixture::SetUp();
        IPropertyPage* raw = nullptr;
        ASSERT_EQ(CKivlinePropPage::Create(IPropertyPage::kIid, reinterpret_cast<void**>(&raw)), S_OK);
        m_page.Attach(raw);
    }
    // Downcasts to the concrete page to reach its test-visible state (IsConnected, OnCommand,
    // Window).
    CKivlinePropPage& Page() { return *static_cast<CKivlinePropPage*>(m_page.Get()); }
    ComPtr<IPropertyPage> m_page;
};

TEST_F(KivlinePropPage, ConnectsToTheSlicerOnly) {
    IUnknown* filter = m_filter.Get();
    ASSERT_EQ(m_page->SetObjects(1, &filter), S_OK);
    EXPECT_TRUE(Page().IsConnected());
    ASSERT_EQ(m_page->SetObjects(0, nullptr), S_OK);
    EXPECT_FALSE(Page().IsConnected());

    // Another filter lacks the control interface.
    CFieldSource* source = CFieldSource::Make(VbiType(16, 1440), 64);
    IUnknown* other = static_cast<media::IBaseFilter*>(source);
    // A filter without the slicer's control interface is refused and leaves the page disconnected.
    EXPECT_EQ(m_page->SetObjects(1, &other), E_NOINTERFACE);
    EXPECT_FALSE(Page().IsConnected());
    source->Release();
}

TEST_F(KivlinePropPage, ReleasingThePageAndFilterLeavesNothingAlive) {
    IUnknown* filter = m_filter.Get();
    ASSERT_EQ(m_page->SetObjects(1, &filter), S_OK);
    m_page.Reset();  // the page lets go of both interfaces it held
    m_input.Reset();
    m_filter.Reset();
    m_control.Reset();
    // Expected to hold only once the page, input, filter and control pointers have all been
    // released.
    EXPECT_TRUE(CanUnload());
}

TEST_F(KivlinePropPage, ShowsAnEmptyTitledPageThatTurnsDirtyOnCommands) {
    PropPageInfo info;
    ASSERT_EQ(m_page->GetPageInfo(&info), S_OK);
    EXPECT_STREQ(info.title, "Velt Slicer");
    EXPECT_GT(info.width, info.height);  // 186 x 94 dialog units
    EXPECT_GT(info.height, 94);

    CountingSite site;
    ASSERT_EQ(m_page->SetPageSite(&site), S_OK);
    Page().OnCommand();  // not active: ignored
    EXPECT_EQ(m_page->IsPageDirty(), S_FALSE);

    QWidget frame;
    // The page window is parented to the frame and placed at (7, 5) with the size GetPageInfo
    // reported.
    ASSERT_EQ(m_page->Activate(ToNativeWindow(&frame), 7, 5, true), S_OK);
    ASSERT_NE(Page().Window(), nullptr);
    EXPECT_EQ(Page().Window()->parentWidget(), &frame);
    EXPECT_EQ(Page().Window()->geometry(), QRect(7, 5, info.width, info.height));
    EXPECT_TRUE(Page().Window()->children().isEmpty());  // no controls
    ASSERT_EQ(m_page->Show(true), S_OK);

    // Only once activated and shown does a command mark the page dirty and notify the site exactly
    // once.
    Page().OnCommand();
    EXPECT_EQ(m_page->IsPageDirty(), S_OK);
    EXPECT_EQ(site.changes, std::vector<std::uint32_t>{PROPPAGESTATUS_DIRTY});
    EXPECT_EQ(m_page->Apply(), S_OK);

    // Deactivate destroys the window and removes it from the frame, so a later Show is rejected
    // with E_UNEXPECTED.
    ASSERT_EQ(m_page->Deactivate(), S_OK);
    EXPECT_EQ(Page().Window(), nullptr);
    EXPECT_TRUE(frame.children().isEmpty());
    EXPECT_EQ(m_page->Show(true), E_UNEXPECTED);
    // Dropping the site must release every reference the page took, bringing the count back to
    // zero.
    ASSERT_EQ(m_page->SetPageSite(nullptr), S_OK);
    EXPECT_EQ(site.refs, 0u);
}

}  // namespace
}  // namespace slicer::testing
