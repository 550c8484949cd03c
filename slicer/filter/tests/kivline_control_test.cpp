// The filter's identity, its pin and the control interface's operations.
#include "slicer/filter/tests/kivline_fixture.h"

#include <cstdlib>

namespace slicer::testing {
namespace {

using namespace platform;
using namespace platform::media;

using KivlineControl = KivlineFixture;

TEST_F(KivlineControl, BothControlIdentifiersGiveTheSameInterface) {
    void* first = nullptr;
    void* second = nullptr;
    // QueryInterface adds a reference for each successful call, so both pointers are released
    // below.
    ASSERT_EQ(m_filter->QueryInterface(IKivlineControl::kIid, &first), S_OK);
    ASSERT_EQ(m_filter->QueryInterface(IKivlineControl::kIidSecond, &second), S_OK);
    // Both identifiers must give the same pointer, and it must be the pointer the fixture already
    // holds.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, m_control.Get());
    static_cast<IKivlineControl*>(first)->Release();
    static_cast<IKivlineControl*>(second)->Release();

    // Back from the control interface to the filter, and to nothing else.
    ComPtr<IBaseFilter> filter;
    // From the control interface the same object also answers as the filter. It gives no
    // IClassFactory, which is not one of its interfaces.
    ASSERT_EQ(m_control.As(filter), S_OK);
    EXPECT_EQ(filter.Get(), m_filter.Get());
    ComPtr<IClassFactory> none;
    EXPECT_EQ(m_control.As(none), E_NOINTERFACE);
}

TEST_F(KivlineControl, FilterNamesItsClassPinAndPropertyPage) {
    CLSID clsid;
    ASSERT_EQ(m_filter->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Kivline);
    EXPECT_EQ(m_filter->GetPinCount(), 1);
    EXPECT_EQ(m_input->Name(), "Input");
    EXPECT_EQ(m_input->Direction(), PinDirection::Input);
    ComPtr<IPin> other;
    // Pin names match case-sensitively, so "input" is not found while the fixture finds "Input".
    // The filter has one pin, so index 1 is out of range.
    EXPECT_EQ(m_filter->FindPin("input", other.ReleaseAndGetAddressOf()), VFW_E_NOT_FOUND);
    EXPECT_EQ(m_filter->GetPin(1, other.ReleaseAndGetAddressOf()), E_INVALIDARG);

    ComPtr<ISpecifyPropertyPages> pages;
    ASSERT_EQ(m_filter.As(pages), S_OK);
    CAUUID list;
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    ASSERT_EQ(list.cElems, 1u);
    EXPECT_EQ(list.pElems[0], CLSID_KivlineProp);
    // The page array belongs to the caller and is released with std::free.
    std::free(list.pElems);

    ComPtr<IAMovieSetup> setup;
    ASSERT_EQ(m_filter.As(setup), S_OK);
    // Register and Unregister through IAMovieSetup both succeed on the live filter.
    EXPECT_EQ(setup->Register(), S_OK);
    EXPECT_EQ(setup->Unregister(), S_OK);
}

TEST_F(KivlineControl, SetModeTakesZeroToThreeAndKeepsTheModeOtherwise) {
    EXPECT_EQ(m_control->GetMode(), 0);
    struct Case {
        std::int32_t mode;
        HRESULT result;
        std::int32_t after;
    };
    // Each row sets a mode, then checks the result and the mode read back. A rejected value leaves
    // the previous mode: after 2, setting 4 fails and the mode is still 2.
    const Case cases[] = {{2, S_OK, 2}, {4, E_FAIL, 2},          {-1, E_FAIL, 2},
                          {3, S_OK, 3}, {0x7FFFFFFF, E_FAIL, 3}, {1, S_OK, 1},
                          {0, S_OK, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_control->SetMode(c.mode), c.result) << c.mode;
        EXPECT_EQ(m_control->GetMode(), c.after) << c.mode;
    }
}

TEST_F(KivlineControl, CaptureNeedsACallback) {
    Connect(VbiType(16, 1440));
    CallbackRecorder recorder;
    // With no callback set, beginning or ending a capture fails, and so does setting a null
    // callback.
    EXPECT_EQ(m_control->BeginCapture(), E_FAIL);
    EXPECT_EQ(m_control->EndCapture(), E_FAIL);
    EXPECT_EQ(m_control->SetCallback(nullptr), E_FAIL);
    EXPECT_FALSE(Engine().IsRunning());

    // A callback alone does not start processing.
    ASSERT_EQ(m_control->SetCallback(&CallbackRecorder::Callback), S_OK);
    // Sent before BeginCapture: the sample is accepted but produces no callback.
    EXPECT_EQ(m_source->Send(std::vector<std::uint8_t>(100, 7)), S_OK);
    EXPECT_TRUE(recorder.calls.empty());

    EXPECT_EQ(m_control->BeginCapture(), S_OK);
    EXPECT_EQ(m_source->Send(std::vector<std::uint8_t>(100, 7)), S_OK);
    // One sample sent while capturing gives exactly one callback. After EndCapture the count stays
    // at one.
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(m_control->EndCapture(), S_OK);
    EXPECT_EQ(m_source->Send(std::vector<std::uint8_t>(100, 7)), S_OK);
    EXPECT_EQ(recorder.calls.size(), 1u);
    // The spare operation answers S_OK for these arguments.
    EXPECT_EQ(m_control->SpareOperation(1, 2), S_OK);
}

TEST_F(KivlineControl, VpsGettersBeforeAnyVpsLine) {
    EXPECT_EQ(m_control->IsVpsValid(), 0);
    EXPECT_EQ(m_control->GetVpsCountry(), 0xFF);
    EXPECT_EQ(m_control->GetVpsNetwork(), 0xFF);
    for (auto getter :
         {&IKivlineControl::GetVpsPcs, &IKivlineControl::GetVpsDay, &IKivlineControl::GetVpsMonth,
          &IKivlineControl::GetVpsHour, &IKivlineControl::GetVpsMinute, &IKivlineControl::GetVpsPty}) {
        // Every getter is called through a member pointer on the raw interface. All six must read
        // 0 before any VPS line.
        EXPECT_EQ((m_control.Get()->*getter)(), 0);
    }
    // ClearVps on an empty state succeeds and keeps the defaults, with the network still 0xFF.
    EXPECT_EQ(m_control->ClearVps(), S_OK);
    EXPECT_EQ(m_control->GetVpsNetwork(), 0xFF);
    EXPECT_EQ(m_control->IsEpgPageSeen(), 0);
}

TEST_F(KivlineControl, InputPinAcceptsAnyMediaType) {
    MediaType video;
    video.majortype = MEDIATYPE_Video;
    video.subtype = MEDIASUBTYPE_RGB24;
    video.formattype = FORMAT_VideoInfo;
    MediaType audio;
    audio.majortype = MEDIATYPE_Audio;
    audio.subtype = MEDIASUBTYPE_PCM;
    MediaType odd;
    odd.majortype = GUID{0x12345678};
    odd.subtype = GUID{0x9ABCDEF0};
    for (const MediaType& type : {VbiType(16, 1440), VbiType(18, 2000), video, audio, odd}) {
        // QueryAccept accepts each type, including the made-up GUIDs.
        EXPECT_EQ(m_input->QueryAccept(type), S_OK);
        CFieldSource* source = CFieldSource::Make(type, 64);
        // Each type is connected through a fresh source, and the type the pin reports must match
        // it.
        ASSERT_EQ(source->Output()->Connect(m_input.Get(), nullptr), S_OK);
        MediaType connected;
        ASSERT_EQ(m_input->ConnectionMediaType(&connected), S_OK);
        EXPECT_EQ(connected, type);
        EXPECT_EQ(source->Send(std::vector<std::uint8_t>(64, 1)), S_OK);  // delivery succeeds
        // Both ends are disconnected and the source is released so the next iteration can connect
        // again.
        source->Output()->Disconnect();
        m_input->Disconnect();
        source->Release();
    }
}

TEST_F(KivlineControl, DeliveryAlwaysSucceeds) {
    Connect(VbiType(16, 1440));
    CallbackRecorder recorder;
    // Receive accepts even a null sample.
    EXPECT_EQ(m_input->Receive(nullptr), S_OK);
    // Modes 0 to 3 are each started in turn, and every capture is ended so the next Start can
    // begin one.
    for (std::int32_t mode = 0; mode <= 3; ++mode) {
        Start(mode);
        // An empty sample and a 5-byte sample are both delivered successfully in every mode.
        EXPECT_EQ(m_source->Send(nullptr, 0), S_OK) << mode;  // an empty sample
        EXPECT_EQ(m_source->Send(std::vector<std::uint8_t>(5, 0xFF)), S_OK) << mode;
        EXPECT_EQ(m_control->EndCapture(), S_OK);
    }
}

}  // namespace
}  // namespace slicer::testing
