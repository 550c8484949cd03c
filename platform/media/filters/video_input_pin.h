// An input pin that takes the capture formats (RGB555, RGB24, YUY2, YV12) and hands each
// sample to its filter.
#pragma once

#include "platform/media/base/base_filter.h"

namespace platform::media {

class IVideoSampleSink {
public:
    virtual void OnVideoFormat(const MediaType& type) = 0;
    // Streaming thread.
    virtual HRESULT OnVideoSample(IMediaSample* sample) = 0;

protected:
    ~IVideoSampleSink() = default;
};

bool IsCaptureVideoType(const MediaType& type);

class CVideoInputPin final : public CBaseInputPin {
public:
    CVideoInputPin(CBaseFilter& filter, std::string name, IVideoSampleSink& sink)
        : CBaseInputPin(filter, std::move(name)), m_sink(sink) {}
    HRESULT Receive(IMediaSample* sample) override;

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        return IsCaptureVideoType(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT CompleteConnect(IPin*) override {
        m_sink.OnVideoFormat(CurrentType());
        return S_OK;
    }

private:
    IVideoSampleSink& m_sink;
};

// Accepts any sample of its major type and drops it (the VBI input of the overlay
// renderer).
class CDiscardInputPin final : public CBaseInputPin {
public:
    CDiscardInputPin(CBaseFilter& filter, std::string name, GUID majortype)
        : CBaseInputPin(filter, std::move(name)), m_majortype(majortype) {}
    HRESULT Receive(IMediaSample* sample) override {
        if (sample == nullptr) return E_POINTER;
        return Filter().State() == FilterState::Stopped ? VFW_E_WRONG_STATE : S_OK;
    }

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        return type.majortype == m_majortype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

private:
    GUID m_majortype;
};

}  // namespace platform::media
