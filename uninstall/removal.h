// Deleting one named file of the suite: only a regular file (or a symbolic link
// itself, never what it points to) is removed; a folder or a device is left.
#pragma once

#include <string>

namespace zem::uninstall {

enum class Removal { Absent, Deleted, NotRegular, Failed };

// Removes the file at hostPath; on NotRegular and Failed, error says why.
Removal RemoveNamedFile(const std::string& hostPath, std::string& error);

// A registry string value (REG_SZ or REG_EXPAND_SZ) under HKEY_LOCAL_MACHINE, cut to
// maxChars characters as the profile calls cut theirs; empty when absent.
std::string ReadMachineString(const char* keyPath, const char* valueName, unsigned maxChars);

}  // namespace zem::uninstall
