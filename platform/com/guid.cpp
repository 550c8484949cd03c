/*
 * Converts identifiers to and from the braced 38-character text form: 32 hex digits in groups of
 * 8-4-4-4-12.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace platform {

std::string GuidToString(const GUID& g) {
    // Holds 38 characters plus the terminating NUL. The first two bytes of Data4 form the fourth
    // group, before the last dash.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

bool GuidFromString(std::string_view text, GUID& guid) {
    // Positions of the dashes in "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    uint8_t bytes[16];
    size_t n = 0;
    // Indices 1 to 36 lie between the braces: four dashes and 16 two-digit hex pairs, each pair
    // becoming one byte in text order.
    for (size_t i = 1; i < 37;) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i++] != '-') return false;
            continue;
        }
        int value = 0;
        for (int k = 0; k < 2; ++k, ++i) {
            char c = text[i];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        bytes[n++] = static_cast<uint8_t>(value);
    }
    // The first four bytes in text order build Data1, most significant first, so "c6e13350" gives
    // 0xC6E13350. guid is written only after the whole text has parsed, so a false return leaves
    // it untouched.
    guid.Data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                 static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i) guid.Data4[i] = bytes[8 + i];
    return true;
}

}  // namespace platform
