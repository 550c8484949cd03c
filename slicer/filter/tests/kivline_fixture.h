// A slicer filter created in-process with a field source connected to its input pin.
#pragma once

#include "common/testing/temp_dir.h"
#include "platform/com/com_ptr.h"
#include "slicer/filter/kivline_filter.h"
#include "slicer/filter/tests/callback_recorder.h"
#include "slicer/filter/tests/field_source.h"

#include <gtest/gtest.h>

namespace slicer::testing {

class KivlineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CKivlineFilter::Create(IKivlineControl::kIid, m_control.ReleaseAndGetVoidAddress()),
                  platform::S_OK);
        ASSERT_EQ(m_control.As(m_filter), platform::S_OK);
        ASSERT_EQ(m_filter->FindPin("Input", m_input.ReleaseAndGetAddressOf()), platform::S_OK);
    }
    void TearDown() override {
        if (m_source) {
            m_source->Output()->Disconnect();
            m_input->Disconnect();
            m_source->Release();
        }
    }

    // Connects a source of buffers up to bufferSize bytes with the given type.
    void Connect(const platform::media::MediaType& type, long bufferSize = 36000) {
        m_source = CFieldSource::Make(type, bufferSize);
        ASSERT_EQ(m_source->Output()->Connect(m_input.Get(), nullptr), platform::S_OK);
    }
    void Start(std::int32_t mode) {
        ASSERT_EQ(m_control->SetMode(mode), platform::S_OK);
        ASSERT_EQ(m_control->SetCallback(&CallbackRecorder::Callback), platform::S_OK);
        ASSERT_EQ(m_control->BeginCapture(), platform::S_OK);
    }
    CSlicerEngine& Engine() { return static_cast<CKivlineFilter*>(m_filter.Get())->Engine(); }

    zem::testing::PrivateSuiteDirs m_dirs;  // settings read by the guide file steps
    platform::ComPtr<IKivlineControl> m_control;
    platform::ComPtr<platform::media::IBaseFilter> m_filter;
    platform::ComPtr<platform::media::IPin> m_input;
    CFieldSource* m_source = nullptr;
};

}  // namespace slicer::testing
