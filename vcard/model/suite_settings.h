// The two things the model reads from the suite's settings.
#pragma once

#include <string>

namespace zem::vcard {

// The settings directory (the suite's "Windows directory").
std::string SettingsDirectory();
// [TVInfo] CountryName of the settings file, default "Taiwan(NTSC)".
std::string SettingsCountryName();

}  // namespace zem::vcard
