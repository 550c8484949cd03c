/*
 * Thin wrappers over the platform's profile calls, each defaulting to the shared settings file.
 */
#include "common/settings/settings.h"

#include <cstdio>
#include <vector>

#include "platform/profile/profile.h"

namespace zem {

int ReadInt(const char* section, const char* key, int defaultValue, const char* file) {
    return platform::GetPrivateProfileIntA(section, key, defaultValue, file);
}

std::string ReadString(const char* section, const char* key, const char* defaultValue, unsigned size,
                       const char* file) {
    // A zero size returns empty without calling the profile read, so not even the default comes
    // back.
    if (size == 0) return {};
    std::vector<char> buffer(size, '\0');
    const unsigned n =
        platform::GetPrivateProfileStringA(section, key, defaultValue, buffer.data(), size, file);
    // n is the count the profile call copied, so the string stops there rather than at the
    // buffer's size; with size 2 the value "12" reads as "1".
    return std::string(buffer.data(), n);
}

bool WriteInt(const char* section, const char* key, int value, const char* file) {
    // Sixteen characters hold the longest int text, "-2147483648", plus its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return platform::WritePrivateProfileStringA(section, key, text, file);
}

bool WriteString(const char* section, const char* key, const std::string& value, const char* file) {
    return platform::WritePrivateProfileStringA(section, key, value.c_str(), file);
}

}  // namespace zem
