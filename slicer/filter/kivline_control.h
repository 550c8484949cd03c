// The slicer filter's identifiers and its control interface, shared by the slicer
// library and the programs that load it by class identifier.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>

namespace slicer {

// The filter class, "Kivline".
inline constexpr platform::CLSID CLSID_Kivline{
    0x3F1B6A20, 0x5C7D, 0x4E81, {0x9A, 0x20, 0x4B, 0x69, 0x76, 0x6C, 0x69, 0x6E}};
// The property page class, "KivlineProp".
inline constexpr platform::CLSID CLSID_KivlineProp{
    0x3F1B6A21, 0x5C7D, 0x4E81, {0x9A, 0x20, 0x4B, 0x69, 0x76, 0x6C, 0x69, 0x6E}};

// What the filter hands the client per sample, by mode.
enum KivlineMode : std::int32_t {
    kModeRawSamples = 0,     // (sample buffer, actual data length)
    kModeSlicedLines = 1,    // (sliced-line table, 810)
    kModeTeletextPages = 2,  // (page slot, magazine * 256 + page number) per page header
    kModeEpg = 3,            // (null, progress percent 0-100) per guide packet
};

extern "C" {
// Called on the streaming thread with the filter's pin lock held.
typedef void (*KivlineCallback)(const std::uint8_t* data, std::int32_t value);
}

// Results are 0 for success and E_FAIL for failure where an operation can fail.
// The order of the operations is fixed: clients call them by position.
class IKivlineControl : public platform::IUnknown {
public:
    // Both identifiers give the same interface.
    static constexpr platform::IID kIid{
        0x3F1B6A22, 0x5C7D, 0x4E81, {0x9A, 0x20, 0x4B, 0x69, 0x76, 0x6C, 0x69, 0x6E}};
    static constexpr platform::IID kIidSecond{
        0x3F1B6A23, 0x5C7D, 0x4E81, {0x9A, 0x20, 0x4B, 0x69, 0x76, 0x6C, 0x69, 0x6E}};

    // 0-3 stored; other values fail and keep the mode.
    virtual platform::HRESULT SetMode(std::int32_t mode) = 0;
    virtual std::int32_t GetMode() = 0;
    // Null fails.
    virtual platform::HRESULT SetCallback(KivlineCallback callback) = 0;
    // Fail without a callback. Begin clears the guide session (and in mode 3 loads the
    // guide file) and starts processing; End stops processing (and in mode 3 saves).
    virtual platform::HRESULT BeginCapture() = 0;
    virtual platform::HRESULT EndCapture() = 0;
    virtual platform::HRESULT SpareOperation(std::int32_t first, std::int32_t second) = 0;
    // The VPS fields of the last decoded VPS line; 0 (country and network 0xFF) while
    // no line was decoded since the last clear.
    virtual std::uint8_t GetVpsPcs() = 0;
    virtual std::uint8_t GetVpsDay() = 0;
    virtual std::uint8_t GetVpsMonth() = 0;
    virtual std::uint8_t GetVpsHour() = 0;
    virtual std::uint8_t GetVpsMinute() = 0;
    virtual std::uint8_t GetVpsCountry() = 0;
    virtual std::uint8_t GetVpsNetwork() = 0;
    virtual std::uint8_t GetVpsPty() = 0;
    virtual platform::HRESULT ClearVps() = 0;
    virtual std::int32_t IsVpsValid() = 0;
    // 1 once a header of the guide page was seen since BeginCapture.
    virtual std::int32_t IsEpgPageSeen() = 0;

protected:
    ~IKivlineControl() = default;
};

}  // namespace slicer
