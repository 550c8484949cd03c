// A test source filter with one output pin that delivers given buffers as samples,
// the way a capture filter's VBI pin does.
#pragma once

#include "platform/media/base/base_filter.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace slicer::testing {

class CFieldSource final : public platform::media::CBaseFilter {
public:
    class Pin final : public platform::media::CBaseOutputPin {
    public:
        Pin(platform::media::CBaseFilter& filter, platform::media::MediaType type, long bufferSize)
            : CBaseOutputPin(filter, "VBI"), m_type(type), m_bufferSize(bufferSize) {}

        bool GetPreferredType(int index, platform::media::MediaType* type) override {
            if (index != 0) return false;
            *type = m_type;
            return true;
        }

    protected:
        platform::HRESULT CheckMediaType(const platform::media::MediaType&) override {
            return platform::S_OK;
        }
        bool DecideBufferSize(const platform::media::MediaType&, int& count, long& size) override {
            count = 2;
            size = m_bufferSize;
            return true;
        }

    private:
        platform::media::MediaType m_type;
        long m_bufferSize;
    };

    // The caller owns the one reference the filter is created with.
    static CFieldSource* Make(const platform::media::MediaType& type, long bufferSize) {
        auto* source = new CFieldSource(type, bufferSize);
        source->AddRef();
        return source;
    }

    Pin* Output() { return m_pin; }

    // Copies bytes into a pool sample and delivers it.
    platform::HRESULT Send(const std::uint8_t* bytes, long length) {
        platform::media::IMediaSample* sample = m_pin->GetDeliveryBuffer();
        if (sample == nullptr) return platform::E_FAIL;
        if (length > 0) std::memcpy(sample->GetPointer(), bytes, static_cast<std::size_t>(length));
        sample->SetActualDataLength(length);
        const platform::HRESULT hr = m_pin->Deliver(sample);
        sample->Release();
        return hr;
    }
    platform::HRESULT Send(const std::vector<std::uint8_t>& bytes) {
        return Send(bytes.data(), static_cast<long>(bytes.size()));
    }

private:
    CFieldSource(const platform::media::MediaType& type, long bufferSize)
        : CBaseFilter(platform::GUID{0x3F1B6AF0}), m_pin(AddPin<Pin>(type, bufferSize)) {}

    Pin* m_pin;
};

// The raw VBI type a capture filter offers, for a layout of lines x samples.
inline platform::media::MediaType VbiType(std::uint32_t lines, std::uint32_t samples) {
    platform::media::MediaType type;
    type.majortype = platform::media::MEDIATYPE_VBI;
    type.subtype = platform::media::MEDIASUBTYPE_RAW8;
    type.formattype = platform::media::FORMAT_VBI;
    type.sampleSize = lines * samples;
    type.vbi.lineCount = lines;
    type.vbi.samplesPerLine = samples;
    return type;
}

}  // namespace slicer::testing
