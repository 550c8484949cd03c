/*
 * Gets the settings directory from the platform paths, and the [TVInfo] CountryName from the
 * suite's ini file (up to 255 characters, default Taiwan(NTSC)).
 */
#include "vcard/model/suite_settings.h"

#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

namespace zem::vcard {

std::string SettingsDirectory() {
    return platform::paths::SettingsDir();
}

std::string SettingsCountryName() {
    char buffer[256] = {};
    platform::GetPrivateProfileStringA("TVInfo", "CountryName", "Taiwan(NTSC)", buffer, sizeof buffer,
                                       "Zemtuvo.ini");
    return buffer;
}

}  // namespace zem::vcard
