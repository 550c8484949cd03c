// The profile (INI) calls the programs rely on, with their exact semantics:
// names matched without regard to case, "%d" integers with a leading minus,
// values cut to size-1, the default when the key or file is missing, and the
// flush form Write(nullptr, nullptr, nullptr, file).
// A bare file name resolves in the settings directory (GetWindowsDirectoryA);
// other names go through platform::paths::ToHost. Each write locks the file
// across processes and replaces it by temp file, fsync and rename, so a read
// always sees a whole file and concurrent writers of different keys lose none.
// How malformed files read is told in ini_document.h.
#pragma once

namespace platform {

int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* file);
// Returns the number of characters copied, not counting the terminator. A null
// section lists the section names, a null key the section's key names, each
// followed by a NUL and the list by one more.
unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned size, const char* file);
// Returns false when the file could not be written (callers ignore it). A null
// value removes the key, a null key the section.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);
// The fixed settings directory as a host path; returns its length, or the size
// needed (terminator included) when the buffer is too small.
unsigned GetWindowsDirectoryA(char* buffer, unsigned size);

}  // namespace platform
