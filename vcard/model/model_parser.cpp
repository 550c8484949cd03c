/*
 * Reads the text form of the broadcast model one line at a time: each line that is not blank and
 * does not start with '#' is split on '|' into trimmed fields, and the first field names its kind.
 * Order matters, because tv and fm lines attach to the latest country and prog lines to the latest
 * tv line of that country. Parsing stops at the first bad line, whose 1-based number counts blank
 * and comment lines too, and the countries read up to then stay in the output vector. A country
 * line with only a name takes its tuner profile from the built-in country of the same name.
 */
#include "vcard/model/model_parser.h"

#include <charconv>
#include <cmath>

#include "vcard/model/builtin_model.h"

namespace zem::vcard {
namespace {

// These are maximum lengths in bytes. The country name limit of 25 is written inline in ParseLine.
constexpr size_t kMaxTvName = 20;
constexpr size_t kMaxFmName = 24;
constexpr size_t kMaxChannel = 30;
constexpr size_t kMaxTitle = 60;

// Only spaces, tabs and carriage returns are stripped, so files with CRLF line ends read the same
// as LF files.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The result always has at least one field. Empty fields are kept, so a trailing '|' adds an empty
// last field and that line then fails its field-count check.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t bar = line.find('|');
        fields.push_back(Trim(line.substr(0, bar)));
        if (bar == std::string_view::npos) return fields;
        line.remove_prefix(bar + 1);
    }
}

bool ToKHz(std::string_view s, double lowMHz, double highMHz, uint32_t& kHz) {
    double mhz = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), mhz);
    // The whole field must be consumed, so "98.05x" is rejected. The comparison is negated so that
    // a parsed "nan" also fails the range test.
    if (ec != std::errc() || end != s.data() + s.size() || !(mhz >= lowMHz && mhz <= highMHz)) return false;
    // For example, 98.05 MHz becomes lround(98050.0) = 98050 kHz.
    kHz = static_cast<uint32_t>(std::lround(mhz * 1000.0));
    return true;
}

// On failure the value may already have been written. That only touches the country being built,
// which is then discarded.
bool ToDouble(std::string_view s, double low, double high, double& value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && value >= low && value <= high;
}

bool ToHex(std::string_view s, unsigned max, unsigned& value) {
    // The "0x" prefix is removed only when a digit follows it. A bare "0x" stops parsing at the
    // 'x' and fails the check that the whole field was used.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
    // Values out of range of unsigned fail in from_chars, and values above max fail here. For
    // example, VPS country "1F" is above 0xF.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && value <= max;
}

bool ToMinute(std::string_view s, uint16_t& minute) {
    // Only the strict "HH:MM" form is accepted, so "9:30" and "24:00" both fail. The largest value
    // is 23:59 = 1439.
    if (s.size() != 5 || s[2] != ':') return false;
    for (size_t i : {0u, 1u, 3u, 4u})
        if (s[i] < '0' || s[i] > '9') return false;
    const int h = (s[0] - '0') * 10 + (s[1] - '0');
    const int m = (s[3] - '0') * 10 + (s[4] - '0');
    if (h > 23 || m > 59) return false;
    minute = static_cast<uint16_t>(h * 60 + m);
    return true;
}

bool ToSound(std::string_view s, ESoundMode& mode) {
    if (s == "mono")
        mode = ESoundMode::Mono;
    else if (s == "stereo")
        mode = ESoundMode::Stereo;
    else if (s == "bilingual")
        mode = ESoundMode::Bilingual;
    else
        return false;
    return true;
}

bool ValidText(std::string_view s, size_t max) {
    // The limit counts bytes, so a name with multi-byte characters reaches it sooner.
    return !s.empty() && s.size() <= max;
}

// One line; returns an empty string or what is wrong with it.
std::string ParseLine(const std::vector<std::string_view>& f, std::vector<CCountry>& countries) {
    // f is never empty, because Split always returns at least one field.
    const std::string_view kind = f[0];
    if (kind == "country") {
        // Two fields give a name only; nine give a name plus the full tuner profile.
        if (f.size() != 2 && f.size() != 9) return "country takes 1 or 8 fields";
        if (!ValidText(f[1], 25)) return "country name must have 1 to 25 characters";
        CCountry country;
        country.m_name = std::string(f[1]);
        if (f.size() == 2) {
            // The built-in model is built once, on first use. A name with no built-in match keeps
            // a default-constructed CTunerProfile.
            static const std::vector<CCountry> builtIn = BuiltInCountries();
            for (const CCountry& c : builtIn)
                if (c.m_name == country.m_name) country.m_tuner = c.m_tuner;
        } else {
            CTunerProfile& t = country.m_tuner;
            unsigned low = 0, mid = 0, high = 0;
            if (!ToDouble(f[2], 1, 100, t.m_ifLowMHz) || !ToDouble(f[3], 1, 100, t.m_ifHighMHz) ||
                !ToDouble(f[4], 40, 1000, t.m_midEdgeMHz) || !ToDouble(f[5], 40, 1000, t.m_highEdgeMHz) ||
                !ToHex(f[6], 0xFFFF, low) || !ToHex(f[7], 0xFFFF, mid) || !ToHex(f[8], 0xFFFF, high))
                return "bad tuner values (IF low, IF high, middle edge, high edge, three hex band words)";
            // Equal edges are accepted; then no carrier falls in the middle band.
            if (t.m_midEdgeMHz > t.m_highEdgeMHz) return "middle-band edge above the high-band edge";
            // BandOfWord tests the low, middle and high words in that order, so a repeated word
            // would leave one band unreachable.
            if (low == mid || mid == high || low == high) return "band words must differ";
            t.m_bandLow = static_cast<uint16_t>(low);
            t.m_bandMid = static_cast<uint16_t>(mid);
            t.m_bandHigh = static_cast<uint16_t>(high);
        }
        countries.push_back(std::move(country));
        return {};
    }
    if (countries.empty()) {
        // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict for "'" + std::string.
        std::string message = "'";
        message.append(kind);
        message += "' before the first country line";
        return message;
    }
    // The reference stays valid, because countries only grows in the country branch, which has
    // already returned.
    CCountry& country = countries.back();
    if (kind == "tv") {
        if (f.size() != 7) return "tv takes 6 fields: channel|MHz|name|VPS country|VPS network|sound";
        CTVStation s;
        unsigned vpsCountry = 0, vpsNetwork = 0;
        // All fields are checked before anything is stored, so a bad tv line adds no station.
        if (!ValidText(f[1], kMaxChannel)) return "channel label must have 1 to 30 characters";
        if (!ToKHz(f[2], 40, 1000, s.m_pictureKHz)) return "picture carrier must be 40 to 1000 MHz";
        if (!ValidText(f[3], kMaxTvName)) return "station name must have 1 to 20 characters";
        if (!ToHex(f[4], 0xF, vpsCountry)) return "VPS country must be a hex digit";
        if (!ToHex(f[5], 0xFF, vpsNetwork)) return "VPS network must be a hex byte";
        if (!ToSound(f[6], s.m_sound)) return "sound must be mono, stereo or bilingual";
        s.m_channel = std::string(f[1]);
        s.m_name = std::string(f[3]);
        s.m_vpsCountry = static_cast<uint8_t>(vpsCountry);
        s.m_vpsNetwork = static_cast<uint8_t>(vpsNetwork);
        country.m_tv.push_back(std::move(s));
        return {};
    }
    if (kind == "prog") {
        // Programmes attach to the latest tv line, so the tv line must come first.
        if (country.m_tv.empty()) return "prog before the first tv line of the country";
        if (f.size() != 4) return "prog takes 3 fields: HH:MM|HH:MM|title";
        CProgramme p;
        if (!ToMinute(f[1], p.m_startMinute) || !ToMinute(f[2], p.m_stopMinute)) return "times must be HH:MM";
        // A stop earlier than the start is allowed and means the programme runs past midnight,
        // e.g. 22:00|01:00. Overlaps between programmes are not checked.
        if (p.m_startMinute == p.m_stopMinute) return "a programme needs a length";
        if (!ValidText(f[3], kMaxTitle)) return "title must have 1 to 60 characters";
        p.m_title = std::string(f[3]);
        country.m_tv.back().m_schedule.push_back(std::move(p));
        return {};
    }
    if (kind == "fm") {
        if (f.size() != 4) return "fm takes 3 fields: MHz|name|mono or stereo";
        CFMStation s;
        // The upper bound is 108.1, so 108.1 MHz itself is accepted.
        if (!ToKHz(f[1], 76, 108.1, s.m_kHz)) return "FM frequency must be 76 to 108 MHz";
        if (!ValidText(f[2], kMaxFmName)) return "FM name must have 1 to 24 characters";
        if (f[3] != "mono" && f[3] != "stereo") return "FM sound must be mono or stereo";
        s.m_name = std::string(f[2]);
        s.m_stereo = f[3] == "stereo";
        country.m_fm.push_back(std::move(s));
        return {};
    }
    return "unknown line kind '" + std::string(kind) + "'";
}

}  // namespace

bool ParseModelText(std::string_view text, std::vector<CCountry>& countries, std::string* error) {
    // Any earlier content of the vector is dropped, even if parsing later fails.
    countries.clear();
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t nl = text.find('\n');
        const std::string_view line = Trim(text.substr(0, nl));
        // A last line without a newline is still read.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // The line number was already counted, so reported numbers match the file's own lines,
        // including blank and comment lines.
        if (line.empty() || line.front() == '#') continue;
        const std::string problem = ParseLine(Split(line), countries);
        if (!problem.empty()) {
            if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
    }
    // Text holding only comments or blank lines is rejected.
    if (countries.empty()) {
        if (error != nullptr) *error = "no country line";
        return false;
    }
    return true;
}

}  // namespace zem::vcard
