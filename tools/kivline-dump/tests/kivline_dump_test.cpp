/*
 * Runs the built kivline-dump program on raw capture files made here, then compares its exit
 * status and its combined stdout and stderr with exact expected text. Each test builds fields with
 * ShortField, which renders fixture packets with RenderBits, one per 1440-sample line. WriteFields
 * saves the fields back to back, and Dump runs the mode under test. Hex gives the lowercase hex
 * spelling of a packet, as mode 1 prints it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "slicer/core/tests/epg_fixture.h"
#include "slicer/core/tests/teletext_fixture.h"

namespace {

using namespace slicer::testing;

// These are the step values passed to RenderBits: kShortBit goes with teletext packet bits and
// kShortHalfBit with the VPS half-bit stream.
constexpr double kShortBit = 255184.0 / 65536.0;
constexpr double kShortHalfBit = 353894.0 / 65536.0;

struct DumpResult {
    int status;
    std::string output;
};

// The programs' folder: ZEM_BIN_DIR, else bin/ beside the tests' folder.
std::string BinDir() {
    if (const char* dir = std::getenv("ZEM_BIN_DIR")) return dir;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

DumpResult Dump(const std::string& arguments) {
    // 2>&1 folds stderr into the pipe, so output holds the tool's error messages too. The
    // arguments reach the shell unquoted, so they split on spaces.
    const std::string command = BinDir() + "/kivline-dump " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    DumpResult run{-1, {}};
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // A child killed by a signal reports -1, as a failed popen does, and no test takes that as
    // success.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A 1440-sample field with the given packets on lines 0, 1, ... and optionally VPS on line 9.
std::vector<std::uint8_t> ShortField(const std::vector<Slot>& packets, bool vps = false) {
    // 23040 bytes are 16 lines of 1440 samples, so one field holds at most 16 packets. Every
    // sample starts at 16, and only the rendered lines change.
    std::vector<std::uint8_t> field(23040, 16);
    for (std::size_t n = 0; n < packets.size(); ++n) {
        RenderBits(field.data() + n * 1440, 1440, BitsOf(packets[n]), 30, kShortBit, LineLook{});
    }
    if (vps) {
        RenderBits(field.data() + 9 * 1440, 1440,
                   VpsHalfBits(VpsBytes({1, 0xD5, 0xC7, 24, 11, 20, 45, 0x42})), 60, kShortHalfBit,
                   LineLook{});
    }
    return field;
}

void WriteFields(const std::filesystem::path& path, const std::vector<std::vector<std::uint8_t>>& fields) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& f : fields)
        out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

std::string Hex(const Slot& slot) {
    std::string s;
    char b[3];
    for (std::uint8_t v : slot) {
        std::snprintf(b, sizeof b, "%02x", v);
        s += b;
    }
    return s;
}

TEST(KivlineDump, ModeOnePrintsPacketsAndVps) {
    zem::testing::TempDir dir;
    const Slot header = HeaderPacket(1, 0x00, "HEAD");
    WriteFields(dir / "vbi.raw", {ShortField({}), ShortField({header}, true)});
    const DumpResult run = Dump("--mode 1 " + (dir / "vbi.raw").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "1 0 " + Hex(header) +
                  "\n1 VPS pcs=1 country=0xd5 network=0xc7 day=24 month=11 hour=20 minute=45 pty=0x42\n");
}

TEST(KivlineDump, ModeTwoPrintsCompletedPages) {
    zem::testing::TempDir dir;
    WriteFields(dir / "vbi.raw",
                {ShortField({HeaderPacket(0, 0x2A), RowPacket(0, 1, "Hello\x7F"), RowPacket(0, 24, "End")}),
                 ShortField({HeaderPacket(1, 0x01)})});
    const DumpResult run = Dump("--mode 2 " + (dir / "vbi.raw").string());
    EXPECT_EQ(run.status, 0);
    // Magazine 0 is shown as 8, so page 0x2A of magazine 0 prints as 82A. Rows 1 to 24 print, each
    // padded to 40 columns; the 0x7F after Hello comes out as a space, and rows without packets
    // are blank.
    std::string expected = "PAGE 82A\n";
    expected += "Hello" + std::string(35, ' ') + "\n";
    for (int row = 2; row < 24; ++row) expected += std::string(40, ' ') + "\n";
    expected += "End" + std::string(37, ' ') + "\n";
    EXPECT_EQ(run.output, expected);
}

TEST(KivlineDump, ModeThreeWritesAndPrintsTheGuide) {
    zem::testing::TempDir dir;
    Programme p;
    p.block = 77;
    p.network = 3;
    p.title = "Tagesschau";
    const std::vector<Slot> packets = GuidePackets(1, {PiBlock(p)});
    std::vector<std::vector<std::uint8_t>> fields;
    // Guide packets are cut into runs of 16, the most one field's lines hold. For example, 20
    // packets become fields of 16 and 4.
    for (std::size_t at = 0; at < packets.size(); at += 16) {
        fields.push_back(ShortField(
            std::vector<Slot>(packets.begin() + static_cast<long>(at),
                              packets.begin() + static_cast<long>(std::min(at + 16, packets.size())))));
    }
    WriteFields(dir / "vbi.raw", fields);
    const DumpResult run = Dump("--mode 3 --today 2024-01-01 --epg-out " + (dir / "EPGData.EPG").string() +
                                " " + (dir / "vbi.raw").string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "net=3 block=77 2024-01-15 21:30-22:15 Tagesschau\n");
    EXPECT_EQ(std::filesystem::file_size(dir / "EPGData.EPG"), 172800u);
}

TEST(KivlineDump, BadArgumentsAndFilesFail) {
    zem::testing::TempDir dir;
    WriteFields(dir / "vbi.raw", {ShortField({})});
    const std::string input = (dir / "vbi.raw").string();
    const std::string cases[] = {
        "",
        "--mode 4 " + input,
        "--mode 3 " + input,
        "--field-size 0 " + input,
        "--field-size x " + input,
        "--bogus " + input,
        (dir / "missing.raw").string(),
        "--mode",
        input + " " + input,
    };
    // Each case must fail with a non-zero status and a message starting with "kivline-dump: ". The
    // cases are no arguments, an unknown mode, mode 3 without --today and --epg-out, bad field
    // sizes, an unknown option, a missing file, --mode with no value and two inputs.
    for (const std::string& args : cases) {
        const DumpResult run = Dump(args);
        EXPECT_NE(run.status, 0) << args;
        EXPECT_NE(run.output.find("kivline-dump: "), std::string::npos) << args;
    }
}

}  // namespace
