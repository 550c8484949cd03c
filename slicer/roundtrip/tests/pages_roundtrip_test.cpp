// Page assembly: the generator's text service comes out of the page decoder with its
// rows, header, control bits and the header clock of the field that carried it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>

#include "slicer/core/page_decoder.h"
#include "slicer/roundtrip/tests/roundtrip_fixture.h"

namespace roundtrip {
namespace {

using slicer::CPageDecoder;

struct ReportedPage {
    std::array<uint8_t, CPageDecoder::kPageSlotSize> bytes{};
    uint64_t headerField = 0;
};

// Keeps the latest copy of every reported page and the field its header came in.
struct PageLog {
    uint64_t field = 0;
    uint64_t lastHeaderField = 0;
    std::map<int, ReportedPage> pages;  // magazine * 256 + page
    int reports = 0;

    static void OnPage(void* context, const uint8_t* page, int32_t value) {
        auto* self = static_cast<PageLog*>(context);
        if ((value & 0xFF) != 0xFF) {
            ReportedPage& p = self->pages[value];
            std::copy_n(page, p.bytes.size(), p.bytes.begin());
            p.headerField = self->lastHeaderField;
            ++self->reports;
        }
        self->lastHeaderField = self->field;  // the header that closed this page opens the next
    }
};

// " Mo 15.01 HH:MM:SS" for a field of a run that started at the test start time.
std::string HeaderClock(uint64_t field) {
    const int seconds = 20 * 3600 + 14 * 60 + 58 + static_cast<int>(field / 50);
    char text[32];
    std::snprintf(text, sizeof text, " Mo 15.01 %02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

std::string Row(const ReportedPage& page, int row) {
    return TextAt(page.bytes.data() + 40 * row, 40);
}

std::string Padded(const std::string& s) {
    return s + std::string(40 - s.size(), ' ');
}

class PagesRoundTrip : public ::testing::TestWithParam<SignalCase> {
protected:
    void Receive() {
        CChain chain(TestStation(), TestStart(), OptionsOf(GetParam()));
        ASSERT_TRUE(chain.Ready());
        m_decoder = std::make_unique<CPageDecoder>();
        ASSERT_TRUE(m_decoder->IsReady());
        const uint64_t fields = 2 * chain.Generator().CycleFields() + 2;
        for (uint64_t n = 0; n < fields; ++n) {
            m_log.field = chain.Step();
            m_decoder->DecodePages(chain.Slicer().Lines(), &PageLog::OnPage, &m_log);
        }
    }
    const ReportedPage* Page(int magazine, int page) const {
        const auto it = m_log.pages.find(magazine * 256 + page);
        return it == m_log.pages.end() ? nullptr : &it->second;
    }

    std::unique_ptr<CPageDecoder> m_decoder;
    PageLog m_log;
};

TEST_P(PagesRoundTrip, IndexScheduleAndStationPagesAssemble) {
    Receive();
    const ReportedPage* index = Page(1, 0x00);
    const ReportedPage* today = Page(1, 0x01);
    const ReportedPage* station = Page(1, 0x02);
    ASSERT_NE(index, nullptr);
    ASSERT_NE(today, nullptr);
    ASSERT_NE(station, nullptr);
    EXPECT_NE(Page(1, 0xDF), nullptr) << "the guide page is a page like any other";

    // Umlauts travel on the German national positions: { | } ~ [ \ ].
    struct Expected {
        const ReportedPage* page;
        int row;
        const char* text;
    };
    const Expected rows[] = {
        {index, 2, " Zweites Pr}f"},
        {index, 4, " Index"},
        {index, 6, " 101  Today's programmes"},
        {index, 7, " 102  Station information"},
        {index, 1, ""},
        {today, 1, " Today's programmes 15.01.2024  1/1"},
        {today, 3, " 00:30  Nachtprogramm"},
        {today, 4, " 06:00  Fr}hst}ck"},
        {today, 5, " 20:15  Tatort: ]ber Grenzen"},
        {today, 6, " 22:00  Sp{tnachrichten"},
        {today, 7, ""},
        {station, 2, " Zweites Pr}f"},
        {station, 4, " VPS country   D"},
        {station, 5, " VPS network   C2"},
        {station, 6, " Network code  0DC2"},
        {station, 8, " Programmes today 4"},
        {station, 23, ""},
    };
    for (const Expected& e : rows) {
        const char* which = e.page == index ? "100" : e.page == today ? "101" : "102";
        EXPECT_EQ(Row(*e.page, e.row), Padded(e.text)) << "page " << which << " row " << e.row;
    }
    const char prefix[] = {0x02, 'P', '1', '0', '1', 0x07, 0x20, 0x20};
    EXPECT_EQ(TextAt(today->bytes.data(), 8), std::string(prefix, 8));
}

TEST_P(PagesRoundTrip, HeadersCarryControlBitsAndTheClockOfTheirField) {
    Receive();
    ASSERT_GT(m_log.reports, 4);
    for (const auto& [number, page] : m_log.pages) {
        const std::string header = TextAt(page.bytes.data() + CPageDecoder::kHeaderText, 32);
        char label[8];
        std::snprintf(label, sizeof label, "%X%02X", number >> 8, number & 0xFF);
        // Columns 0-13 hold the page number and the start of the station name.
        EXPECT_EQ(header.substr(0, 14), std::string(label) + " Zweites Pr") << label;
        EXPECT_EQ(header.substr(14), HeaderClock(page.headerField)) << label;
        EXPECT_EQ(page.bytes[CPageDecoder::kNationalOption], 1) << label << ": German option";
        const bool guide = (number & 0xFF) == 0xDF;
        // Text pages: erase page (C4) and serial mode (C11); the guide page: serial mode.
        EXPECT_EQ(page.bytes[CPageDecoder::kControlBits], guide ? 0x01 : 0x81) << label;
        if (!guide) {
            EXPECT_EQ(page.bytes[CPageDecoder::kSubcodeLow], 0) << label;
            EXPECT_EQ(page.bytes[CPageDecoder::kSubcodeHigh], 0) << label;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, PagesRoundTrip, ::testing::ValuesIn(kSignalCases), CaseName);

}  // namespace
}  // namespace roundtrip
