/*
 * Checks the Hamming 8/4 and text-byte helpers against the Ham and Txt encoders. Every codeword
 * decodes, single errors are corrected only in some bit positions, and double errors are refused.
 * DataNibble reads the data bits whatever the parity, and TextChar reverses a parity-checked
 * character byte.
 */
#include "slicer/core/hamming.h"

#include <gtest/gtest.h>

#include "slicer/core/tests/teletext_fixture.h"

namespace slicer {
namespace {

using testing::Ham;
using testing::Txt;

TEST(Hamming84, AcceptsEveryCodewordAndExactlyEightyBytes) {
    for (unsigned n = 0; n < 16; ++n) EXPECT_EQ(DecodeHamming84(Ham(n)), static_cast<int>(n)) << n;
    int accepted = 0;
    // The 80 accepted bytes are the 16 codewords plus 16 × 4 single-error bytes from the four
    // correctable positions; codewords differ in at least four bits, so none of these bytes
    // coincide.
    for (unsigned b = 0; b < 256; ++b) accepted += DecodeHamming84(static_cast<std::uint8_t>(b)) >= 0;
    EXPECT_EQ(accepted, 80);
}

TEST(Hamming84, SingleErrorsByBitPosition) {
    struct Case {
        const char* bit;
        std::uint8_t mask;
        bool accepted;
    };
    // Bits in reception order: P1 D1 P2 D2 P3 D3 P4 D4 from bit 7 down.
    const Case cases[] = {
        {"P1", 0x80, false}, {"D1", 0x40, false}, {"P2", 0x20, false}, {"D2", 0x10, true},
        {"P3", 0x08, false}, {"D3", 0x04, true},  {"P4", 0x02, true},  {"D4", 0x01, true},
    };
    for (const Case& c : cases) {
        for (unsigned n = 0; n < 16; ++n) {
            const int got = DecodeHamming84(static_cast<std::uint8_t>(Ham(n) ^ c.mask));
            EXPECT_EQ(got, c.accepted ? static_cast<int>(n) : -1) << c.bit << " nibble " << n;
        }
    }
}

TEST(Hamming84, RejectsDoubleErrors) {
    for (unsigned n = 0; n < 16; ++n) {
        for (int a = 0; a < 8; ++a) {
            for (int b = a + 1; b < 8; ++b) {
                const auto byte = static_cast<std::uint8_t>(Ham(n) ^ (1u << a) ^ (1u << b));
                EXPECT_EQ(DecodeHamming84(byte), -1) << n << " bits " << a << "," << b;
            }
        }
    }
}

TEST(Hamming84, DataNibbleIgnoresParity) {
    for (unsigned n = 0; n < 16; ++n) {
        EXPECT_EQ(DataNibble(Ham(n)), n);
        // 0xAA flips bits 7, 5, 3 and 1, which are P1 to P4.
        EXPECT_EQ(DataNibble(static_cast<std::uint8_t>(Ham(n) ^ 0xAA)), n);  // all parity bits flipped
    }
}

TEST(TextBytes, CharacterIsBitReversedAndParityChecked) {
    for (unsigned c = 0x20; c < 0x7F; ++c) {
        EXPECT_TRUE(HasOddParity(Txt(static_cast<unsigned char>(c))));
        EXPECT_EQ(TextChar(Txt(static_cast<unsigned char>(c))), c);
        EXPECT_FALSE(HasOddParity(static_cast<std::uint8_t>(Txt(static_cast<unsigned char>(c)) ^ 1)));
    }
    // Bit 7 holds character bit 0 and bit 1 holds character bit 6, so 0x80 reads 0x01 and 0x02
    // reads 0x40; bit 0 is parity only.
    EXPECT_EQ(TextChar(0x80), 0x01);
    EXPECT_EQ(TextChar(0x02), 0x40);
}

}  // namespace
}  // namespace slicer
