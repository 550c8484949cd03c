// Registration of a filter in the registered-filter list that graph builders
// consult: HKEY_CLASSES_ROOT\CLSID\{category of plain filters}\Instance\{filter}
// with the friendly name, class, merit and a description of each pin.
#pragma once

#include "platform/com/unknown.h"

#include <cstddef>
#include <cstdint>

namespace slicer {

// The category under which plain (non-device) filters are listed.
inline constexpr platform::GUID CLSID_LegacyAmFilterCategory{
    0x083863F1, 0x70DE, 0x11D0, {0xBD, 0x40, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};

// Never chosen when a graph is built automatically.
inline constexpr std::uint32_t MERIT_DO_NOT_USE = 0x200000;

struct MapperPin {
    const char* name;
    bool rendered;
    bool output;
    bool zero;  // may have no instances
    bool many;  // may have several instances
    platform::CLSID connectsToFilter;
    const char* connectsToPin;
    platform::GUID majorType;
    platform::GUID subType;
};

// Writes the registration; stops at the first registry failure and returns it.
platform::HRESULT RegisterFilterWithMapper(const platform::CLSID& clsid, const char* name,
                                           std::uint32_t merit, const MapperPin* pins, std::size_t pinCount);
// Removes it; a filter that is not registered gives HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
platform::HRESULT UnregisterFilterFromMapper(const platform::CLSID& clsid);

}  // namespace slicer
