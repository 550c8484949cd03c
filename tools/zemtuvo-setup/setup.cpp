/*
 * Parses the setup tool's command line into Options, decides the TV country and its standard,
 * checks values before they are stored, and writes the installer's keys through WriteString and
 * WriteInt. ParseArguments checks each value with CheckValue and the decoder table;
 * CheckStoredValues lets a caller reject too-long or multi-line values before anything is written.
 * The country comes from --country, else the stored key, else the locale's region
 * (CountryForLocale, CountryFromEnvironment), else kDefaultCountry. WriteInstallerKeys writes the
 * application-directory keys first, then the product, program and decoder keys, and rewrites the
 * country and standard only when given or not yet stored, so a re-run keeps the user's choices.
 */
#include "tools/zemtuvo-setup/setup.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "common/settings/settings.h"
#include "platform/profile/ini_document.h"

namespace zem::setup {
namespace {

// Names accepted by --decoder, matched without regard to case; each one also gets an HW_INFO
// "<name>Found" flag, and only the chosen one is set to 1.
constexpr std::array<std::string_view, 4> kDecoders = {"MSP3410D", "MSP3415D", "TDA9840", "TDA9873"};
// Standards recognised inside a country name's closing parenthesis; the comparison is exact, so
// "palbg" matches none of them.
constexpr std::array<std::string_view, 9> kStandards = {"NTSC",  "NTSCJ", "PALM",    "PALBG", "PALI",
                                                        "PALDK", "PALN",  "SECAMDK", "SECAM"};

// The country the keys are written for: the one given, else the stored one, else
// the locale's, else the default.
std::string EffectiveCountry(const Options& o) {
    // An explicit --country wins even over a different stored country.
    if (o.country) return *o.country;
    std::string stored = ReadString("TVInfo", "CountryName", "");
    // An empty stored value counts as none, so the locale decides next.
    if (!stored.empty()) return stored;
    return o.localeCountry.empty() ? kDefaultCountry : o.localeCountry;
}

// One row of the locale lookup: a blank-separated list of two-letter region codes and the country
// block chosen for them.
struct RegionCountry {
    std::string_view regions;  // ISO 3166 codes separated by blanks
    std::string_view country;  // a country block of the shipped frequency table
};

// Rows are searched in order and the first match wins. Every code is two letters followed by a
// blank, so codes start at offsets 0, 3, 6 and so on, which is what CountryForLocale's offset test
// relies on.
constexpr std::array<RegionCountry, 11> kRegionCountries = {{
    {"DE AT CH LI NL BE LU IT SM VA ES AD PT DK SE NO FI IS GR CY MT SI HR BA RS ME MK AL TR IL",
     "West Europe(PALBG)"},
    {"GB IE", "UK/Ireland(PALI)"},
    {"US CA MX PR", "USA(NTSC)"},
    {"JP", "Japan(NTSCJ)"},
    {"TW", "Taiwan(NTSC)"},
    {"CN", "China(PALDK)"},
    // The OIRT countries: channels of the eastern plan, SECAM and PAL D/K.
    {"RU BY UA MD KZ UZ KG TJ TM AM AZ GE EE LV LT PL CZ SK HU RO BG", "Russia(SECAMDK)"},
    {"FR MC", "France(SECAM)"},
    {"AU", "Australia(PALBG)"},
    {"BR", "Brazil(PALM)"},
    {"AR UY PY", "Argentina(PALN)"},
}};

// The settings readers' buffers: paths 260 characters, the country 255, with the terminator.
constexpr size_t kMaxPath = 259;
constexpr size_t kMaxCountry = 254;

// Empty when the value fits: no CR or LF, and at most maxLength characters. Line breaks are
// checked first. For example, 255 'A's against kMaxCountry gives "--country is longer than 254
// characters".
std::string CheckValue(const char* what, const std::string& value, size_t maxLength) {
    if (value.find_first_of("\r\n") != std::string::npos) return std::string(what) + " may not hold a line break";
    if (value.size() > maxLength)
        return std::string(what) + " is longer than " + std::to_string(maxLength) + " characters";
    return {};
}

}  // namespace

std::string Usage() {
    return "Usage: zemtuvo-setup [options]\n"
           "Writes the installed suite's keys into Zemtuvo.ini in the settings directory.\n"
           "  --country NAME   TV country of the frequency table, e.g. \"UK/Ireland(PALI)\"\n"
           "                   (freqtbl lists them); without it a country already chosen is\n"
           "                   kept, else the locale's region decides (LC_ALL, LC_MESSAGES,\n"
           "                   LANG), else \"West Europe(PALBG)\"; the TV standard in its\n"
           "                   closing parenthesis, e.g. PALBG, is written with it\n"
           "  --model studio|basic   model variant (default studio)\n"
           "  --decoder MSP3410D|MSP3415D|TDA9840|TDA9873|none\n"
           "                   TV-sound decoder of the card (default TDA9873)\n"
           "  --appdir DIR     application directory: the channel table, groups, guide and\n"
           "                   schedule (default the user's data folder, $ZEMTUVO_DATA_DIR,\n"
           "                   else $XDG_DATA_HOME/zemtuvo); missing files are copied from\n"
           "                   the installed defaults, existing ones are kept\n"
           "  --data-only      only prepare the application directory and write its keys\n"
           "  --help           show this text\n";
}

// Walks the arguments left to right, so a later option overrides an earlier one. --help returns
// the "help" marker at once, even if earlier options were already applied to `options`.
std::string ParseArguments(const std::vector<std::string>& args, Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return "help";
        if (a == "--data-only") {
            options.dataOnly = true;
            continue;
        }
        // Anything that is neither a flag nor a value option is rejected, including a bare
        // positional word.
        const bool takesValue = a == "--country" || a == "--model" || a == "--appdir" || a == "--decoder";
        if (!takesValue) return "unknown option: " + a;
        // A value option in last place, such as a lone "--country", yields "--country needs a
        // value".
        if (i + 1 >= args.size()) return a + " needs a value";
        // Advancing i consumes the value, so it is never parsed as an option itself. "--country
        // --help" therefore stores "--help" as the country.
        const std::string& v = args[++i];
        if (a == "--country") {
            if (v.empty()) return "--country needs a name";
            if (std::string bad = CheckValue("--country", v, kMaxCountry); !bad.empty()) return bad;
            options.country = v;
        } else if (a == "--appdir") {
            if (v.empty()) return "--appdir needs a folder";
            if (std::string bad = CheckValue("--appdir", v, kMaxPath); !bad.empty()) return bad;
            options.appDir = v;
        } else if (a == "--model") {
            if (v == "studio")
                options.tunerStyle = 1;
            else if (v == "basic")
                options.tunerStyle = 0;
            else
                return "--model must be studio or basic";
        } else {
            // Clearing first means an unknown name leaves decoder empty. A match stores the
            // table's spelling, so "msp3410d" becomes "MSP3410D".
            options.decoder.clear();
            for (std::string_view d : kDecoders)
                if (platform::EqualsNoCase(d, v)) options.decoder = d;
            // Only the exact lowercase "none" selects no decoder; it leaves decoder empty, and
            // soundType becomes 0.
            if (options.decoder.empty() && v != "none") return "unknown decoder: " + v;
            options.soundType = options.decoder.empty() ? 0 : 1;
        }
    }
    return {};
}

// Takes the text between the last '(' and a ')' that must be the final character. For "West
// Europe(PALBG)", open is 11 and the size is 18, so inside is substr(12, 5), which is "PALBG".
// "(PALBG) Land" fails because it does not end in ')'.
std::string StandardOfCountry(std::string_view country) {
    const size_t open = country.rfind('(');
    if (open == std::string_view::npos || country.empty() || country.back() != ')') return {};
    const std::string_view inside = country.substr(open + 1, country.size() - open - 2);
    for (std::string_view s : kStandards)
        if (inside == s) return std::string(s);
    return {};
}

// The region is the text after the first '_' up to the first '.' or '@'. For example,
// "es_ES.UTF-8@euro" gives "ES". It must be exactly two characters, so "en_USA" and "C.UTF-8" give
// empty.
std::string CountryForLocale(std::string_view locale) {
    // language[_REGION][.codeset][@modifier]
    const size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view region = locale.substr(underscore + 1);
    region = region.substr(0, region.find_first_of(".@"));
    if (region.size() != 2) return {};
    // Each hit is accepted only at an offset divisible by 3, the start of a code. A hit spanning a
    // blank, such as " A" at offset 2 in "DE AT", is skipped and the search continues. Matching is
    // case-sensitive, so "de_at" finds nothing.
    for (const RegionCountry& rc : kRegionCountries)
        for (size_t at = rc.regions.find(region); at != std::string_view::npos; at = rc.regions.find(region, at + 1))
            if (at % 3 == 0) return std::string(rc.country);
    return {};
}

std::string CountryFromEnvironment() {
    // Unset or empty variables are skipped. A set one without a usable region, such as LC_ALL=C,
    // gives way to the next.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        if (std::string country = CountryForLocale(value); !country.empty()) return country;
    }
    return {};
}

// Checks appDir, then the longest stored program path, programDir + "/Zemtuvo", then the country
// if one was given. An empty appDir passes.
std::string CheckStoredValues(const Options& o) {
    if (std::string bad = CheckValue("the application directory", o.appDir, kMaxPath); !bad.empty()) return bad;
    // The longest program path the installer stores.
    if (std::string bad = CheckValue("the program folder", o.programDir + "/Zemtuvo", kMaxPath); !bad.empty())
        return bad;
    return o.country ? CheckValue("--country", *o.country, kMaxCountry) : std::string();
}

// Both keys get the same folder. &= does not short-circuit, so the second write is still tried
// after a failed first, and the result is false if either write failed.
bool WriteAppDirKeys(const Options& o) {
    bool ok = WriteString("APPLICATION_INFO", "PATH_NAME", o.appDir);
    ok &= WriteString("APPLICATION_INFO", "PATH", o.appDir);
    return ok;
}

bool WriteInstallerKeys(const Options& o) {
    const std::string& bin = o.programDir;
    bool ok = WriteAppDirKeys(o);
    ok &= WriteInt("PRODUCTINFO", "TunerStyle", o.tunerStyle);
    // Remote is always written as 1; there is no option for it.
    ok &= WriteInt("PRODUCTINFO", "Remote", 1);
    ok &= WriteInt("PRODUCTINFO", "SoundType", o.soundType);
    ok &= WriteString("TVTuner", "TV_Tuner", bin + "/Zemtuvo");
    ok &= WriteString("TVTuner", "CDPlayer", bin + "/Discara");
    ok &= WriteString("TVTuner", "Scheduler", bin + "/Agendo");
    ok &= WriteString("TVTuner", "UNINST", bin + "/Purgel");
    // The audio-CD play command to restore at uninstall: nothing was replaced here.
    ok &= WriteString("TVTuner", "AudioCD", "");
    // Every decoder flag is written, so a flag left at 1 by an earlier run or by the user is reset
    // to 0 unless that decoder is chosen.
    for (std::string_view d : kDecoders)
        ok &= WriteInt("HW_INFO", (std::string(d) + "Found").c_str(), d == o.decoder ? 1 : 0);
    // A country or standard the user chose already survives a re-run without --country.
    const std::string country = EffectiveCountry(o);
    // Without --country, EffectiveCountry already returned the stored name, so skipping the write
    // keeps it byte for byte.
    if (o.country || ReadString("TVInfo", "CountryName", "").empty())
        ok &= WriteString("TVInfo", "CountryName", country);
    // The standard follows the effective country. Stored China(PALDK) with TVSystem=SECAMDK and no
    // --country keeps SECAMDK. A name without a known standard leaves TVSystem untouched.
    const std::string standard = StandardOfCountry(country);
    if (!standard.empty() && (o.country || ReadString("TVInfo", "TVSystem", "").empty()))
        ok &= WriteString("TVInfo", "TVSystem", standard);
    // ETS is always written as 2.
    ok &= WriteInt("EPG", "ETS", 2);
    return ok;
}

}  // namespace zem::setup
