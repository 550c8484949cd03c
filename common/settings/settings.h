// Typed access to the shared settings file over the profile calls: integers are
// read as the profile calls read them and written with "%d"; strings are read into
// a buffer of the caller's size, as each call site sizes its own.
#pragma once

#include <string>

namespace zem {

inline constexpr const char* kSettingsFile = "Zemtuvo.ini";
// Path values are read into 260-character buffers.
inline constexpr unsigned kPathSize = 260;

int ReadInt(const char* section, const char* key, int defaultValue, const char* file = kSettingsFile);
// The value cut to size-1 characters; the default when missing.
std::string ReadString(const char* section, const char* key, const char* defaultValue,
                       unsigned size = kPathSize, const char* file = kSettingsFile);
bool WriteInt(const char* section, const char* key, int value, const char* file = kSettingsFile);
bool WriteString(const char* section, const char* key, const std::string& value,
                 const char* file = kSettingsFile);

}  // namespace zem
