// What the client callback receives per mode, for real fields of both layouts.
#include "slicer/filter/tests/kivline_fixture.h"
#include "slicer/filter/tests/station_fields.h"

#include "slicer/core/hamming.h"
#include "slicer/core/slicer_types.h"
#include "slicer/core/teletext_packet.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace slicer::testing {
namespace {

using namespace platform;
using zem::vcard::EVbiLayout;

// Runs every test once per VBI layout. m_fields is built from the test parameter when the fixture
// is constructed.
class KivlineModes : public KivlineFixture, public ::testing::WithParamInterface<EVbiLayout> {
protected:
    void SetUp() override {
        KivlineFixture::SetUp();
        ASSERT_TRUE(m_fields.ok());
        // The 1440-sample layout is connected as VbiType(16, 1440), and the other layout as
        // VbiType(18, 2000).
        const bool shortLayout = GetParam() == EVbiLayout::Samples1440;
        Connect(shortLayout ? VbiType(16, 1440) : VbiType(18, 2000), 36000);
    }
    StationFields m_fields{GetParam()};
};

TEST_P(KivlineModes, RawSamplesGiveTheBufferAndItsLength) {
    CallbackRecorder recorder(64);
    Start(kModeRawSamples);
    const std::vector<std::uint8_t> field = m_fields.Next();
    ASSERT_EQ(m_source->Send(field), S_OK);
    // Sends only the first 1000 bytes. The callback value reports the length sent, not the size of
    // the field.
    ASSERT_EQ(m_source->Send(field.data(), 1000), S_OK);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].value, static_cast<std::int32_t>(field.size()));
    // The bytes the recorder kept from the start of the first call equal the start of the field.
    EXPECT_TRUE(std::equal(recorder.calls[0].head.begin(), recorder.calls[0].head.end(), field.begin()));
    EXPECT_EQ(recorder.calls[1].value, 1000);
    // Raw samples are not sliced: no VPS either.
    EXPECT_EQ(m_control->IsVpsValid(), 0);
}

TEST_P(KivlineModes, SlicedLinesOncePerSampleWithPacketsAndVps) {
    CallbackRecorder recorder(kSlicedLinesSize);
    Start(kModeSlicedLines);
    constexpr int kFields = 6;
    for (int n = 0; n < kFields; ++n) ASSERT_EQ(m_source->Send(m_fields.Next()), S_OK);
    // Exactly one callback per field, each with the value 810.
    ASSERT_EQ(recorder.calls.size(), static_cast<std::size_t>(kFields));
    int packets = 0;
    for (const Call& call : recorder.calls) {
        EXPECT_EQ(call.value, 810);
        // Scans each of the kSlotCount slots in the call's data, kSlotSize bytes apart. A slot
        // counts as a packet when its address decodes, and every such address belongs to magazine
        // 1.
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            PacketAddress address{};
            if (DecodePacketAddress(call.head.data() + slot * kSlotSize, address)) {
                EXPECT_EQ(address.magazine, 1);
                ++packets;
            }
        }
    }
    // Eight lines per field over six fields would give 48 packets, so this allows two misses: at
    // least 46.
    EXPECT_GE(packets, kFields * 8 - 2);  // eight teletext lines per field

    EXPECT_EQ(m_control->IsVpsValid(), 1);
    EXPECT_EQ(m_control->GetVpsCountry(), kStationVpsCountry);
    EXPECT_EQ(m_control->GetVpsNetwork(), kStationVpsNetwork);
    EXPECT_EQ(m_control->GetVpsPcs(), 2);  // stereo
    EXPECT_EQ(m_control->GetVpsDay(), 15);
    EXPECT_EQ(m_control->GetVpsMonth(), 1);
    EXPECT_EQ(m_control->GetVpsHour(), 20);  // "Krimi" announced for 20:15
    EXPECT_EQ(m_control->GetVpsMinute(), 15);
    EXPECT_EQ(m_control->GetVpsPty(), 0x22);

    EXPECT_EQ(m_control->ClearVps(), S_OK);
    EXPECT_EQ(m_control->IsVpsValid(), 0);
    EXPECT_EQ(m_control->GetVpsCountry(), 0xFF);
    // After the clear, the country is back to 0xFF and the hour is back to 0.
    EXPECT_EQ(m_control->GetVpsHour(), 0);
    // The clear also reaches the slicer: a second field (no VPS line) keeps it clear.
    m_fields.Next();  // skip a first field
    ASSERT_EQ(m_source->Send(m_fields.Next()), S_OK);
    EXPECT_EQ(m_control->IsVpsValid(), 0);
    ASSERT_EQ(m_source->Send(m_fields.Next()), S_OK);
    EXPECT_EQ(m_control->IsVpsValid(), 1);  // the next first field brings it back
}

TEST_P(KivlineModes, TeletextPagesReportedPerHeader) {
    CallbackRecorder recorder(1280);
    Start(kModeTeletextPages);
    // One full cycle of the station's fields plus two more.
    const std::uint64_t fields = m_fields.CycleFields() + 2;
    for (std::uint64_t n = 0; n < fields; ++n) ASSERT_EQ(m_source->Send(m_fields.Next()), S_OK);
    ASSERT_FALSE(recorder.calls.empty());
    // The first header reports "no page yet": page 0xFF of magazine 0.
    EXPECT_EQ(recorder.calls[0].value, 0x00FF);
    std::set<std::int32_t> pages;
    for (std::size_t i = 1; i < recorder.calls.size(); ++i) {
        EXPECT_NE(recorder.calls[i].data, nullptr);
        pages.insert(recorder.calls[i].value);
    }
    EXPECT_TRUE(pages.count(0x100)) << "index page";
    EXPECT_TRUE(pages.count(0x101)) << "programme page";
    EXPECT_TRUE(pages.count(0x1DF)) << "guide page";
    // The slot of page 100 shows the station name in its header row.
    const auto index = std::find_if(recorder.calls.begin(), recorder.calls.end(),
                                    [](const Call& c) { return c.value == 0x100; });
    ASSERT_NE(index, recorder.calls.end());
    // The first 40 bytes of that call's data hold the header row, which must contain "Zweites".
    const std::string header(reinterpret_cast<const char*>(index->head.data()), 40);
    EXPECT_NE(header.find("Zweites"), std::string::npos) << header;
}

TEST_P(KivlineModes, GuideCollectionReportsProgressPerPacket) {
    CallbackRecorder recorder;
    Start(kModeEpg);
    const std::uint64_t fields = m_fields.CycleFields() + 2;
    for (std::uint64_t n = 0; n < fields; ++n) ASSERT_EQ(m_source->Send(m_fields.Next()), S_OK);
    // After a full cycle the guide page has been seen.
    EXPECT_EQ(m_control->IsEpgPageSeen(), 1);
    ASSERT_FALSE(recorder.calls.empty());
    std::int32_t last = 0;
    // Each progress callback carries no data, and its value is a percentage that never falls and
    // never passes 100.
    for (const Call& call : recorder.calls) {
        EXPECT_EQ(call.data, nullptr);
        EXPECT_GE(call.value, last);  // networks received only grow
        EXPECT_LE(call.value, 100);
        last = call.value;
    }
    // Programmes of networks 0 and 1 arrived; network number 0 never counts.
    EXPECT_EQ(last, 1 * 100 / 27);
    EXPECT_EQ(m_control->EndCapture(), S_OK);
    // A new capture starts a new session.
    EXPECT_EQ(m_control->BeginCapture(), S_OK);
    // BeginCapture resets IsEpgPageSeen to 0.
    EXPECT_EQ(m_control->IsEpgPageSeen(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, KivlineModes,
                         ::testing::Values(EVbiLayout::Samples1440, EVbiLayout::Samples2000),
                         [](const auto& param) {
                             // Gives each instantiation a readable name suffix instead of an
                             // index.
                             return param.param == EVbiLayout::Samples1440 ? std::string("Samples1440")
                                                                           : std::string("Samples2000");
                         });

}  // namespace
}  // namespace slicer::testing
