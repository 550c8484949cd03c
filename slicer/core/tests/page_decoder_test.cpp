#include "slicer/core/page_decoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slicer/core/tests/teletext_fixture.h"

namespace slicer {
namespace {

using namespace slicer::testing;

struct Report {
    const std::uint8_t* page;
    std::int32_t value;
};

class PageDecoderTest : public ::testing::Test {
protected:
    static void Record(void* context, const std::uint8_t* data, std::int32_t value) {
        static_cast<std::vector<Report>*>(context)->push_back({data, value});
    }
    void Decode(const std::vector<Slot>& slots) {
        SlicedLines lines{};
        for (std::size_t n = 0; n < slots.size(); ++n) PutSlot(lines, n, slots[n]);
        decoder->DecodePages(lines, &Record, &reports);
    }
    std::string Row(int magazine, std::uint8_t page, int row) const {
        const std::uint8_t* slot = decoder->PageSlot(magazine, page) + 40 * row;
        return std::string(slot, slot + 40);
    }

    std::unique_ptr<CPageDecoder> decoder = std::make_unique<CPageDecoder>();
    std::vector<Report> reports;
};

std::string Padded(const std::string& text) {
    return text + std::string(40 - text.size(), ' ');
}

TEST_F(PageDecoderTest, AssemblesPagesAndReportsEachOnTheNextHeader) {
    ASSERT_TRUE(decoder->IsReady());
    Decode(
        {HeaderPacket(1, 0x00, "HEADER TEXT"), RowPacket(1, 1, "first row"), RowPacket(1, 24, "last row")});
    Decode({HeaderPacket(2, 0x34)});

    ASSERT_EQ(reports.size(), 2u);
    // Before any header, page 0xFF of magazine 0 is reported, pointing at an empty page.
    EXPECT_EQ(reports[0].value, 0x00FF);
    EXPECT_EQ(reports[0].page[0], 0);
    EXPECT_EQ(reports[1].value, 0x0100);
    EXPECT_EQ(reports[1].page, decoder->PageSlot(1, 0x00));

    const std::uint8_t* page = decoder->PageSlot(1, 0x00);
    EXPECT_EQ(std::string(page, page + 8), std::string("\x02P100\x07  ", 8));
    EXPECT_EQ(std::string(page + 8, page + 19), "HEADER TEXT");
    EXPECT_EQ(Row(1, 0x00, 1), Padded("first row"));
    EXPECT_EQ(Row(1, 0x00, 24), Padded("last row"));
    const std::uint8_t* next = decoder->PageSlot(2, 0x34);
    EXPECT_EQ(std::string(next, next + 5), "\x02P234");
}

TEST_F(PageDecoderTest, PacketsBeforeTheFirstHeaderAreIgnored) {
    Decode({RowPacket(7, 3, "stray"), RowPacket(0, 27, "")});
    EXPECT_TRUE(reports.empty());
    Decode({HeaderPacket(3, 0x10)});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].value, 0x00FF);  // the stray packets did not set the magazine
}

TEST_F(PageDecoderTest, UndecodablePageNumbersFileUnderPage9A) {
    Slot badUnits = HeaderPacket(1, 0x23);
    badUnits[5] ^= 0x40;  // D1 error: rejected
    for (const Slot& header : {badUnits, HeaderPacket(1, 0xFF)}) {
        Decode({header, RowPacket(1, 2, "filed")});
        EXPECT_EQ(Row(1, 0x9A, 2), Padded("filed"));
        std::fill(const_cast<std::uint8_t*>(decoder->PageSlot(1, 0x9A)),
                  const_cast<std::uint8_t*>(decoder->PageSlot(1, 0x9A)) + 1280, 0);
    }
}

TEST_F(PageDecoderTest, BadParityKeepsThePreviousCharacter) {
    Decode({HeaderPacket(1, 0x50, "ABCD"), RowPacket(1, 5, "hello world")});
    Slot noisy = RowPacket(1, 5, "HELLO WORLD");
    noisy[5] ^= 0x01;  // 'H' with bad parity
    Slot noisyHeader = HeaderPacket(1, 0x50, "WXYZ");
    noisyHeader[14] ^= 0x01;  // 'X'
    Decode({noisyHeader, noisy});
    EXPECT_EQ(Row(1, 0x50, 5), Padded("hELLO WORLD"));
    const std::uint8_t* page = decoder->PageSlot(1, 0x50);
    EXPECT_EQ(std::string(page + 8, page + 12), "WBYZ");
}

TEST_F(PageDecoderTest, RowsGoToTheMostRecentHeaderPageInTheirOwnMagazine) {
    Decode({HeaderPacket(1, 0x20), RowPacket(3, 4, "from magazine three")});
    EXPECT_EQ(Row(3, 0x20, 4), Padded("from magazine three"));
    EXPECT_EQ(Row(1, 0x20, 4), std::string(40, '\0'));
}

TEST_F(PageDecoderTest, HeaderSubcodeAndControlBits) {
    Slot header = HeaderPacket(2, 0x45);
    // S1=5, S2=3 + C4, S3=9, S4=2 + C5 (C6 clear), C7..C10 = 1010, C11 + C12 + C14.
    const unsigned nibbles[6] = {5, 3 | 8, 9, 2 | 4, 0x5, 1 | 2 | 8};
    for (int n = 0; n < 6; ++n) header[static_cast<std::size_t>(7 + n)] = Ham(nibbles[n]);
    Decode({header});
    const std::uint8_t* page = decoder->PageSlot(2, 0x45);
    EXPECT_EQ(page[CPageDecoder::kSubcodeLow], 5 + 16 * 3);
    EXPECT_EQ(page[CPageDecoder::kSubcodeHigh], 9 + 16 * 2);
    EXPECT_EQ(page[CPageDecoder::kControlBits], 0x80 | 0x40 | 0x10 | 0x04 | 0x01);
    EXPECT_EQ(page[CPageDecoder::kNationalOption], 4 | 1);

    // A failing third byte keeps the subcode high part and later fields as they were.
    header[9] ^= 0x40;
    header[7] = Ham(7);
    Decode({header});
    EXPECT_EQ(page[CPageDecoder::kSubcodeLow], 7 + 16 * 3);
    EXPECT_EQ(page[CPageDecoder::kSubcodeHigh], 9 + 16 * 2);
    EXPECT_EQ(page[CPageDecoder::kControlBits], 0x80);  // C4 rewritten, the rest cleared with it
    EXPECT_EQ(page[CPageDecoder::kNationalOption], 4 | 1);
}

TEST_F(PageDecoderTest, LinksOfPacket27) {
    Slot links = Packet(1, 27);
    // Link 0: page 0x23, S1=1, S2=2 + M1, S3=3, S4=1 + M3.
    const unsigned link0[6] = {3, 2, 1, 2 | 8, 3, 1 | 8};
    for (int n = 0; n < 6; ++n) links[static_cast<std::size_t>(6 + n)] = Ham(link0[n]);
    // Link 1: bad tens (page high nibble zero), bad S1 (link ends after the page).
    const unsigned link1[6] = {7, 4, 0, 0, 0, 0};
    for (int n = 0; n < 6; ++n) links[static_cast<std::size_t>(12 + n)] = Ham(link1[n]);
    links[13] ^= 0x40;
    links[14] ^= 0x40;
    Decode({HeaderPacket(1, 0x60), links});
    const std::uint8_t* l = decoder->PageSlot(1, 0x60) + CPageDecoder::kLinks;
    EXPECT_EQ(l[0], 1 | 4);
    EXPECT_EQ(l[1], 0x23);
    EXPECT_EQ(l[2], 3 + 16 * 1);
    EXPECT_EQ(l[3], 1 + 16 * 2);
    EXPECT_EQ(l[5], 0x07);
    EXPECT_EQ(l[7], 0);
}

TEST_F(PageDecoderTest, Packet28DataBitsAreStoredRaw) {
    Slot p28 = Packet(1, 28);
    // Triplet 1 data bits 1-18 = 1 for bits 1-4 and 8, 0 otherwise; triplet bit
    // positions (reception order) 3,5,6,7 hold data bits 1-4, position 9 data bit 5,
    // position 12 data bit 8.
    std::fill(p28.begin() + 6, p28.begin() + 12, 0);
    p28[6] = 0x20 | 0x08 | 0x04 | 0x02;  // positions 3, 5, 6, 7
    p28[7] = 0x10;                       // position 12
    p28[9] = 0xFF;                       // triplet 2 positions 1-8: data bits 1-4
    Decode({HeaderPacket(1, 0x70), p28});
    const std::uint8_t* x28 = decoder->PageSlot(1, 0x70) + CPageDecoder::kPacket28;
    EXPECT_EQ(x28[0], 0x0F);  // data bits 1-4
    EXPECT_EQ(x28[1], 0);     // 5-7
    EXPECT_EQ(x28[2], 0x01);  // 8-14, first bit in bit 0
    EXPECT_EQ(x28[4], 0x07);  // triplet 2 bits 1-3
    EXPECT_EQ(x28[5], 1);     // triplet 2 bit 4
    EXPECT_EQ(x28[6], 0);
}

}  // namespace
}  // namespace slicer
