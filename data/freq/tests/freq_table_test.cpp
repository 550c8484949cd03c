/*
 * Checks the generated FREQ.tbl with the independent byte reader from freq_bytes.h, and checks
 * that the generator program refuses bad source text. The table is parsed once into a
 * function-local static that every test shares, and Find looks blocks up by country name. The
 * tests compare the file size with the record counts, check per-record rules, spot-check known
 * channels per country, check numbering in numbered plans, and check header values. The last test
 * runs the generator on broken sources and expects an error that names the line, with no output
 * file left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/testing/temp_dir.h"
#include "data/freq/tests/freq_bytes.h"

namespace {

using zem::testing::FreqBlock;
using zem::testing::FreqRecord;

const std::vector<FreqBlock>& Blocks() {
    // The file is read on first use only. If it is missing or damaged, the vector is empty, and
    // the size assertions or Find's null result stop each test.
    static const std::vector<FreqBlock> blocks = zem::testing::ReadFreqTable(zem::testing::FreqTablePath());
    return blocks;
}

const FreqBlock* Find(const std::string& name) {
    // Returns the first block with that exact name, or nullptr when none matches.
    for (const FreqBlock& b : Blocks())
        if (b.name == name) return &b;
    return nullptr;
}

TEST(FreqTable, FileSizeMatchesCountsAndTaiwanIsBlockZero) {
    const auto bytes = zem::testing::ReadFileBytes(zem::testing::FreqTablePath());
    // Guards the bytes[0] read below.
    ASSERT_GE(bytes.size(), 4u);
    const std::vector<FreqBlock>& blocks = Blocks();
    ASSERT_EQ(blocks.size(), 11u);
    // The low byte of the leading little-endian word. 10 means blocks 0 through 10.
    EXPECT_EQ(bytes[0], 10);  // index of the last block
    size_t expected = 4;
    // Each block takes an 80-byte header plus 56 bytes per record. For example, 2 air and 3 cable
    // records take 80 + 56 * 5 = 360 bytes.
    for (const FreqBlock& b : blocks) expected += 80 + 56 * static_cast<size_t>(b.airCount + b.cableCount);
    EXPECT_EQ(bytes.size(), expected);
    EXPECT_EQ(blocks[0].name, "Taiwan(NTSC)");
}

TEST(FreqTable, EveryRecordNumbersItselfAndStartsOutOfTheList) {
    for (const FreqBlock& b : Blocks()) {
        // Both lists are walked the same way through pointers to them.
        for (const auto* list : {&b.air, &b.cable}) {
            ASSERT_FALSE(list->empty()) << b.name;
            EXPECT_EQ(list->front().mhz, 0.0f) << b.name << ": record 0 is not a channel";
            for (size_t i = 0; i < list->size(); ++i) {
                const FreqRecord& r = (*list)[i];
                // Each record's number and remap must equal its index, so nothing is renumbered or
                // remapped in the shipped file.
                EXPECT_EQ(r.number, i) << b.name;
                EXPECT_EQ(r.remap, i) << b.name;
                // Bit 0x80 must be clear in every record, the state the test's name calls starting
                // out of the list.
                EXPECT_EQ(r.flags & 0x80, 0) << b.name;
                EXPECT_EQ(r.fineTune, 0);
                EXPECT_EQ(r.locked, 0);
                // The name copy holds at most the first four name bytes, cut at a NUL. A name "13"
                // stored as 13\0\0 reads back as "13", which equals "13".substr(0, 4).
                EXPECT_EQ(r.nameCopy, r.name.substr(0, 4)) << b.name << " " << r.name;
                // A placeholder for a number the plan lacks has neither frequency nor name.
                if (i > 0 && !(r.mhz == 0.0f && r.name.empty())) {
                    // Only real channels are held to the 40–960 MHz range. Record 0 and nameless
                    // zero-frequency gaps are exempt.
                    EXPECT_TRUE(r.mhz > 40.0f && r.mhz < 960.0f) << b.name << " " << r.name;
                    EXPECT_FALSE(r.name.empty()) << b.name << " record " << i;
                }
            }
        }
        // The mid edge must lie below the high edge, and the sweep must run upward.
        EXPECT_LT(b.midEdge, b.highEdge) << b.name;
        EXPECT_LT(b.sweepStart, b.sweepEnd) << b.name;
    }
}

TEST(FreqTable, KnownChannelsPerCountry) {
    struct Case {
        const char* country;
        bool cable;
        int index;
        const char* label;
        float mhz;
    };
    // Each case gives a country, a list, an index, and the expected label and MHz. Labels need not
    // match indexes: West Europe's air record 4 is "E5".
    const Case cases[] = {
        {"Taiwan(NTSC)", false, 2, "2", 55.25f},         {"Taiwan(NTSC)", false, 13, "13", 211.25f},
        {"Taiwan(NTSC)", false, 69, "69", 801.25f},      {"Taiwan(NTSC)", true, 1, "1", 73.25f},
        {"Taiwan(NTSC)", true, 125, "125", 799.25f},     {"USA(NTSC)", true, 95, "95", 91.25f},
        {"USA(NTSC)", true, 94, "94", 643.25f},          {"Japan(NTSCJ)", false, 1, "1", 91.25f},
        {"Japan(NTSCJ)", false, 13, "13", 471.25f},      {"Japan(NTSCJ)", true, 13, "C13", 109.25f},
        {"West Europe(PALBG)", false, 4, "E5", 175.25f}, {"West Europe(PALBG)", false, 12, "E21", 471.25f},
        {"West Europe(PALBG)", true, 4, "S1", 105.25f},  {"UK/Ireland(PALI)", false, 10, "21", 471.25f},
        {"UK/Ireland(PALI)", false, 1, "A", 45.75f},     {"China(PALDK)", false, 6, "DS6", 168.25f},
        {"China(PALDK)", false, 68, "DS68", 951.25f},    {"China(PALDK)", true, 6, "DS6", 168.25f},
        {"China(PALDK)", true, 69, "Z1", 112.25f},       {"China(PALDK)", true, 105, "Z37", 456.25f},
        {"Russia(SECAMDK)", false, 2, "R2", 59.25f},     {"France(SECAM)", false, 2, "F3", 60.50f},
        {"France(SECAM)", false, 4, "F5", 176.0f},       {"Australia(PALBG)", false, 2, "2", 64.25f},
        {"Australia(PALBG)", false, 13, "0", 46.25f},    {"Australia(PALBG)", false, 14, "5A", 138.25f},
        {"Australia(PALBG)", true, 28, "28", 527.25f},   {"Brazil(PALM)", false, 2, "2", 55.25f},
        {"Argentina(PALN)", false, 6, "6", 83.25f},      {"USA(NTSC)", false, 69, "69", 801.25f},
        {"Russia(SECAMDK)", true, 4, "R4", 85.25f},
    };
    for (const Case& c : cases) {
        const FreqBlock* b = Find(c.country);
        ASSERT_NE(b, nullptr) << c.country;
        const auto& list = c.cable ? b->cable : b->air;
        // ASSERT ends the whole test here, so an index past the list is never read.
        ASSERT_LT(static_cast<size_t>(c.index), list.size()) << c.country << " " << c.label;
        EXPECT_EQ(list[c.index].name, c.label) << c.country;
        // EXPECT_FLOAT_EQ allows the few-ULP difference between the stored float and the literal.
        EXPECT_FLOAT_EQ(list[c.index].mhz, c.mhz) << c.country << " " << c.label;
    }
}

// In a numbered plan the number the user keys in is the broadcast channel: every record
// whose name is a number (after a letter prefix such as DS or C) sits at that index, and
// every gap is a placeholder that no scan can find.
TEST(FreqTable, NumberedPlansKeepTheirChannelNumbers) {
    struct Case {
        const char* country;
        bool cable;
        const char* prefix;  // the numbered channels' prefix
        int placeholders;    // records that are gaps in the plan
    };
    // placeholders is how many nameless records each list must contain after record 0. Australia
    // has 12 in each list.
    const Case cases[] = {
        {"Taiwan(NTSC)", false, "", 1},      {"Taiwan(NTSC)", true, "", 0},
        {"USA(NTSC)", false, "", 1},         {"USA(NTSC)", true, "", 0},
        {"Brazil(PALM)", false, "", 1},      {"Argentina(PALN)", false, "", 1},
        {"Japan(NTSCJ)", false, "", 0},      {"Japan(NTSCJ)", true, "C", 0},
        {"China(PALDK)", false, "DS", 0},    {"China(PALDK)", true, "DS", 0},
        {"Australia(PALBG)", false, "", 12}, {"Australia(PALBG)", true, "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.cable ? " cable" : " air"));
        const FreqBlock* b = Find(c.country);
        ASSERT_NE(b, nullptr);
        const auto& list = c.cable ? b->cable : b->air;
        const std::string prefix = c.prefix;
        int placeholders = 0;
        // Starts at 1 because record 0 is never a channel.
        for (size_t i = 1; i < list.size(); ++i) {
            const FreqRecord& r = list[i];
            // An empty name marks a gap. Its frequency must be zero, and it is counted rather than
            // checked for a number.
            if (r.name.empty()) {
                EXPECT_EQ(r.mhz, 0.0f) << "record " << i;
                ++placeholders;
                continue;
            }
            std::string digits = r.name;
            // rfind(prefix, 0) == 0 tests for a leading prefix. "DS68" becomes "68", which must
            // sit at index 68.
            if (!prefix.empty() && digits.rfind(prefix, 0) == 0) digits.erase(0, prefix.size());
            // Names that are not all digits after the prefix are skipped. China's cable "Z1" stays
            // "Z1" and is not checked.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
            // This covers Australia's air channel named "0", which sits at index 13.
            if (digits == "0") continue;  // channel 0 cannot be record 0, which is never a channel
            EXPECT_EQ(std::stoul(digits), i) << r.name;
        }
        EXPECT_EQ(placeholders, c.placeholders);
    }
}

TEST(FreqTable, HeaderFlagsBandWordsAndOffsets) {
    const FreqBlock* taiwan = Find("Taiwan(NTSC)");
    const FreqBlock* russia = Find("Russia(SECAMDK)");
    const FreqBlock* france = Find("France(SECAM)");
    const FreqBlock* japan = Find("Japan(NTSCJ)");
    ASSERT_TRUE(taiwan && russia && france && japan);
    EXPECT_EQ(taiwan->bands[0], 0x8EA0);  // the tuner's power-on band word is the NTSC low band
    EXPECT_EQ(taiwan->flags, 2u);
    EXPECT_FLOAT_EQ(taiwan->offsetLow, 45.75f);
    EXPECT_FLOAT_EQ(japan->offsetLow, 58.75f);
    EXPECT_EQ(russia->flags, 3u);
    EXPECT_EQ(france->flags, 0u);
    EXPECT_FLOAT_EQ(france->offsetLow, 33.95f);
    EXPECT_FLOAT_EQ(france->offsetHigh, 38.9f);
    // From record 1 on, Russia's air records must carry bit 0x10 and its cable records must not.
    for (size_t i = 1; i < russia->air.size(); ++i) EXPECT_EQ(russia->air[i].flags & 0x10, 0x10);
    for (size_t i = 1; i < russia->cable.size(); ++i) EXPECT_EQ(russia->cable[i].flags & 0x10, 0);
}

// Runs the generator through the shell on each broken source. The run must fail, stderr must name
// the bad line as :N:, and no output file may appear.
TEST(FreqTableGenerator, RejectsBadSourcesWithTheLine) {
    zem::testing::TempDir dir;
    // The generator is expected in the same program folder the tests use.
    const std::string gen = zem::testing::BinDir() + "/zem_freq_gen";
    struct Case {
        const char* text;
        const char* message;
    };
    // Most messages name the failing line. Two air lines whose second fails expect :7:, the case
    // that stops after the bands line expects :0:, and an over-long country name expects :1:.
    const Case cases[] = {
        {"country X\nbands 1 2 3\noffsets 38.9\nedges 160 442\nsweep 48 800\nair 2 abc\n", ":6:"},
        {"country X\nbands 1 2 3\noffsets 38.9\nedges 160 442\nsweep 48 800\nair 1-200 48.25 1\n", ":6:"},
        {"country X\nwhatever\n", ":2:"},
        {"country X\nbands 1 2 3\n", ":0:"},
        {"country A name that is far too long\n", ":1:"},
        {"country X\nbands 1 2 3\noffsets 38.9\nedges 160 442\nsweep 48 800\nair 5 90 at 5\nair 6 96 at 3\n",
         ":7:"},
        {"country X\nbands 1 2 3\noffsets 38.9\nedges 160 442\nsweep 48 800\nair 2-4 55 6 at 148\n", ":6:"},
        {"country X\nbands 1 2 3\noffsets 38.9\nedges 160 442\nsweep 48 800\nair 2 55 at x2\n", ":6:"},
    };
    for (const Case& c : cases) {
        const auto source = dir / "bad.txt";
        // The temporary stream is flushed and closed at the end of this statement, before the
        // generator reads the file.
        std::ofstream(source) << c.text;
        const auto out = dir / "FREQ.tbl";
        const auto log = dir / "log.txt";
        // stderr goes to the log so the message can be searched after the run.
        const std::string cmd = gen + " " + out.string() + " " + source.string() + " 2>" + log.string();
        // std::system returns nonzero when the generator exits with failure.
        EXPECT_NE(std::system(cmd.c_str()), 0) << c.text;
        std::ifstream in(log);
        const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The same output path is reused, so this also catches a file left by any earlier case.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.text;
    }
}

}  // namespace
