#include "tv/hardware/card_line_name.h"

#include <array>

#include "platform/registry/registry.h"

namespace zem {

// Opens the key read-only and closes it before checking the query; a failed open or query, or a
// non-string type, gives an empty string.
std::string CardLineName() {
    platform::HKEY key = 0;
    if (platform::RegOpenKeyExA(platform::HKEY_LOCAL_MACHINE, kCardMediaCategoryKey, 0, platform::KEY_READ,
                                &key) != platform::ERROR_SUCCESS)
        return {};
    std::array<char, 256> name{};
    platform::DWORD type = 0;
    platform::DWORD size = name.size();
    const auto rc = platform::RegQueryValueExA(key, "Name", nullptr, &type,
                                               reinterpret_cast<platform::BYTE*>(name.data()), &size);
    platform::RegCloseKey(key);
    if (rc != platform::ERROR_SUCCESS || (type != platform::REG_SZ && type != platform::REG_EXPAND_SZ))
        return {};
    // The value need not end in a terminator, so the last byte is forced to one; a 256-byte value
    // is cut to 255 characters.
    name.back() = '\0';
    return name.data();
}

}  // namespace zem
