/*
 * Turns vbi-gen's argument list into a VbiGenOptions, checking each value's range as it is read
 * and the rules linking options at the end. Options come in name and value pairs, apart from
 * --help. A repeated option overwrites the earlier value; this includes --fields and --seconds,
 * which both set the field count. The first problem ends parsing with nullopt and puts a message
 * in *error when error is non-null.
 */
#include "tools/vbi-gen/vbi_gen_options.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace zem::tools {

const char* const kVbiGenUsage =
    "usage: vbi-gen -o FILE [--station NAME | --name NAME --country HEX --network HEX]\n"
    "               [--layout 27|35] [--fields N | --seconds S] [--time \"YYYY-MM-DD HH:MM\"]\n"
    "               [--noise SIGMA] [--gain G] [--offset O] [--seed N] [--lines 1-15]\n"
    "Writes raw VBI fields (23040 bytes each for layout 27, 36000 for layout 35, 50 per second)\n"
    "carrying teletext, the Nextview guide on page 1DF and VPS for the station.\n"
    "  --help    show this text\n";

namespace {

// from_chars must use the whole string, so 2.5x fails. nan and inf parse but are rejected as not
// finite.
bool ParseNumber(const std::string& s, double* out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && p == end && std::isfinite(*out);
}

// Unsigned from_chars accepts no sign, so -3 fails. Base 16 is used for the country and network
// bytes, where d reads as 13.
bool ParseUnsigned(const std::string& s, uint64_t* out, int base = 10) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *out, base);
    return ec == std::errc() && p == end && !s.empty();
}

std::optional<vcard::VbiDateTime> ParseTime(const std::string& s) {
    vcard::VbiDateTime t;
    char tail = 0;
    // The trailing %c makes sscanf return 6 when anything follows the minutes, so only exactly 5
    // conversions pass, and a stray letter after HH:MM fails.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d%c", &t.m_year, &t.m_month, &t.m_day, &t.m_hour,
                    &t.m_minute, &tail) != 5)
        return std::nullopt;
    // Month and day are checked for being positive before the casts to unsigned, where a negative
    // value would wrap.
    if (t.m_month < 1 || t.m_day < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{t.m_year},
                                           std::chrono::month{static_cast<unsigned>(t.m_month)},
                                           std::chrono::day{static_cast<unsigned>(t.m_day)}};
    // year_month_day::ok checks the day against the month's length, leap years included, so
    // February 29 passes only in a leap year and month 13 fails.
    if (t.m_year < 1900 || t.m_year > 2999 || !date.ok() || t.m_hour > 23 || t.m_minute > 59 || t.m_hour < 0 ||
        t.m_minute < 0)
        return std::nullopt;
    return t;
}

}  // namespace

std::optional<VbiGenOptions> ParseVbiGenArgs(const std::vector<std::string>& args, std::string* error) {
    VbiGenOptions o;
    bool haveCountry = false, haveNetwork = false;
    const auto fail = [error](const std::string& why) -> std::optional<VbiGenOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --help returns at once, before the -o and pairing checks, but options before it have
        // already been validated.
        if (a == "-h" || a == "--help") {
            o.m_help = true;
            return o;
        }
        // Every other word needs a following value, so a trailing word fails here even when it is
        // not a known option.
        if (i + 1 >= args.size()) return fail("missing value after " + a);
        const std::string& v = args[++i];
        double d = 0;
        uint64_t u = 0;
        if (a == "-o" || a == "--output") {
            o.m_output = v;
        } else if (a == "--layout") {
            if (v == "27")
                o.m_signal.m_layout = vcard::EVbiLayout::Samples1440;
            else if (v == "35")
                o.m_signal.m_layout = vcard::EVbiLayout::Samples2000;
            else
                return fail("--layout must be 27 or 35");
        } else if (a == "--fields") {
            // The upper bound is one day at 50 fields a second: 50 × 86400 = 4320000.
            if (!ParseUnsigned(v, &u) || u == 0 || u > 50ull * 86400)
                return fail("--fields must be 1 to 4320000");
            o.m_fields = u;
        } else if (a == "--seconds") {
            if (!ParseNumber(v, &d) || d <= 0 || d > 86400)
                return fail("--seconds must be above 0 and at most 86400");
            // Seconds become fields at 50 a second, rounded to nearest and kept at least 1: 0.1
            // gives 5, and 0.001 gives 0 and is raised to 1.
            o.m_fields = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(d * 50)));
        } else if (a == "--station") {
            o.m_stationName = v;
        } else if (a == "--name") {
            o.m_name = v;
        } else if (a == "--country") {
            if (!ParseUnsigned(v, &u, 16) || u > 0xFF) return fail("--country must be a hex byte");
            o.m_country = static_cast<uint8_t>(u);
            haveCountry = true;
        } else if (a == "--network") {
            if (!ParseUnsigned(v, &u, 16) || u > 0xFF) return fail("--network must be a hex byte");
            o.m_network = static_cast<uint8_t>(u);
            haveNetwork = true;
        } else if (a == "--time") {
            o.m_time = ParseTime(v);
            if (!o.m_time) return fail("--time must be \"YYYY-MM-DD HH:MM\"");
        } else if (a == "--noise") {
            if (!ParseNumber(v, &d) || d < 0 || d > 255) return fail("--noise must be 0 to 255");
            o.m_signal.m_noise = d;
        } else if (a == "--gain") {
            if (!ParseNumber(v, &d) || d < 0 || d > 16) return fail("--gain must be 0 to 16");
            o.m_signal.m_gain = d;
        } else if (a == "--offset") {
            if (!ParseNumber(v, &d) || d < -255 || d > 255) return fail("--offset must be -255 to 255");
            o.m_signal.m_offset = d;
        } else if (a == "--seed") {
            if (!ParseUnsigned(v, &u)) return fail("--seed must be a non-negative integer");
            o.m_signal.m_seed = u;
        } else if (a == "--lines") {
            if (!ParseUnsigned(v, &u) || u < 1 || u > 15) return fail("--lines must be 1 to 15");
            o.m_signal.m_packetsPerField = static_cast<int>(u);
        } else {
            return fail("unknown option " + a);
        }
    }
    if (o.m_output.empty()) return fail("an output file (-o FILE) is required");
    // --country or --network without --name, or either one without the other, is refused.
    if (haveCountry || haveNetwork) {
        if (!o.m_name || !haveCountry || !haveNetwork)
            return fail("--name, --country and --network go together");
    }
    // --name needs both --country and --network, so the zero defaults of the two bytes are used
    // only when no explicit station is given.
    if (o.m_name && !(haveCountry && haveNetwork)) return fail("--name, --country and --network go together");
    // An explicit station and a model station name cannot both be given.
    if (o.m_name && !o.m_stationName.empty()) return fail("--station and --name exclude each other");
    return o;
}

}  // namespace zem::tools
