// What the installer records and the uninstaller undoes: the registry keys both
// sides name. The product's uninstall key is a value of the build (ZEM_PRODUCT_UNINSTALL_KEY).
#pragma once

namespace zem::uninstall {

#ifndef ZEM_PRODUCT_UNINSTALL_KEY
#define ZEM_PRODUCT_UNINSTALL_KEY "ZemtuvoVirtualCard"
#endif

// Under HKEY_LOCAL_MACHINE; each entry's value "UninstallString" holds its command.
inline constexpr const char* kUninstallRoot = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kProductUninstallKey = ZEM_PRODUCT_UNINSTALL_KEY;
inline constexpr const char* kSuiteUninstallKey = "Orvana";
inline constexpr const char* kUninstallValue = "UninstallString";

// Under HKEY_LOCAL_MACHINE: the application directory the installer chose.
inline constexpr const char* kMakerKey = "SOFTWARE\\Veltronix TECHNOLOGIES, Inc.";
inline constexpr const char* kApplicationPathValue = "Application Path";

// Under HKEY_LOCAL_MACHINE: the audio-CD play command (default value, expandable string).
inline constexpr const char* kAudioCdCommandKey = "SOFTWARE\\Classes\\AudioCD\\shell\\play\\command";

}  // namespace zem::uninstall
