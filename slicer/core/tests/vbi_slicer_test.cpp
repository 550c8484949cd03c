/*
 * Drives CVbiSlicer with synthetic fields. RenderBits draws packets or VPS half-bits as
 * raised-cosine pulses into a buffer, SliceField reads the buffer, and the tests compare the
 * 45-byte slots of Lines() and the record in Vps(). The buffer length selects the layout, either
 * 16 lines of 1440 samples or 18 lines of 2000, and each layout has its own bit period, start
 * positions and framing rules. Slots are cleared for each field, while the VPS record persists
 * across fields until ClearVps, which several tests rely on.
 */
#include "slicer/core/vbi_slicer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "slicer/core/tests/teletext_fixture.h"

namespace slicer {
namespace {

using namespace slicer::testing;

// Samples per bit and per half-bit. In the 1440-sample layout 255184 / 65536 is about 3.89 and
// 353894 / 65536 about 5.40; in the 2000-sample layout 532 / 104 is about 5.12 and 341 / 48 about
// 7.10.
constexpr double kShortBit = 255184.0 / 65536.0;
constexpr double kShortHalfBit = 353894.0 / 65536.0;
constexpr double kLongBit = 532.0 / 104.0;     // 13 bytes in 532 samples
constexpr double kLongHalfBit = 341.0 / 48.0;  // 6 bytes of half-bits in 341 samples
// 23040 is 16 lines of 1440 samples and 36000 is 18 lines of 2000.
constexpr std::size_t kShortField = 23040;
constexpr std::size_t kLongField = 36000;

struct Field {
    // Lines that are not rendered stay at 16, the black level of LineLook, and so read as empty.
    explicit Field(std::size_t length) : bytes(length, 16) {}
    std::uint8_t* Line(std::size_t index, std::size_t lineLength) {
        return bytes.data() + index * lineLength;
    }
    std::vector<std::uint8_t> bytes;
};

Slot NumberedPacket(int magazine, int row, int seed) {
    Slot slot = Packet(magazine, row);
    // Bytes 5-44 get characters 0x20 + (seed * 7 + n) % 90, which run from 0x20 to 0x79; seed 3
    // gives 0x3A at byte 5, and different seeds give different text.
    for (int n = 5; n < 45; ++n)
        slot[static_cast<std::size_t>(n)] = Txt(static_cast<unsigned char>(0x20 + (seed * 7 + n) % 90));
    return slot;
}

Slot SlotOf(const SlicedLines& lines, std::size_t index) {
    return Slot(lines.begin() + static_cast<long>(index * 45),
                lines.begin() + static_cast<long>(index * 45 + 45));
}

// A line without a packet may keep the run-in bytes read before the check that failed.
Slot NoPacket(const SlicedLines& lines, std::size_t index) {
    Slot slot = SlotOf(lines, index);
    // Zeroing the run-in lets an empty line compare equal to 45 zero bytes, while any later byte
    // written still fails the comparison.
    slot[0] = slot[1] = 0;
    return slot;
}

class SlicerTest : public ::testing::Test {
protected:
    std::unique_ptr<CVbiSlicer> slicer = std::make_unique<CVbiSlicer>();
    void Slice(const Field& field) { slicer->SliceField(field.bytes.data(), field.bytes.size()); }
    void Slice(const Field& field, std::size_t length) { slicer->SliceField(field.bytes.data(), length); }
};

// The looks vary swing, black level and noise; the low-gain case leaves only 50 levels between
// black and white.
const LineLook kLooks[] = {
    {16, 200, 0},   // clean
    {60, 110, 0},   // low gain
    {120, 250, 0},  // raised black level
    {20, 190, 6},   // noise
};

TEST_F(SlicerTest, ShortLayoutSlicesPacketsOnAnyLine) {
    for (const LineLook& look : kLooks) {
        Field field(kShortField);
        const std::size_t lines[] = {0, 7, 15};
        for (std::size_t line : lines) {
            // The first bit is centred at sample 30, and a per-line seed gives each noisy line its
            // own noise.
            RenderBits(field.Line(line, 1440), 1440,
                       BitsOf(NumberedPacket(1, static_cast<int>(line), static_cast<int>(line))), 30,
                       kShortBit, look, static_cast<unsigned>(line + 1));
        }
        Slice(field);
        for (std::size_t line = 0; line < 16; ++line) {
            const bool expected = line == 0 || line == 7 || line == 15;
            if (expected) {
                EXPECT_EQ(SlotOf(slicer->Lines(), line),
                          NumberedPacket(1, static_cast<int>(line), static_cast<int>(line)))
                    << "line " << line << " low " << look.low;
            } else {
                EXPECT_EQ(NoPacket(slicer->Lines(), line), Slot(45, 0)) << "line " << line;
            }
        }
    }
}

TEST_F(SlicerTest, ShortLayoutReadsFullSwingSignals) {
    // Black at 0 and white at 255: the threshold is 127 and the ones lie 128 above it.
    const LineLook fullSwing{0, 255, 0};
    const Slot packet = NumberedPacket(3, 4, 9);
    Field field(kShortField);
    RenderBits(field.Line(2, 1440), 1440, BitsOf(packet), 30, kShortBit, fullSwing);
    const VpsFields vps{2, 0xD5, 0xC7, 24, 11, 20, 45, 0x42};
    RenderBits(field.Line(9, 1440), 1440, VpsHalfBits(VpsBytes(vps)), 60, kShortHalfBit, fullSwing);
    Slice(field);
    EXPECT_EQ(SlotOf(slicer->Lines(), 2), packet);
    EXPECT_EQ(slicer->Vps().valid, 1u);
    EXPECT_EQ(slicer->Vps().network, 0xC7);
    EXPECT_EQ(slicer->Vps().pty, 0x42);
}

TEST_F(SlicerTest, ShortLayoutRepairsLateRunIn) {
    // Missing first run-in cycles make the slicer start two or four bits late; the
    // second run-in byte then reads 0xAB or 0xAE and is repaired.
    const Slot packet = NumberedPacket(2, 5, 3);
    for (int missing : {1, 2}) {
        std::vector<int> bits = BitsOf(packet);
        // Bits 0 and 2 are the first ones of the 0xAA run-in, so zeroing them removes one or two
        // whole cycles.
        for (int cycle = 0; cycle < missing; ++cycle) bits[static_cast<std::size_t>(2 * cycle)] = 0;
        Field field(kShortField);
        RenderBits(field.Line(3, 1440), 1440, bits, 30, kShortBit, kLooks[0]);
        Slice(field);
        EXPECT_EQ(SlotOf(slicer->Lines(), 3), packet) << missing;
    }
}

TEST_F(SlicerTest, ShortLayoutFramingCodes) {
    Slot inverted = NumberedPacket(0, 1, 1);
    // 0xE4 with every bit flipped is 0x1B, and that byte is accepted as it stands. 0xE5 is
    // refused, leaving only the two run-in bytes and nothing from the framing byte on.
    inverted[2] = 0x1B;
    Slot wrong = NumberedPacket(0, 1, 1);
    wrong[2] = 0xE5;
    Field field(kShortField);
    RenderBits(field.Line(1, 1440), 1440, BitsOf(inverted), 30, kShortBit, kLooks[0]);
    RenderBits(field.Line(2, 1440), 1440, BitsOf(wrong), 30, kShortBit, kLooks[0]);
    Slice(field);
    EXPECT_EQ(SlotOf(slicer->Lines(), 1), inverted);
    Slot runInOnly(45, 0);
    runInOnly[0] = runInOnly[1] = 0xAA;
    EXPECT_EQ(SlotOf(slicer->Lines(), 2), runInOnly);
}

TEST_F(SlicerTest, TableIsClearedBeforeEveryField) {
    Field field(kShortField);
    RenderBits(field.Line(4, 1440), 1440, BitsOf(NumberedPacket(3, 2, 2)), 30, kShortBit, kLooks[0]);
    Slice(field);
    ASSERT_EQ(slicer->Lines()[4 * 45 + 2], 0xE4);
    // A blank field must leave slot 4 empty rather than holding the packet from the previous call.
    Slice(Field(kShortField));
    EXPECT_EQ(NoPacket(slicer->Lines(), 4), Slot(45, 0));
}

TEST_F(SlicerTest, LayoutIsChosenByLengthAndShortBuffersStayInside) {
    // The same 1440-sample picture read with any other length is a 2000-sample layout.
    Field field(kShortField);
    RenderBits(field.Line(0, 1440), 1440, BitsOf(NumberedPacket(1, 1, 1)), 30, kShortBit, kLooks[0]);
    Slice(field);
    EXPECT_EQ(slicer->Lines()[2], 0xE4);

    Field longField(kLongField);
    RenderBits(longField.Line(17, 2000), 2000, BitsOf(NumberedPacket(1, 3, 4)), 100, kLongBit, kLooks[0]);
    Slice(longField);
    EXPECT_EQ(SlotOf(slicer->Lines(), 17), NumberedPacket(1, 3, 4));
    // Cut inside the last line: what is present is sliced, nothing past the end is read.
    for (std::size_t length :
         {kLongField - 100, kLongField - 1990, std::size_t{17 * 2000}, std::size_t{0}, std::size_t{1}}) {
        std::vector<std::uint8_t> exact(longField.bytes.begin(),
                                        longField.bytes.begin() + static_cast<long>(length));
        slicer->SliceField(exact.data(), exact.size());
        if (length <= 17 * 2000) {
            EXPECT_EQ(NoPacket(slicer->Lines(), 17), Slot(45, 0)) << length;
        }
    }
}

TEST_F(SlicerTest, LongLayoutSlicesPacketsForEveryRunInStart) {
    // Run-ins starting before the search window make the framing code follow the
    // found peak by 21, 31 or 41 samples.
    for (const LineLook& look : kLooks) {
        // 100 - 4 × 5.12 is about 79.5 and 100 - 6 × 5.12 is about 69.3.
        for (double first : {100.0, 100.0 - 4 * kLongBit, 100.0 - 6 * kLongBit}) {
            Field field(kLongField);
            for (std::size_t line : {0, 9, 17}) {
                RenderBits(field.Line(line, 2000), 2000, BitsOf(NumberedPacket(4, static_cast<int>(line), 5)),
                           first, kLongBit, look, static_cast<unsigned>(line + 3));
            }
            Slice(field);
            for (std::size_t line = 0; line < 18; ++line) {
                const bool expected = line == 0 || line == 9 || line == 17;
                const Slot got = expected ? SlotOf(slicer->Lines(), line) : NoPacket(slicer->Lines(), line);
                const Slot want = expected ? NumberedPacket(4, static_cast<int>(line), 5) : Slot(45, 0);
                EXPECT_EQ(got, want) << "line " << line << " first " << first << " low " << look.low;
            }
        }
    }
}

TEST_F(SlicerTest, LongLayoutFramingNibbles) {
    struct Case {
        std::uint8_t framing;
        bool passes;
    };
    for (const Case& c : {Case{0xE4, true}, Case{0xE5, true}, Case{0x24, true}, Case{0x27, false}}) {
        Slot packet = NumberedPacket(5, 1, 2);
        packet[2] = c.framing;
        Field field(kLongField);
        RenderBits(field.Line(2, 2000), 2000, BitsOf(packet), 100, kLongBit, kLooks[0]);
        Slice(field);
        Slot want = packet;
        // A failed framing check keeps the run-in and framing bytes and leaves bytes 3-44 zero;
        // 0xE5, which the 1440-sample layout refuses, passes here.
        if (!c.passes) std::fill(want.begin() + 3, want.end(), 0);
        EXPECT_EQ(SlotOf(slicer->Lines(), 2), want) << std::hex << int{c.framing};
    }
}

TEST_F(SlicerTest, LongLayoutRunInSpacingLimits) {
    struct Case {
        int widths[4];  // cycles 2-5 of the run-in; their sum is the measured spacing
        bool teletext;
    };
    const Case cases[] = {
        {{9, 10, 9, 10}, false},    // 38
        {{10, 10, 10, 9}, true},    // 39
        {{11, 11, 11, 10}, true},   // 43
        {{11, 11, 11, 11}, false},  // 44
    };
    for (const Case& c : cases) {
        Field field(kLongField);
        std::uint8_t* line = field.Line(3, 2000);
        std::size_t rise = 100;
        // Draws eight square cycles from sample 100, each high for width / 2 samples (4 for width
        // 9) and low for the rest. Only cycles 2-5 take the case widths, so a measured spacing of
        // 39 to 43 samples is accepted.
        for (int cycle = 0; cycle < 8; ++cycle) {
            const int width = (cycle >= 1 && cycle <= 4) ? c.widths[cycle - 1] : 10;
            for (int x = 0; x < width / 2; ++x) line[rise + static_cast<std::size_t>(x)] = 200;
            rise += static_cast<std::size_t>(width);
        }
        Slice(field);
        // Byte 0 of slot 3 reads 0xAA only when the run-in was taken as teletext.
        EXPECT_EQ(slicer->Lines()[3 * 45] == 0xAA, c.teletext)
            << c.widths[0] << c.widths[1] << c.widths[2] << c.widths[3];
    }
}

class VpsTest : public SlicerTest {
protected:
    // Every field gets a distinct value, so a field read from the wrong bits would show.
    static constexpr VpsFields kFields{2, 0xD5, 0xC7, 24, 11, 20, 45, 0x42};

    void RenderShortVps(Field& field, const std::vector<int>& half, std::size_t line = 9) {
        // VPS half-bits start at sample 60 in the 1440-sample layout and at 150 in the 2000-sample
        // one.
        RenderBits(field.Line(line, 1440), 1440, half, 60, kShortHalfBit, kLooks[0]);
    }
    void RenderLongVps(Field& field, const std::vector<int>& half, std::size_t line = 9) {
        RenderBits(field.Line(line, 2000), 2000, half, 150, kLongHalfBit, kLooks[0]);
    }
    void ExpectFields(const VpsFields& f) {
        const VpsState& vps = slicer->Vps();
        EXPECT_EQ(vps.valid, 1u);
        EXPECT_EQ(vps.pcs, f.pcs);
        EXPECT_EQ(vps.countryByte, f.country);
        EXPECT_EQ(vps.network, f.network);
        EXPECT_EQ(vps.day, f.day);
        EXPECT_EQ(vps.month, f.month);
        EXPECT_EQ(vps.hour, f.hour);
        EXPECT_EQ(vps.minute, f.minute);
        EXPECT_EQ(vps.pty, f.pty);
    }
    // Index of the first half-bit of bit `bit` (7 = most significant) of VPS byte `byte`.
    static std::size_t HalfBitIndex(std::size_t byte, int bit) {
        // 32 half-bits of run-in and start code come first, then 16 per byte and 2 per bit; byte
        // 13 bit 7 is at 32 + 160 + 0 = 192.
        return 32 + (byte - 3) * 16 + (7 - bit) * 2;
    }
};

TEST_F(VpsTest, DecodedOnLineNineInBothLayouts) {
    Field shortField(kShortField);
    RenderShortVps(shortField, VpsHalfBits(VpsBytes(kFields)));
    Slice(shortField);
    ExpectFields(kFields);

    slicer->ClearVps();
    Field longField(kLongField);
    RenderLongVps(longField, VpsHalfBits(VpsBytes(kFields)));
    Slice(longField);
    ExpectFields(kFields);
    // Slot 9 carries the start code bytes 0x8A and 0x99 at positions 2 and 3.
    EXPECT_EQ(slicer->Lines()[9 * 45 + 2], 0x8A);  // half-bit data in slot 9
    EXPECT_EQ(slicer->Lines()[9 * 45 + 3], 0x99);
}

TEST_F(VpsTest, OnlyLineNineCarriesVps) {
    Field shortField(kShortField);
    RenderShortVps(shortField, VpsHalfBits(VpsBytes(kFields)), 8);
    Slice(shortField);
    Field longField(kLongField);
    RenderLongVps(longField, VpsHalfBits(VpsBytes(kFields)), 10);
    Slice(longField);
    EXPECT_EQ(slicer->Vps().valid, 0u);
}

TEST_F(VpsTest, BiphaseViolation) {
    // Minute 45 = 101101; its top bit is bit 7 of byte 13.
    std::vector<int> half = VpsHalfBits(VpsBytes(kFields));
    // The weight-32 bit of minute 45 sits in byte 13 bit 7 because the minute is shifted left by
    // two; two high half-bits do not form a valid biphase pair.
    half[HalfBitIndex(13, 7)] = half[HalfBitIndex(13, 7) + 1] = 1;  // (1, 1)

    // 1440-sample layout: the whole line is refused, the old record stays.
    Field shortField(kShortField);
    // A valid record with other values is loaded first, so it is visible that the violating line
    // changed nothing.
    RenderShortVps(shortField, VpsHalfBits(VpsBytes({1, 0x31, 0x22, 3, 4, 5, 6, 7})));
    Slice(shortField);
    Field violated(kShortField);
    RenderShortVps(violated, half);
    Slice(violated);
    ExpectFields({1, 0x31, 0x22, 3, 4, 5, 6, 7});

    // 2000-sample layout: the violating bit reads 0 and the record is taken.
    slicer->ClearVps();
    Field longField(kLongField);
    RenderLongVps(longField, half);
    Slice(longField);
    VpsFields expected = kFields;
    // The violating top bit reads 0, so 45 loses its weight of 32 and reads 13.
    expected.minute = 45 - 32;
    ExpectFields(expected);
}

TEST_F(VpsTest, LongLayoutKeepsNetworkAndCountryWhenUnset) {
    Field first(kLongField);
    RenderLongVps(first, VpsHalfBits(VpsBytes(kFields)));
    Slice(first);
    // Country 0x00 and network 0xFF count as unset: the 2000-sample layout keeps the earlier 0xD5
    // and 0xC7 while the other fields update.
    VpsFields unset = {1, 0x00, 0xFF, 2, 3, 4, 5, 6};
    Field second(kLongField);
    RenderLongVps(second, VpsHalfBits(VpsBytes(unset)));
    Slice(second);
    unset.country = kFields.country;
    unset.network = kFields.network;
    ExpectFields(unset);
}

TEST_F(VpsTest, ClearResetsEveryField) {
    Field field(kShortField);
    RenderShortVps(field, VpsHalfBits(VpsBytes(kFields)));
    Slice(field);
    slicer->ClearVps();
    const VpsState& vps = slicer->Vps();
    EXPECT_EQ(vps.valid, 0u);
    EXPECT_EQ(vps.network, 0);
    EXPECT_EQ(vps.minute, 0);
}

}  // namespace
}  // namespace slicer
