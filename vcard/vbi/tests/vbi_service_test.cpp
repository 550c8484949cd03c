// The teletext service and the programme guide, assembled from the generated fields
// the way a receiver would: pages from headers and rows, guide blocks from the
// page-format-clear stream of page 1DF.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "vcard/vbi/tests/test_station.h"
#include "vcard/vbi/tests/vbi_reference.h"
#include "vcard/vbi/vbi_generator.h"

namespace zem::vcard {
namespace {

using testref::Field;
using testref::UnHam;

// One header of an xDF page together with the rows that followed it until the next header. Receive
// fills in the subcode parts.
struct GuideTransmission {
    int m_ci = -1;
    int m_count = -1;
    int m_stream = -1;
    std::vector<std::vector<uint8_t>> m_rows;  // 40 data bytes each, in arrival order
    std::vector<int> m_rowNumbers;
};

struct Reception {
    std::map<int, std::map<int, std::string>> m_pages;  // page number -> row -> text
    std::map<int, std::string> m_headers;               // last header text per page
    std::vector<GuideTransmission> m_guide;
};

// Renders fields first to first + count - 1 and assigns each packet to the page of the most recent
// header. The page is 0x100 times the magazine plus the tens and units nibbles; magazine 1 with
// tens 0xD and units 0xF gives 0x1DF. Rows that arrive before any header are dropped, because page
// is still -1.
Reception Receive(const CVbiGenerator& gen, const testref::LayoutFacts& f, uint64_t first, uint64_t count) {
    Reception r;
    std::vector<uint8_t> buf(gen.FieldBytes());
    int page = -1;
    for (uint64_t n = first; n < first + count; ++n) {
        EXPECT_TRUE(gen.RenderField(n, buf.data(), buf.size()));
        for (const auto& p : testref::TeletextPackets(buf.data(), f)) {
            const int a0 = UnHam(p.m_bytes[0]), a1 = UnHam(p.m_bytes[1]);
            // This inverts WritePacketAddress: bit 3 of the first nibble is row bit 0, and the
            // second nibble holds row bits 1-4.
            const int row = (a0 >> 3) | a1 << 1;
            if (row == 0) {
                page = 0x100 * (a0 & 7) + (UnHam(p.m_bytes[3]) << 4 | UnHam(p.m_bytes[2]));
                r.m_headers[page] = testref::Text(p.m_bytes, 10, 32);
                if ((page & 0xFF) == 0xDF) {
                    GuideTransmission t;
                    // S1 is the continuity index, S2 (3 bits) and S4 (2 bits) together give the
                    // row count, and S3 gives the stream.
                    const int s1 = UnHam(p.m_bytes[4]), s2 = UnHam(p.m_bytes[5]) & 7;
                    const int s3 = UnHam(p.m_bytes[6]), s4 = UnHam(p.m_bytes[7]) & 3;
                    t.m_ci = s1;
                    t.m_count = s2 | s4 << 3;
                    t.m_stream = s3;
                    r.m_guide.push_back(t);
                }
            } else if (page >= 0 && (page & 0xFF) == 0xDF) {
                // Keeps bytes 2-41, the 40 data bytes without the address.
                r.m_guide.back().m_rows.emplace_back(p.m_bytes.begin() + 2, p.m_bytes.end());
                r.m_guide.back().m_rowNumbers.push_back(row);
            } else if (page >= 0) {
                r.m_pages[page][row] = testref::Text(p.m_bytes, 2, 40);
            }
        }
    }
    return r;
}

struct Block {
    std::vector<int> m_nibbles;   // control part
    std::vector<uint8_t> m_text;  // string part, parity bit removed
    bool m_parityOk = true;
};

// Parses the guide stream from the first block start on; *errors counts format faults.
std::vector<Block> ParseGuide(const std::vector<GuideTransmission>& transmissions, int* errors) {
    std::vector<Block> blocks;
    std::vector<uint8_t> cur;
    size_t need = 0;  // bytes still missing from the current block; 0 = between blocks
    bool inBlock = false;
    const auto finish = [&] {
        Block b;
        // H sits in bits 24-33, which are nibble 6, nibble 7 and the low two bits of nibble 8. The
        // control part is 2H+4 nibbles, so H = 20 gives 44.
        const int h = UnHam(cur[6]) | UnHam(cur[7]) << 4 | (UnHam(cur[8]) & 3) << 8;
        const size_t ctrl = 2 * (static_cast<size_t>(h) + 2);
        for (size_t i = 0; i < ctrl && i < cur.size(); ++i) {
            const int n = UnHam(cur[i]);
            // Invalid code words count as errors and are stored as 0, so the field reads can
            // continue.
            if (n < 0) ++*errors;
            b.m_nibbles.push_back(n < 0 ? 0 : n);
        }
        for (size_t i = ctrl; i < cur.size(); ++i) {
            // One byte with bad parity marks the whole block.
            if (!testref::OddParity(cur[i])) b.m_parityOk = false;
            b.m_text.push_back(cur[i] & 0x7F);
        }
        blocks.push_back(std::move(b));
        inBlock = false;
    };
    for (const auto& t : transmissions) {
        for (const auto& row : t.m_rows) {
            const int bp = UnHam(row[0]);
            // A pointer that is not a code word, or is above 13, skips the whole row.
            if (bp < 0 || bp > 13) {
                ++*errors;
                continue;
            }
            // Pointer 13 places start past the last data byte. Otherwise the separator is at 1 +
            // 3*BP; BP 2 gives byte 7.
            const size_t start = bp == 13 ? 40 : 1 + 3 * static_cast<size_t>(bp);
            size_t pos = 1;
            for (; pos < 40; ++pos) {
                if (inBlock) {
                    cur.push_back(row[pos]);
                    if (cur.size() == 4) {
                        const int n1 = UnHam(cur[1]), n2 = UnHam(cur[2]), n3 = UnHam(cur[3]);
                        // The block size is 11 bits starting at bit 5: the top three bits of
                        // nibble 1, then nibbles 2 and 3. It counts the bytes after these four.
                        need = static_cast<size_t>((n1 >> 1) | n2 << 3 | n3 << 7);
                    } else if (cur.size() > 4 && --need == 0) {
                        finish();
                    }
                    continue;
                }
                // Until the first block begins, bytes ahead of the announced start are skipped.
                // This way, reception that joins mid-block is not counted as errors.
                if (pos < start && blocks.empty() && cur.empty()) continue;  // before the first block start
                const int n = UnHam(row[pos]);
                if (n == 0x3) continue;  // filler
                if (n == 0xC) {
                    // A separator earlier than the pointer announces counts as an error, but the
                    // block is still read.
                    if (pos < start) ++*errors;  // a block start the pointer does not announce
                    cur.clear();
                    inBlock = true;
                    continue;
                }
                // Between blocks, any byte other than filler or a separator is an error and ends
                // the scan of this row.
                ++*errors;
                break;
            }
        }
    }
    return blocks;
}

// Checksum rule: the nibbles other than the checksum's own two, plus the checksum byte,
// add up to 0 modulo 256.
int ChecksumResidue(const Block& b) {
    // Nibbles 4 and 5 hold checksum bits 16-23. They are skipped and the byte is added whole
    // instead. FinishBlock sets the checksum to 0x100 minus the low byte of the other nibbles'
    // sum, which leaves residue 0.
    int sum = static_cast<int>(testref::Field(b.m_nibbles, 16, 8));
    for (size_t i = 0; i < b.m_nibbles.size(); ++i)
        if (i != 4 && i != 5) sum += b.m_nibbles[i];
    return sum & 0xFF;
}

std::string BlockText(const Block& b, size_t from, size_t len) {
    // from + len must lie within m_text.
    return std::string(b.m_text.begin() + static_cast<long>(from),
                       b.m_text.begin() + static_cast<long>(from + len));
}

class VbiService : public ::testing::TestWithParam<testref::LayoutFacts> {
protected:
    void SetUp() override {
        VbiSignalOptions o;
        // The layout's option number (27 or 35) is cast directly to EVbiLayout.
        o.m_layout = static_cast<EVbiLayout>(GetParam().m_option);
        ASSERT_TRUE(m_gen.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30, 5), o));
        // Keeps the two-cycle reception below 600 fields.
        ASSERT_LT(m_gen.CycleFields(), 300u);
        // Start mid-cycle: two cycles later every page and block has been seen.
        m_rx = Receive(m_gen, GetParam(), 37, 2 * m_gen.CycleFields());
    }
    CVbiGenerator m_gen;
    Reception m_rx;
};

TEST_P(VbiService, TextPagesCarryIndexScheduleAndStation) {
    ASSERT_TRUE(m_rx.m_pages.count(0x100));
    ASSERT_TRUE(m_rx.m_pages.count(0x101));
    ASSERT_TRUE(m_rx.m_pages.count(0x102));
    // Every text page the generator reports must arrive within the two cycles.
    EXPECT_EQ(m_rx.m_pages.size(), m_gen.TextPages());
    EXPECT_EQ(m_rx.m_pages[0x100][4].substr(0, 6), " Index");
    EXPECT_EQ(m_rx.m_pages[0x100][6].substr(0, 30), " 101  Today's programmes      ");
    const auto& schedule = m_rx.m_pages[0x101];
    // Own programmes of the day in time order; German characters on their national positions.
    EXPECT_EQ(schedule.at(3).substr(0, 22), " 00:30  Nachtprogramm ");
    // ü sits on the '}' position of the German set, so Frühstück reads Fr}hst}ck.
    EXPECT_EQ(schedule.at(4).substr(0, 18), " 06:00  Fr}hst}ck ");
    EXPECT_EQ(schedule.at(5).substr(0, 30), " 20:15  Tatort: ]ber Grenzen  ");
    EXPECT_EQ(schedule.at(6).substr(0, 24), " 22:00  Sp{tnachrichten ");
    // Row 7 is all blanks: the page lists only the four programmes expected above.
    EXPECT_EQ(schedule.at(7), std::string(40, ' '));
    EXPECT_EQ(m_rx.m_pages[0x102][5].substr(0, 17), " VPS network   C2");
    EXPECT_EQ(m_rx.m_pages[0x102][6].substr(0, 19), " Network code  0DC2");
    EXPECT_EQ(m_rx.m_headers[0x100].substr(0, 14), "100 Zweites Pr");  // name cut to ten columns
}

TEST_P(VbiService, HeaderClockShowsTheFieldsLocalTime) {
    // Field 50*125 + k is 125 s after 20:30:05 -> 20:32:10, Monday 15 January.
    const auto rx = Receive(m_gen, GetParam(), 50 * 125, 40);
    ASSERT_FALSE(rx.m_headers.empty());
    // Column 14 onward holds the clock. The 40 fields at 50 per second span 0.8 s, so every header
    // shows the same second.
    for (const auto& [page, text] : rx.m_headers) EXPECT_EQ(text.substr(14), " Mo 15.01 20:32:10") << page;
}

TEST_P(VbiService, GuideStreamUsesPageFormatClearTransport) {
    ASSERT_GE(m_rx.m_guide.size(), 2u);
    for (size_t i = 0; i < m_rx.m_guide.size(); ++i) {
        const auto& t = m_rx.m_guide[i];
        EXPECT_EQ(t.m_stream, 0);
        if (i + 1 < m_rx.m_guide.size()) {  // the last one may be cut off by the end of reception
            // The row count in the subcode must equal the number of rows that followed the header.
            EXPECT_EQ(t.m_count, static_cast<int>(t.m_rows.size()));
        }
        for (size_t r = 0; r < t.m_rowNumbers.size(); ++r)
            EXPECT_EQ(t.m_rowNumbers[r], static_cast<int>(r + 1));
        if (i > 0) {
            // The index rises by one per transmission and wraps from 15 to 0.
            EXPECT_EQ(t.m_ci, (m_rx.m_guide[i - 1].m_ci + 1) % 16) << "continuity index";
        }
    }
}

TEST_P(VbiService, GuideBlocksDecodeWithValidChecksums) {
    int errors = 0;
    const auto blocks = ParseGuide(m_rx.m_guide, &errors);
    EXPECT_EQ(errors, 0);
    // Two cycles can repeat blocks, so the test requires at least the generator's block count.
    ASSERT_GE(blocks.size(), m_gen.GuideBlocks());
    // Keyed by the network byte (bits 72-79) and the block number (bits 44-59); repeated blocks
    // overwrite earlier ones.
    std::map<std::pair<int, int>, const Block*> pis;  // (network, block number)
    const Block* ai = nullptr;
    for (const auto& b : blocks) {
        EXPECT_EQ(ChecksumResidue(b), 0) << "checksum";
        EXPECT_TRUE(b.m_parityOk);
        EXPECT_EQ(testref::Field(b.m_nibbles, 0, 5), 1u) << "application id";
        const size_t controlBytes = b.m_nibbles.size();
        // Each control byte is one nibble as sent, so control bytes plus string bytes must equal
        // the block size + 4.
        EXPECT_EQ(testref::Field(b.m_nibbles, 5, 11) + 4, controlBytes + b.m_text.size()) << "block size";
        const uint32_t type = testref::Field(b.m_nibbles, 34, 6);
        if (type == 1) ai = &b;
        if (type == 2)
            pis[{static_cast<int>(testref::Field(b.m_nibbles, 72, 8)),
                 static_cast<int>(testref::Field(b.m_nibbles, 44, 16))}] = &b;
    }
    ASSERT_NE(ai, nullptr);
    // Six distinct programmes: four for network 1 and one each for networks 0 and 2.
    ASSERT_EQ(pis.size(), 6u);
    for (const auto& key : std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {0, 1}, {2, 1}})
        EXPECT_TRUE(pis.count(key)) << key.first << "/" << key.second;

    // AI: networks, their codes, names and block ranges; this station is network 1.
    const auto& n = ai->m_nibbles;
    // AI fields start at bit 44: two 6-bit versions, then six 16-bit counts ending at bit 152.
    // Next come the network count, this network and the service name length. The network entries
    // start at bit 176 and take 100 bits each, with the name length at +29, the first block at +41
    // and the last block at +57.
    ASSERT_EQ(testref::Field(n, 152, 8), 3u);
    EXPECT_EQ(testref::Field(n, 160, 8), 1u);
    const size_t serviceLen = testref::Field(n, 168, 5);
    EXPECT_EQ(BlockText(*ai, 0, serviceLen), "Zweites Pr}f");
    const uint16_t cnis[] = {0x0DC1, 0x0DC2, 0x0D8F};
    const char* names[] = {"Erstes", "Zweites Pr}f", "Drittes"};
    // Network 1 carries blocks 1-4; the other networks carry one block each.
    const uint32_t lastBlocks[] = {1, 4, 1};
    size_t text = serviceLen;
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = 176 + 100 * i;
        EXPECT_EQ(testref::Field(n, at, 16), cnis[i]);
        EXPECT_EQ(testref::Field(n, at + 16, 8), 4u) << "one hour east of UTC in January";
        const size_t nameLen = testref::Field(n, at + 29, 5);
        EXPECT_EQ(BlockText(*ai, text, nameLen), names[i]);
        text += nameLen;
        EXPECT_EQ(testref::Field(n, at + 41, 16), 1u);
        EXPECT_EQ(testref::Field(n, at + 57, 16), lastBlocks[i]);
    }

    // PI: UTC times in BCD, Modified Julian Date of the UTC start, label in local time.
    struct Expect {
        std::pair<int, int> key;
        uint32_t start, mjd, stop;
        int pilDay, pilMonth, pilHour, pilMinute;
        const char* title;
    };
    // Tatort at 20:15 local is 19:15 UTC (BCD 0x1915). Nachtprogramm at 00:30 local is 23:30 UTC
    // on the previous day, so its MJD is one lower while its label keeps the local day and time.
    const Expect expects[] = {
        {{1, 3}, 0x1915, 60324, 0x2045, 15, 1, 20, 15, "Tatort: ]ber Grenzen"},
        {{1, 1}, 0x2330, 60323, 0x0500, 15, 1, 0, 30, "Nachtprogramm"},  // previous UTC day
        {{2, 1}, 0x1000, 60492, 0x1100, 1, 7, 12, 0, "Sommer"},          // summer time: two hours
        {{0, 1}, 0x1900, 60324, 0x1915, 15, 1, 20, 0, "Nachrichten"},
    };
    for (const auto& e : expects) {
        const Block& b = *pis.at(e.key);
        const auto& pn = b.m_nibbles;
        EXPECT_EQ(testref::Field(pn, 80, 16), e.start) << e.title;
        EXPECT_EQ(testref::Field(pn, 96, 16), e.mjd) << e.title;
        EXPECT_EQ(testref::Field(pn, 112, 16), e.stop) << e.title;
        // The PIL holds the day in bits 15-19, the month in bits 11-14, the hour in bits 6-10 and
        // the minute in bits 0-5.
        const uint32_t pil = testref::Field(pn, 128, 20);
        EXPECT_EQ(pil >> 15, static_cast<uint32_t>(e.pilDay));
        EXPECT_EQ((pil >> 11) & 0xF, static_cast<uint32_t>(e.pilMonth));
        EXPECT_EQ((pil >> 6) & 0x1F, static_cast<uint32_t>(e.pilHour));
        EXPECT_EQ(pil & 0x3F, static_cast<uint32_t>(e.pilMinute));
        // Bits 155-166 hold themes (3 bits), sort criteria (3 bits) and descriptors (6 bits).
        EXPECT_EQ(testref::Field(pn, 155, 12), 0u) << "no themes, sort criteria or descriptors";
        EXPECT_EQ(testref::Field(pn, 168, 8), 0u) << "no title escapes";
        const size_t titleLen = testref::Field(pn, 176, 8);
        EXPECT_EQ(BlockText(b, 0, titleLen), e.title);
    }
}

// Each instance is named after its layout's m_name, for example layout27.
INSTANTIATE_TEST_SUITE_P(Layouts, VbiService, ::testing::ValuesIn(testref::kLayouts),
                         [](const auto& p) { return std::string(p.param.m_name); });

}  // namespace
}  // namespace zem::vcard
