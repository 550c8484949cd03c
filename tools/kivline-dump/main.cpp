// kivline-dump: reads raw VBI fields stored back to back and prints what the slicer
// finds: sliced packets and VPS (mode 1), teletext pages (mode 2) or the programme
// guide, which it also writes as an EPG data file (mode 3).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/cli/help.h"
#include "slicer/core/epg_collector.h"
#include "slicer/core/page_decoder.h"
#include "slicer/core/vbi_slicer.h"
#include "tools/common/regular_file.h"

namespace {

// Printed after every argument error as well as for --help.
constexpr const char* kUsage =
    "usage: kivline-dump [--mode 1|2|3] [--field-size N] [--epg-out PATH] [--today YYYY-MM-DD] FILE\n"
    "  --mode 1       sliced packets and VPS per field (default)\n"
    "  --mode 2       completed teletext pages (magazine 8 shown as 8)\n"
    "  --mode 3       programme guide; --epg-out names the EPG data file to write\n"
    "  --field-size   bytes per field, default 23040\n"
    "  --today        the date that decides which stored programmes are past\n"
    "  --help         show this text\n";

// Deleter so the input stream is closed on every return from main once it has been wrapped.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Defaults are mode 1 and the slicer's short field layout length; today is used only when
// haveToday is set, otherwise main takes the local date.
struct Options {
    int mode = 1;
    std::size_t fieldSize = slicer::CVbiSlicer::kShortLayoutLength;
    std::string epgOut;
    std::string input;
    slicer::CivilDate today{};
    bool haveToday = false;
};

// errno is cleared first so that an out-of-range value (ERANGE from strtol) is caught; end != text
// refuses an empty string, and *end == '\0' refuses trailing text, so "3x" fails for --mode.
bool ParseNumber(const char* text, long min, long max, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= min && value <= max;
}

bool ParseDate(const char* text, slicer::CivilDate& date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The trailing %c makes sscanf return 4 when anything follows the day, so "2024-02-29x" is
    // refused as well as a date with missing parts.
    if (std::sscanf(text, "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    // ok() rejects days the month lacks: 2024-02-29 passes as a leap day, while 2023-02-29,
    // 2024-02-30 and 2024-04-31 fail. m and d are tested below 1 because the casts to unsigned
    // above would wrap a negative value.
    if (y < 2000 || y > 2255 || m < 1 || d < 1 || !ymd.ok()) return false;
    date = slicer::CivilDate{y, static_cast<unsigned>(m), static_cast<unsigned>(d)};
    return true;
}

// Options and the single input may come in any order. Each option that takes a value consumes the
// next argument with ++i. The first failure returns false, with error set through a comma
// expression.
bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (arg == "--mode") {
            if (!hasValue || !ParseNumber(argv[++i], 1, 3, number))
                return error = "--mode needs 1, 2 or 3", false;
            options.mode = static_cast<int>(number);
        } else if (arg == "--field-size") {
            if (!hasValue || !ParseNumber(argv[++i], 1, 1 << 24, number)) {
                return error = "--field-size needs a positive number of bytes", false;
            }
            options.fieldSize = static_cast<std::size_t>(number);
        } else if (arg == "--epg-out") {
            if (!hasValue) return error = "--epg-out needs a path", false;
            options.epgOut = argv[++i];
        } else if (arg == "--today") {
            if (!hasValue || !ParseDate(argv[++i], options.today))
                return error = "--today needs YYYY-MM-DD", false;
            options.haveToday = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return error = "unknown option " + arg, false;
        } else if (options.input.empty()) {
            options.input = arg;
        } else {
            return error = "only one input file may be given", false;
        }
    }
    if (options.input.empty()) return error = "no input file given", false;
    // Mode 3 has nowhere to save the guide without --epg-out, so this is caught before any file is
    // touched.
    if (options.mode == 3 && options.epgOut.empty()) return error = "--mode 3 needs --epg-out PATH", false;
    return true;
}

// localtime_r fills tm without shared static storage; tm_year counts from 1900 and tm_mon from 0,
// hence the adjustments.
slicer::CivilDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return slicer::CivilDate{local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                             static_cast<unsigned>(local.tm_mday)};
}

// Prints each slot of the sliced field as hex, one line per slot whose framing byte passes one of
// the three tests, then the VPS data when the slicer holds a valid set.
void PrintSlots(long field, const slicer::CVbiSlicer& slicer) {
    static constexpr char kHex[] = "0123456789abcdef";
    const slicer::SlicedLines& lines = slicer.Lines();
    for (std::size_t n = 0; n < slicer::kSlotCount; ++n) {
        const std::uint8_t* slot = lines.data() + n * slicer::kSlotSize;
        // Slots whose framing byte fails all three tests are skipped.
        const std::uint8_t framing = slot[2];
        if ((framing & 0x0F) != 0x4 && (framing >> 4) != 0xE && framing != 0x1B) continue;
        char hex[2 * slicer::kSlotSize + 1];
        for (std::size_t k = 0; k < slicer::kSlotSize; ++k) {
            hex[2 * k] = kHex[slot[k] >> 4];
            hex[2 * k + 1] = kHex[slot[k] & 0x0F];
        }
        hex[2 * slicer::kSlotSize] = '\0';
        std::printf("%ld %zu %s\n", field, n, hex);
    }
    const slicer::VpsState& vps = slicer.Vps();
    if (vps.valid) {
        std::printf(
            "%ld VPS pcs=%u country=0x%02x network=0x%02x day=%u month=%u hour=%u minute=%u pty=0x%02x\n",
            field, vps.pcs, vps.countryByte, vps.network, vps.day, vps.month, vps.hour, vps.minute, vps.pty);
    }
}

// Callback for DecodePages. The low byte of value is the page number and the bits above it are the
// magazine, with magazine 0 shown as 8: 0x0123 prints PAGE 123 and 0x0045 prints PAGE 845. The
// page is read as 40-byte rows and rows 1 to 24 are printed, so it must hold at least 1000 bytes.
void PrintPage(void*, const std::uint8_t* page, std::int32_t value) {
    const int number = value & 0xFF;
    if (number == 0xFF) return;  // no page was current yet
    const int magazine = (value >> 8) == 0 ? 8 : value >> 8;
    std::printf("PAGE %X%02X\n", magazine, number);
    for (int row = 1; row <= 24; ++row) {
        char text[41];
        for (int k = 0; k < 40; ++k) {
            const std::uint8_t c = page[40 * row + k];
            // Bytes outside printable ASCII become spaces, so control codes never reach the
            // terminal.
            text[k] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : ' ';
        }
        text[40] = '\0';
        std::printf("%s\n", text);
    }
}

// Titles are Latin-1; the terminal gets UTF-8.
std::string Utf8Title(const slicer::EpgRecord& record) {
    std::string out;
    // Stops at the first zero byte or at the end of the title array. Each byte of 0x80 or above
    // becomes two UTF-8 bytes, so 0xE9 gives 0xC3 0xA9.
    for (std::uint8_t c : record.title) {
        if (c == 0) break;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void PrintGuide(const slicer::CEpgTable& table) {
    for (std::size_t net = 0; net < slicer::CEpgTable::kNetworks; ++net) {
        for (std::size_t j = 0; j < slicer::CEpgTable::kRecords; ++j) {
            const slicer::EpgRecord r = table.Record(net, j);
            // Records with month 0 are skipped as empty.
            if (r.month == 0) continue;
            // The year is stored as an offset from 2000, so the printed year is 2000 plus that
            // value.
            std::printf("net=%zu block=%u %04u-%02u-%02u %02u:%02u-%02u:%02u %s\n", net, r.blockNumber,
                        2000u + r.year, r.month, r.day, r.startHour, r.startMinute, r.stopHour, r.stopMinute,
                        Utf8Title(r).c_str());
        }
    }
}

}  // namespace

// Help is answered first, then arguments are checked, then the kinds of the output and input
// paths, and only then is anything read. Exit code 2 is for bad arguments and 1 for file failures.
int main(int argc, char** argv) {
    if (zem::cli::PrintHelpIfAsked(argc, argv, kUsage)) return 0;
    Options options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error)) {
        std::fprintf(stderr, "kivline-dump: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Both are checked before anything is read, so a refused input leaves the guide as it was.
    if (!options.epgOut.empty()) error = zem::tools::RefuseNonRegularOutput(options.epgOut);
    // When the output path is refused, error is already set and the input is never opened.
    const int fd = error.empty() ? zem::tools::OpenRegularFile(options.input, error) : -1;
    // fdopen takes over the descriptor only when it succeeds; on failure the descriptor is closed
    // by hand below.
    std::FILE* in = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (in == nullptr) {
        if (fd >= 0) close(fd);
        std::fprintf(stderr, "kivline-dump: cannot read %s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<std::FILE, FileCloser> closeIn(in);
    // --today overrides the clock, so the same input gives the same guide on any day.
    const slicer::CivilDate today = options.haveToday ? options.today : LocalToday();

    auto slicer = std::make_unique<slicer::CVbiSlicer>();
    std::unique_ptr<slicer::CPageDecoder> pages;
    std::unique_ptr<slicer::CEpgCollector> guide;
    if (options.mode == 2) {
        pages = std::make_unique<slicer::CPageDecoder>();
        // The page store may fail to allocate, and this is checked before any field is read.
        if (!pages->IsReady()) {
            std::fprintf(stderr, "kivline-dump: out of memory for the page store\n");
            return 1;
        }
    }
    if (options.mode == 3) guide = std::make_unique<slicer::CEpgCollector>();

    std::vector<std::uint8_t> field(options.fieldSize);
    long index = 0;
    std::size_t got = 0;
    // Only whole fields are sliced; the last short read leaves its byte count in got.
    while ((got = std::fread(field.data(), 1, field.size(), in)) == field.size()) {
        slicer->SliceField(field.data(), field.size());
        if (options.mode == 1)
            PrintSlots(index, *slicer);
        else if (options.mode == 2)
            pages->DecodePages(slicer->Lines(), &PrintPage, nullptr);
        else
            guide->CollectEpg(slicer->Lines(), today, nullptr, nullptr);
        ++index;
    }
    // ferror tells a read failure apart from the normal end of file, which also ends the loop.
    if (std::ferror(in)) {
        std::fprintf(stderr, "kivline-dump: cannot read %s: %s\n", options.input.c_str(), std::strerror(errno));
        return 1;
    }
    // A partial field at the end is only reported, not treated as an error.
    if (got != 0)
        std::fprintf(stderr, "kivline-dump: ignoring %zu trailing bytes (less than one field)\n", got);
    if (options.mode == 3) {
        // PrepareSave runs before Save, and the guide is printed only after the file has been
        // written.
        guide->PrepareSave();
        if (!guide->Table().Save(options.epgOut)) {
            std::fprintf(stderr, "kivline-dump: cannot write %s\n", options.epgOut.c_str());
            return 1;
        }
        PrintGuide(guide->Table());
    }
    return 0;
}
