#include "tools/zemtuvo-setup/setup.h"

#include <array>
#include <string_view>

#include "common/settings/settings.h"
#include "platform/profile/ini_document.h"

namespace zem::setup {
namespace {

constexpr std::array<std::string_view, 4> kDecoders = {"MSP3410D", "MSP3415D", "TDA9840", "TDA9873"};
constexpr std::array<std::string_view, 9> kStandards = {"NTSC",  "NTSCJ", "PALM",    "PALBG", "PALI",
                                                        "PALDK", "PALN",  "SECAMDK", "SECAM"};

// The country the keys are written for: the one given, else the stored one, else the default.
std::string EffectiveCountry(const Options& o) {
    if (o.country) return *o.country;
    std::string stored = ReadString("TVInfo", "CountryName", "");
    return stored.empty() ? kDefaultCountry : stored;
}

}  // namespace

std::string Usage() {
    return "Usage: zemtuvo-setup [options]\n"
           "Writes the installed suite's keys into Zemtuvo.ini in the settings directory.\n"
           "  --country NAME   TV country of the frequency table (default \"Taiwan(NTSC)\";\n"
           "                   without it a country already chosen is kept); the TV standard\n"
           "                   in its closing parenthesis, e.g. PALBG, is written with it\n"
           "  --model studio|basic   model variant (default studio)\n"
           "  --decoder MSP3410D|MSP3415D|TDA9840|TDA9873|none\n"
           "                   TV-sound decoder of the card (default TDA9873)\n"
           "  --appdir DIR     application directory (default <program dir>/../share/zemtuvo)\n"
           "  --help           show this text\n";
}

std::string ParseArguments(const std::vector<std::string>& args, Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return "help";
        const bool takesValue = a == "--country" || a == "--model" || a == "--appdir" || a == "--decoder";
        if (!takesValue) return "unknown option: " + a;
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string& v = args[++i];
        if (a == "--country") {
            if (v.empty()) return "--country needs a name";
            options.country = v;
        } else if (a == "--appdir") {
            if (v.empty()) return "--appdir needs a folder";
            options.appDir = v;
        } else if (a == "--model") {
            if (v == "studio")
                options.tunerStyle = 1;
            else if (v == "basic")
                options.tunerStyle = 0;
            else
                return "--model must be studio or basic";
        } else {
            options.decoder.clear();
            for (std::string_view d : kDecoders)
                if (platform::EqualsNoCase(d, v)) options.decoder = d;
            if (options.decoder.empty() && v != "none") return "unknown decoder: " + v;
            options.soundType = options.decoder.empty() ? 0 : 1;
        }
    }
    return {};
}

std::string StandardOfCountry(std::string_view country) {
    const size_t open = country.rfind('(');
    if (open == std::string_view::npos || country.empty() || country.back() != ')') return {};
    const std::string_view inside = country.substr(open + 1, country.size() - open - 2);
    for (std::string_view s : kStandards)
        if (inside == s) return std::string(s);
    return {};
}

bool WriteInstallerKeys(const Options& o) {
    const std::string& bin = o.programDir;
    bool ok = WriteString("APPLICATION_INFO", "PATH_NAME", o.appDir);
    ok &= WriteString("APPLICATION_INFO", "PATH", o.appDir);
    ok &= WriteInt("PRODUCTINFO", "TunerStyle", o.tunerStyle);
    ok &= WriteInt("PRODUCTINFO", "Remote", 1);
    ok &= WriteInt("PRODUCTINFO", "SoundType", o.soundType);
    ok &= WriteString("TVTuner", "TV_Tuner", bin + "/Zemtuvo");
    ok &= WriteString("TVTuner", "CDPlayer", bin + "/Discara");
    ok &= WriteString("TVTuner", "Scheduler", bin + "/Agendo");
    ok &= WriteString("TVTuner", "UNINST", bin + "/Purgel");
    // The audio-CD play command to restore at uninstall: nothing was replaced here.
    ok &= WriteString("TVTuner", "AudioCD", "");
    for (std::string_view d : kDecoders)
        ok &= WriteInt("HW_INFO", (std::string(d) + "Found").c_str(), d == o.decoder ? 1 : 0);
    // A country or standard the user chose already survives a re-run without --country.
    const std::string country = EffectiveCountry(o);
    if (o.country || ReadString("TVInfo", "CountryName", "").empty())
        ok &= WriteString("TVInfo", "CountryName", country);
    const std::string standard = StandardOfCountry(country);
    if (!standard.empty() && (o.country || ReadString("TVInfo", "TVSystem", "").empty()))
        ok &= WriteString("TVInfo", "TVSystem", standard);
    ok &= WriteInt("EPG", "ETS", 2);
    return ok;
}

}  // namespace zem::setup
