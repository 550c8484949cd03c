// The interface of the test component library.
#pragma once

#include "platform/com/unknown.h"

namespace platform::testing {

inline constexpr CLSID kCounterClass{
    0x5A0E1C11, 0x2B3D, 0x4F60, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};
// Registered by the library too, but its factory does not serve it.
inline constexpr CLSID kUnservedClass{
    0x5A0E1C12, 0x2B3D, 0x4F60, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};

class ICounter : public IUnknown {
public:
    static constexpr IID kIid{0x5A0E1C13, 0x2B3D, 0x4F60, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};
    virtual int Add(int amount) = 0;

protected:
    ~ICounter() = default;
};

}  // namespace platform::testing
