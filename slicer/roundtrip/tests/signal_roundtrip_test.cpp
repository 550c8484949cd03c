// Slicing: every teletext packet the generator puts on a line comes out of the slicer
// byte for byte, and the VPS record carries the station's codes and programme label.
#include <gtest/gtest.h>

#include <algorithm>

#include "slicer/roundtrip/tests/roundtrip_fixture.h"

namespace roundtrip {
namespace {

class SignalRoundTrip : public ::testing::TestWithParam<SignalCase> {};

bool IsFramingCode(uint8_t b) {
    return (b & 0x0F) == 0x4 || (b >> 4) == 0xE;
}

TEST_P(SignalRoundTrip, EveryTeletextPacketArrivesUnchanged) {
    const SignalCase& c = GetParam();
    CChain chain(TestStation(), TestStart(), OptionsOf(c));
    ASSERT_TRUE(chain.Ready());
    const auto& gen = chain.Generator();
    const uint64_t fields = std::max<uint64_t>(200, 2 * gen.CycleFields() + 2);
    const size_t lines = gen.FieldBytes() == slicer::CVbiSlicer::kShortLayoutLength
                             ? slicer::CVbiSlicer::kShortLineCount
                             : slicer::CVbiSlicer::kLongLineCount;
    size_t packets = 0, wrong = 0;
    for (uint64_t n = 0; n < fields; ++n) {
        const uint64_t field = chain.Step();
        const uint8_t* table = chain.Slicer().Lines().data();
        for (size_t line = 0; line < lines; ++line) {
            const uint8_t* slot = table + line * slicer::kSlotSize;
            zem::vcard::TeletextPacket sent{};
            if (!gen.PacketOnLine(field, line, sent)) {
                // Noise on an empty line may pass the run-in test by chance; a clean
                // blank line never does.
                if (c.noise == 0) {
                    EXPECT_FALSE(IsFramingCode(slot[2]) && line != slicer::CVbiSlicer::kVpsLine)
                        << "field " << field << " line " << line;
                }
                continue;
            }
            ++packets;
            bool same = slot[0] == 0xAA && slot[1] == 0xAA && slot[2] == 0xE4;
            for (size_t k = 0; k < sent.size(); ++k) same = same && slot[3 + k] == Reversed(sent[k]);
            if (!same && ++wrong <= 3) ADD_FAILURE() << "field " << field << " line " << line << " differs";
        }
    }
    EXPECT_EQ(wrong, 0u) << "of " << packets << " packets";
    EXPECT_EQ(packets, fields * 8);
}

// The label the station's VPS line carries at a local time of the run.
struct Label {
    uint8_t day, month, hour, minute, pty;
};

TEST_P(SignalRoundTrip, VpsCarriesStationCodesAndCurrentLabel) {
    const SignalCase& c = GetParam();
    const VbiStation station = TestStation();
    CChain chain(station, TestStart(), OptionsOf(c));
    ASSERT_TRUE(chain.Ready());
    // 20:14:58 start: breakfast television until 20:15:00 (field 100), then the crime series.
    const Label before{15, 1, 6, 0, 0x11}, after{15, 1, 20, 15, 0x22};
    size_t checked = 0;
    for (uint64_t n = 0; n < 300; ++n) {
        if (n % 2 == 0) chain.Slicer().ClearVps();  // a first field: VPS must be read afresh
        const uint64_t field = chain.Step();
        if (field % 2 != 0) continue;
        const slicer::VpsState& vps = chain.Slicer().Vps();
        const Label& want = field < 100 ? before : after;
        ASSERT_EQ(vps.valid, 1u) << "field " << field;
        EXPECT_EQ(vps.pcs, station.m_vpsAudio) << "field " << field;
        EXPECT_EQ(vps.countryByte, station.m_vpsCountry) << "field " << field;
        EXPECT_EQ(vps.network, station.m_vpsNetwork) << "field " << field;
        EXPECT_EQ(vps.day, want.day) << "field " << field;
        EXPECT_EQ(vps.month, want.month) << "field " << field;
        EXPECT_EQ(vps.hour, want.hour) << "field " << field;
        EXPECT_EQ(vps.minute, want.minute) << "field " << field;
        EXPECT_EQ(vps.pty, want.pty) << "field " << field;
        ++checked;
        if (HasFailure()) break;
    }
    EXPECT_EQ(checked, 150u);
}

TEST(SignalRoundTripBetweenProgrammes, VpsSendsTheNoProgrammeLabel) {
    // 21:50: the crime series ended at 21:45, the late news starts at 22:00.
    for (const SignalCase& c : {kSignalCases[0], kSignalCases[1]}) {
        CChain chain(TestStation(), At(2024, 1, 15, 21, 50), OptionsOf(c));
        ASSERT_TRUE(chain.Ready());
        chain.Step();
        const slicer::VpsState& vps = chain.Slicer().Vps();
        ASSERT_EQ(vps.valid, 1u) << c.name;
        EXPECT_EQ(vps.day, 0u) << c.name;
        EXPECT_EQ(vps.month, 15u) << c.name;
        EXPECT_EQ(vps.hour, 30u) << c.name;
        EXPECT_EQ(vps.minute, 63u) << c.name;
        EXPECT_EQ(vps.network, 0xC2u) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalRoundTrip, ::testing::ValuesIn(kSignalCases), CaseName);

}  // namespace
}  // namespace roundtrip
