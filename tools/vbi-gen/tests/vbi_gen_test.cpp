// vbi-gen's command line, and the program writing captures a slicer can read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/testing/temp_dir.h"
#include "tools/vbi-gen/vbi_gen_options.h"
#include "vcard/vbi/tests/vbi_reference.h"

namespace zem::tools {
namespace {

// Layout 35 selects the 2000-sample layout, and --seconds 2.5 gives 2.5 × 50 = 125 fields. The hex
// options read d as 0x0D and C1 as 0xC1.
TEST(VbiGenArgs, AcceptsTheDocumentedOptions) {
    std::string error;
    const auto o = ParseVbiGenArgs({"--layout",  "35",  "--seconds", "2.5", "--name",   "Test",
                                    "--country", "d",   "--network", "C1",  "--time",   "2024-03-31 01:30",
                                    "--noise",   "4.5", "--gain",    "0.8", "--offset", "-3",
                                    "--seed",    "7",   "--lines",   "12",  "-o",       "out.vbi"},
                                   &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->m_signal.m_layout, vcard::EVbiLayout::Samples2000);
    EXPECT_EQ(o->m_fields, 125u);
    EXPECT_EQ(*o->m_name, "Test");
    EXPECT_EQ(o->m_country, 0x0D);
    EXPECT_EQ(o->m_network, 0xC1);
    EXPECT_EQ(o->m_time->m_year, 2024);
    EXPECT_EQ(o->m_time->m_hour, 1);
    EXPECT_EQ(o->m_time->m_minute, 30);
    EXPECT_DOUBLE_EQ(o->m_signal.m_noise, 4.5);
    EXPECT_DOUBLE_EQ(o->m_signal.m_gain, 0.8);
    EXPECT_DOUBLE_EQ(o->m_signal.m_offset, -3);
    EXPECT_EQ(o->m_signal.m_seed, 7u);
    EXPECT_EQ(o->m_signal.m_packetsPerField, 12);
    EXPECT_EQ(o->m_output, "out.vbi");
}

TEST(VbiGenArgs, RejectsBadValuesWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--fields", "10"}, "output file"},
        {{"-o", "f", "--layout", "30"}, "--layout"},
        {{"-o", "f", "--fields", "0"}, "--fields"},
        {{"-o", "f", "--fields", "12x"}, "--fields"},
        {{"-o", "f", "--seconds", "-1"}, "--seconds"},
        {{"-o", "f", "--time", "2024-13-01 10:00"}, "--time"},
        {{"-o", "f", "--time", "yesterday"}, "--time"},
        {{"-o", "f", "--noise", "nan"}, "--noise"},
        {{"-o", "f", "--gain", "20"}, "--gain"},
        {{"-o", "f", "--offset", "300"}, "--offset"},
        {{"-o", "f", "--lines", "16"}, "--lines"},
        {{"-o", "f", "--country", "1FF"}, "--country"},
        {{"-o", "f", "--name", "X"}, "go together"},
        {{"-o", "f", "--name", "X", "--country", "d", "--network", "1", "--station", "Y"}, "exclude"},
        {{"-o", "f", "--bogus", "1"}, "unknown option"},
        {{"-o"}, "missing value"},
    };
    // Each argument list must be refused, and the error text must contain the reason fragment,
    // which names the option or rule broken. For example, --fields 12x fails because the whole
    // value must be digits.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseVbiGenArgs(c.args, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs vbi-gen from ZEM_BIN_DIR with all its output discarded and returns std::system's raw
// status, which the tests only compare with zero.
int RunTool(const std::string& args) {
    const std::string cmd =
        std::string(std::getenv("ZEM_BIN_DIR")) + "/vbi-gen " + args + " > /dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(VbiGenProgram, WritesReadableFieldsForAnExplicitStation) {
    testing::PrivateSuiteDirs dirs;
    const auto out = dirs.root() / "capture.vbi";
    ASSERT_EQ(
        RunTool("--layout 27 --fields 10 --name Test --country d --network c1 --time '2024-05-01 12:00' -o " +
                out.string()),
        0);
    const auto bytes = ReadAll(out);
    // Layout 27 fields are 23040 bytes, so ten fields make 230400 bytes.
    ASSERT_EQ(bytes.size(), 10u * 23040);
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".tmp"));
    const auto& layout = vcard::testref::kLayouts[0];
    EXPECT_EQ(vcard::testref::TeletextPackets(bytes.data(), layout).size(), 8u);
    const auto vps = vcard::testref::ReadVps(bytes.data() + 9 * 1440, layout);
    ASSERT_TRUE(vps);
    EXPECT_EQ((vps->m_byte[11] & 0xC0) | (vps->m_byte[14] & 0x3F), 0xC1);
    EXPECT_EQ((vps->m_byte[13] & 3) << 2 | vps->m_byte[14] >> 6, 0xD);
}

TEST(VbiGenProgram, UsesTheBroadcastModelAndReportsUnknownStations) {
    testing::PrivateSuiteDirs dirs;
    const auto out = dirs.root() / "model.vbi";
    // Without --station or --name the model's default station is used. 0.1 seconds is 5 fields,
    // and layout 35 fields are 36000 bytes each.
    ASSERT_EQ(RunTool("--layout 35 --seconds 0.1 --time '2024-05-01 20:00' -o " + out.string()), 0);
    EXPECT_EQ(ReadAll(out).size(), 5u * 36000);
    // An unknown station fails before any file is created, and leaving out -o fails during
    // parsing.
    EXPECT_NE(RunTool("--station 'No Such Station' -o " + (dirs.root() / "none.vbi").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(dirs.root() / "none.vbi"));
    EXPECT_NE(RunTool("--fields 5"), 0);
}

}  // namespace
}  // namespace zem::tools
