// The real programs: vbi-gen writes a capture of a broadcast-model station and
// kivline-dump reads it back in each of its modes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "common/testing/temp_dir.h"

namespace {

// A status of -1 means popen failed or the program did not exit normally, for example when a
// signal killed it.
struct RunResult {
    int status = -1;
    std::string output;
};

// ZEM_BIN_DIR wins; otherwise the programs are looked up in "bin" beside the directory holding
// this test binary, so /x/tests/runner gives /x/bin.
std::string BinDir() {
    if (const char* dir = std::getenv("ZEM_BIN_DIR")) return dir;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

// Only the program path is single-quoted; arguments go to the shell as given, so callers quote
// file paths themselves. Stderr is merged into the output so a failing run's messages reach the
// assertion text, and the pipe is read to end of file before pclose collects the exit status.
RunResult RunProgram(const std::string& program, const std::string& arguments) {
    const std::string command = "'" + BinDir() + "/" + program + "' " + arguments + " 2>&1";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Counts non-overlapping occurrences rather than lines; callers add a leading space or trailing
// newline so each match stands for one output line. "aa" in "aaaa" counts 2.
size_t CountLinesWith(const std::string& text, const std::string& part) {
    size_t count = 0, at = 0;
    while ((at = text.find(part, at)) != std::string::npos) {
        ++count;
        at += part.size();
    }
    return count;
}

// The model's news schedule, repeated on the two days the capture's guide covers.
const char* const kNewsDay[][3] = {
    {"06:00", "09:00", "Morning News"}, {"09:00", "12:00", "Cooking Today"},
    {"12:00", "13:00", "Midday News"},  {"13:00", "17:00", "Afternoon Movie"},
    {"17:00", "18:00", "Cartoon Hour"}, {"18:00", "19:00", "Evening News"},
    {"19:00", "20:00", "Quiz Night"},   {"20:00", "22:00", "Prime Drama"},
    {"22:00", "23:00", "Late News"},    {"23:00", "06:00", "Night Music"},
};

// The layout argument passed to vbi-gen and the bytes per field kivline-dump is told to expect:
// 23040 for "27", 36000 for "35".
struct LayoutCase {
    const char* layout;
    size_t fieldSize;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "layout " << c.layout;
}

std::string LayoutName(const ::testing::TestParamInfo<LayoutCase>& param) {
    return std::string("Layout") + param.param.layout;
}

class ToolsRoundTrip : public ::testing::TestWithParam<LayoutCase> {
protected:
    // m_country sets ZEMTUVO_VCARD_COUNTRY to the West Europe PAL B/G region while the fixture
    // lives.
    ToolsRoundTrip() : m_country("ZEMTUVO_VCARD_COUNTRY", "West Europe(PALBG)") {}

    // Four seconds is checked to give 200 fields, so the file must be 200 × fieldSize bytes,
    // 4,608,000 for layout 27.
    std::string Capture() {
        const std::string path = (m_dirs.root() / "capture.vbi").string();
        const RunResult gen =
            RunProgram("vbi-gen", "-o '" + path + "' --station 'Zweite Welle' --time '2024-01-15 20:14'" +
                                      " --seconds 4 --layout " + GetParam().layout);
        EXPECT_EQ(gen.status, 0) << gen.output;
        EXPECT_EQ(std::filesystem::file_size(path), 200 * GetParam().fieldSize);
        return path;
    }
    std::string Dump(const std::string& arguments) {
        const RunResult dump = RunProgram(
            "kivline-dump", "--field-size " + std::to_string(GetParam().fieldSize) + " " + arguments);
        EXPECT_EQ(dump.status, 0) << dump.output;
        return dump.output;
    }

    zem::testing::PrivateSuiteDirs m_dirs;
    zem::testing::ScopedEnv m_country;
};

TEST_P(ToolsRoundTrip, SlicedPacketsAndVps) {
    const std::string out = Dump("--mode 1 '" + Capture() + "'");
    // Eight packets a field, each starting with run-in and framing code.
    EXPECT_EQ(CountLinesWith(out, " aaaae4"), 200u * 8);
    // Bilingual sound, country D, network C2, the evening drama's label; every field.
    EXPECT_EQ(CountLinesWith(
                  out, " VPS pcs=3 country=0x0d network=0xc2 day=15 month=1 hour=20 minute=0 pty=0x00\n"),
              200u);
    // Lines start with the field number, so this confirms VPS was already read in field 0.
    EXPECT_NE(out.find("\n0 VPS "), std::string::npos);
}

TEST_P(ToolsRoundTrip, TeletextPages) {
    const std::string out = Dump("--mode 2 '" + Capture() + "'");
    // Page 100 starts with a blank 40-column row, then the station name.
    EXPECT_NE(out.find("PAGE 100\n                                        \n Zweite Welle   "),
              std::string::npos)
        << out.substr(0, 2000);
    EXPECT_NE(out.find("PAGE 101\n Today's programmes 15.01.2024  1/1"), std::string::npos);
    for (const auto& p : kNewsDay)
        EXPECT_NE(out.find(std::string(" ") + p[0] + "  " + p[2]), std::string::npos) << p[2];
    EXPECT_NE(out.find(" VPS network   C2"), std::string::npos);
    EXPECT_NE(out.find(" Network code  0DC2"), std::string::npos);
    EXPECT_NE(out.find("PAGE 1DF"), std::string::npos);
}

TEST_P(ToolsRoundTrip, GuideAndEpgFile) {
    const std::string epg = (m_dirs.root() / "EPGData.EPG").string();
    const std::string out = Dump("--mode 3 --today 2024-01-15 --epg-out '" + epg + "' '" + Capture() + "'");
    // Block numbers run on across both days: ten programmes on the 15th take blocks 1 to 10, the
    // 16th takes 11 to 20.
    int block = 0;
    for (int day = 15; day <= 16; ++day) {
        for (const auto& p : kNewsDay) {
            char line[128];
            std::snprintf(line, sizeof line, "net=0 block=%d 2024-01-%02d %s-%s %s\n", ++block, day, p[0],
                          p[1], p[2]);
            EXPECT_NE(out.find(line), std::string::npos) << line;
        }
    }
    // Exactly 20 records, so no programme is repeated or invented; the EPG file has a fixed size
    // of 172800 bytes.
    EXPECT_EQ(CountLinesWith(out, "net="), 20u) << out;
    EXPECT_EQ(std::filesystem::file_size(epg), 172800u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ToolsRoundTrip,
                         ::testing::Values(LayoutCase{"27", 23040}, LayoutCase{"35", 36000}), LayoutName);

}  // namespace
