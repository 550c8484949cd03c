// The installer's step: writes the keys the installer owns into the shared
// settings file, and nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zem::setup {

struct Options {
    std::string appDir;                  // host folder of the data files; empty: the user's data folder
    std::string programDir;              // host folder of the installed programs
    std::optional<std::string> country;  // written when given, or when none is stored
    int tunerStyle = 1;                  // 1 studio model, 0 basic model
    int soundType = 1;                   // non-zero: a stereo TV-sound decoder is fitted
    std::string decoder = "TDA9873";     // the audio decoder found; empty for none
    std::string localeCountry;           // the country of the user's locale; empty for none
    bool dataOnly = false;               // only the application directory and its keys
};

inline constexpr const char* kDefaultCountry = "West Europe(PALBG)";

// The frequency table's country for a locale name such as "de_AT.UTF-8" (its
// region decides); empty when the locale names no region the tables cover.
std::string CountryForLocale(std::string_view locale);
// The country of the first of LC_ALL, LC_MESSAGES and LANG that names a region.
std::string CountryFromEnvironment();

// Empty when every value the installer would store fits the settings file (one
// line, within the length its readers read); otherwise what does not.
std::string CheckStoredValues(const Options& options);

// Parses the command line over `options` (which holds the defaults). Returns an
// empty string on success, "help" for --help, else the error text.
std::string ParseArguments(const std::vector<std::string>& args, Options& options);
std::string Usage();

// The TV standard a country's name carries in its closing parenthesis, e.g. "PALBG"
// for "West Europe(PALBG)"; empty when the name carries none of the standard names.
std::string StandardOfCountry(std::string_view country);

// Writes [APPLICATION_INFO] PATH_NAME and PATH only.
bool WriteAppDirKeys(const Options& options);
// Writes the keys; returns false when the settings file could not be written.
bool WriteInstallerKeys(const Options& options);

}  // namespace zem::setup
