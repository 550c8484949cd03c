// What the installer records for the uninstaller: the application directory, and
// two uninstall entries whose commands are scripts written into the application
// directory. Both scripts remove only files named in the list of installed files
// ("share/zemtuvo/installed-files" under the prefix, written by the installation).
#pragma once

#include <string>

namespace zem::setup {

inline constexpr const char* kCardUninstallScript = "uninstall-card";
inline constexpr const char* kSuiteUninstallScript = "uninstall-suite";

// The card's script: the virtual card's driver library and tools. The suite's
// script: every installed file, then the folders left empty; it asks once unless
// given "-y". Returns an empty string, else what could not be written.
std::string WriteUninstallRecords(const std::string& appDir, const std::string& prefix);

}  // namespace zem::setup
