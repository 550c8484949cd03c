// The profile (INI) calls the programs rely on, with their exact semantics:
// names matched without regard to case, "%d" integers with a leading minus,
// values cut to size-1, the default when the key or file is missing, and the
// flush form Write(nullptr, nullptr, nullptr, file).
// A bare file name resolves in the settings directory (GetWindowsDirectoryA);
// other names go through platform::paths::ToHost. Each call locks the file
// across processes and writes by temp file and rename.
#pragma once

namespace platform {

int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* file);
// Returns the number of characters copied, not counting the terminator.
unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned size, const char* file);
// Returns false when the file could not be written (callers ignore it).
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);
// The fixed settings directory as a host path; returns its length.
unsigned GetWindowsDirectoryA(char* buffer, unsigned size);

}  // namespace platform
