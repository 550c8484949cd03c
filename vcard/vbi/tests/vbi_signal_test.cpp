// Sample-level properties of the generated fields, read with the tests' own slicer.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "vcard/vbi/tests/test_station.h"
#include "vcard/vbi/tests/vbi_reference.h"
#include "vcard/vbi/vbi_generator.h"

namespace zem::vcard {
namespace {

using testref::kLayouts;
using testref::LayoutFacts;

// Only the layout is taken from the facts. Every other option keeps its default, which is the
// baseline that the tests' expected values assume.
VbiSignalOptions Options(const LayoutFacts& f) {
    VbiSignalOptions o;
    o.m_layout = static_cast<EVbiLayout>(f.m_option);
    return o;
}

// The buffer is sized exactly to FieldBytes. A failed render is recorded as a non-fatal failure,
// and the zero-filled buffer is still returned so the caller's checks run.
std::vector<uint8_t> Field(const CVbiGenerator& gen, uint64_t n) {
    std::vector<uint8_t> buf(gen.FieldBytes());
    EXPECT_TRUE(gen.RenderField(n, buf.data(), buf.size()));
    return buf;
}

// Each parameter is one layout. Every test in the suite starts from the test station configured at
// the same fixed start time.
class VbiSignal : public ::testing::TestWithParam<LayoutFacts> {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            m_gen.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30), Options(GetParam())));
    }
    CVbiGenerator m_gen;
};

TEST_P(VbiSignal, FieldSizeMatchesLayout) {
    const auto& f = GetParam();
    // One byte per sample, so a field is lines × samples per line.
    EXPECT_EQ(m_gen.FieldBytes(), f.m_lines * f.m_samples);
    // A buffer one byte short is rejected. A null pointer is rejected even when the size is right.
    std::vector<uint8_t> wrong(m_gen.FieldBytes() - 1);
    EXPECT_FALSE(m_gen.RenderField(0, wrong.data(), wrong.size()));
    EXPECT_FALSE(m_gen.RenderField(0, nullptr, m_gen.FieldBytes()));
}

// Every teletext line: run-in, framing code, Hamming address for magazine 1, odd parity
// on all 40 data bytes (Hamming code words are odd too), run-in at the documented sample.
TEST_P(VbiSignal, TeletextLinesCarryWellFormedPackets) {
    const auto& f = GetParam();
    // Four fields cover both field parities twice and move the packet numbering through the cycle.
    for (uint64_t n = 0; n < 4; ++n) {
        const auto buf = Field(m_gen, n);
        const auto packets = testref::TeletextPackets(buf.data(), f);
        ASSERT_EQ(packets.size(), 8u) << "field " << n;
        const std::vector<size_t> expectedLines = {0, 1, 2, 3, 4, 5, 6, 7};
        for (size_t i = 0; i < packets.size(); ++i) {
            const auto& p = packets[i];
            EXPECT_EQ(p.m_line, expectedLines[i]);
            // The slicer's first edge must fall within one sample of the layout's teletext start.
            EXPECT_NEAR(p.m_edge, f.m_teletextStart, 1.0);
            const int a0 = testref::UnHam(p.m_bytes[0]), a1 = testref::UnHam(p.m_bytes[1]);
            ASSERT_GE(a0, 0);
            ASSERT_GE(a1, 0);
            // The low three bits of the first address nibble carry the magazine.
            EXPECT_EQ(a0 & 7, 1);
            for (size_t b = 2; b < 42; ++b) EXPECT_TRUE(testref::OddParity(p.m_bytes[b])) << "byte " << b;
            // The row number is rebuilt from the bit above the magazine in a0 and the four bits of
            // a1. Row 0 is a page header, whose bytes 2-9 must all be Hamming code words.
            const int row = (a0 >> 3) | a1 << 1;
            if (row == 0) {
                for (size_t b = 2; b < 10; ++b)
                    EXPECT_GE(testref::UnHam(p.m_bytes[b]), 0) << "header byte " << b;
            }
        }
        // Lines without data stay at the blanking level.
        for (size_t l = 8; l < f.m_lines; ++l) {
            if (l == 9 && n % 2 == 0) continue;
            const uint8_t* line = buf.data() + l * f.m_samples;
            EXPECT_TRUE(std::all_of(line, line + f.m_samples, [](uint8_t s) { return s == 16; }))
                << "line " << l;
        }
    }
}

TEST_P(VbiSignal, RunInHasTheTeletextBitPeriod) {
    const auto& f = GetParam();
    const auto buf = Field(m_gen, 0);
    const uint8_t* s = buf.data();
    std::vector<double> rises;
    // Finds the first eight upward crossings of level 88, roughly midway between blanking 16 and
    // the 160.5 data peak. Each crossing is placed by linear interpolation between the two samples
    // around it.
    for (size_t i = 1; i < f.m_samples && rises.size() < 8; ++i)
        if (s[i - 1] < 88 && s[i] >= 88) rises.push_back(i - 1 + (88.0 - s[i - 1]) / (s[i] - s[i - 1]));
    ASSERT_EQ(rises.size(), 8u);
    // Run-in bits alternate, so rises are two bits apart. Seven intervals separate eight rises. At
    // 27 MHz that is 2 × 27e6 / 6937500 ≈ 7.78 samples.
    const double period = (rises.back() - rises.front()) / 7.0;
    EXPECT_NEAR(period, 2 * f.m_rate / 6937500.0, 0.02);
}

// Band limitation: no step between neighbouring samples is steeper than a raised-cosine
// edge over one bit; bit centres sit exactly at the blanking and data levels.
TEST_P(VbiSignal, EdgesAreBandLimitedAndLevelsExact) {
    const auto& f = GetParam();
    const auto buf = Field(m_gen, 0);
    // Samples per teletext bit, for example 27e6 / 6937500 ≈ 3.89.
    const double period = f.m_rate / 6937500.0;
    // 144.54 is the data amplitude 0.66 × 219. A raised cosine of amplitude A over P samples has
    // peak slope Aπ/(2P), about 58.3 per sample at 27 MHz. The +1 allows for rounding to integers.
    const double maxStep = 144.54 * M_PI / (2 * period) + 1;
    for (size_t l = 0; l < 8; ++l) {
        const uint8_t* s = buf.data() + l * f.m_samples;
        for (size_t i = 1; i < f.m_samples; ++i)
            ASSERT_LE(std::abs(s[i] - s[i - 1]), maxStep) << "line " << l;
        EXPECT_EQ(*std::min_element(s, s + f.m_samples), 16);
        EXPECT_NEAR(*std::max_element(s, s + f.m_samples), 16 + 0.66 * 219, 1.0);
    }
}

TEST_P(VbiSignal, VpsLineCarriesStationAndCurrentLabel) {
    const auto& f = GetParam();
    const auto buf = Field(m_gen, 0);
    const auto vps = testref::ReadVps(buf.data() + 9 * f.m_samples, f);
    ASSERT_TRUE(vps);
    // The lead-in is compared as 32 half-bits, the same constant the generator sends.
    EXPECT_EQ(vps->m_leadIn, 0xAAAA8A99u);
    EXPECT_TRUE(vps->m_biphaseOk);
    const auto& b = vps->m_byte;
    EXPECT_EQ(b[5] >> 6, 2);                           // stereo
    EXPECT_EQ((b[13] & 3) << 2 | b[14] >> 6, 0xD);     // country
    EXPECT_EQ((b[11] & 0xC0) | (b[14] & 0x3F), 0xC2);  // network
    // At the configured time the running programme's label is expected on day 15, month 1, 20:15.
    // The label therefore names the programme's start, not the current time.
    EXPECT_EQ((b[11] >> 1) & 0x1F, 15);                // day
    EXPECT_EQ((b[11] & 1) << 3 | b[12] >> 5, 1);       // month
    EXPECT_EQ(b[12] & 0x1F, 20);                       // hour
    EXPECT_EQ(b[13] >> 2, 15);                         // minute
    EXPECT_EQ(b[15], 0x22);                            // programme type
    // The VPS line's first half-bit sits at the documented sample.
    const auto sliced = testref::SliceLine(buf.data() + 9 * f.m_samples, f.m_samples, f.m_rate / 5e6, 1);
    EXPECT_NEAR(sliced->m_edge, f.m_vpsStart, 1.0);
    // Second fields carry no VPS.
    const auto second = Field(m_gen, 1);
    const uint8_t* line = second.data() + 9 * f.m_samples;
    EXPECT_TRUE(std::all_of(line, line + f.m_samples, [](uint8_t s) { return s == 16; }));
}

// At this start time no programme of the station is running, so the label fields carry the fixed
// no-programme values. The network code is unchanged.
TEST_P(VbiSignal, VpsBetweenProgrammesSendsTheNoProgrammeLabel) {
    const auto& f = GetParam();
    CVbiGenerator gen;
    ASSERT_TRUE(gen.Configure(testref::TestStation(), testref::At(2024, 1, 15, 21, 50), Options(f)));
    const auto buf = Field(gen, 0);
    const auto vps = testref::ReadVps(buf.data() + 9 * f.m_samples, f);
    ASSERT_TRUE(vps);
    const auto& b = vps->m_byte;
    EXPECT_EQ((b[11] >> 1) & 0x1F, 0);
    EXPECT_EQ((b[11] & 1) << 3 | b[12] >> 5, 15);
    EXPECT_EQ(b[12] & 0x1F, 30);
    EXPECT_EQ(b[13] >> 2, 63);
    EXPECT_EQ((b[11] & 0xC0) | (b[14] & 0x3F), 0xC2);
}

TEST_P(VbiSignal, OutputDependsOnlyOnConfigurationSeedAndFieldNumber) {
    const auto& f = GetParam();
    auto o = Options(f);
    o.m_noise = 6;
    o.m_seed = 42;
    CVbiGenerator a, b, c;
    ASSERT_TRUE(a.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30), o));
    ASSERT_TRUE(b.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30), o));
    o.m_seed = 43;
    ASSERT_TRUE(c.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30), o));
    // Noise is seeded from the seed and the field number alone, so rendering another field first
    // must not change field 777.
    Field(a, 0);  // rendering order does not matter
    EXPECT_EQ(Field(a, 777), Field(b, 777));
    EXPECT_NE(Field(a, 777), Field(c, 777));
    // Fields 777 and 779 have the same parity, so they differ only through their packets and
    // noise.
    EXPECT_NE(Field(a, 777), Field(a, 779));

    // Without noise the seed changes nothing.
    auto quiet = Options(f);
    quiet.m_seed = 1;
    CVbiGenerator d, e;
    ASSERT_TRUE(d.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30), quiet));
    quiet.m_seed = 2;
    ASSERT_TRUE(e.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30), quiet));
    EXPECT_EQ(Field(d, 5), Field(e, 5));
}

TEST_P(VbiSignal, GainOffsetAndNoiseShapeTheSamples) {
    const auto& f = GetParam();
    struct Case {
        double gain, offset, noise;
        double blankMean, peak;
    };
    // The expected blanking mean is 16 × gain + offset, clamped to 0-255. With gain 2 the peak, 2
    // × 160.5, clamps to 255. With offset -30 the blanking level, -14, clamps to 0. A peak of -1
    // marks a case whose peak is not checked.
    const Case cases[] = {
        {1.0, 0.0, 0.0, 16, 16 + 0.66 * 219},
        {0.5, 40.0, 0.0, 48, 0.5 * (16 + 0.66 * 219) + 40},
        {2.0, 0.0, 0.0, 32, 255},  // clamped
        {1.0, -30.0, 0.0, 0, 16 + 0.66 * 219 - 30},
        {1.0, 100.0, 8.0, 116, -1},
    };
    for (const auto& c : cases) {
        auto o = Options(f);
        o.m_gain = c.gain;
        o.m_offset = c.offset;
        o.m_noise = c.noise;
        o.m_seed = 9;
        CVbiGenerator gen;
        ASSERT_TRUE(gen.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30), o));
        const auto buf = Field(gen, 1);
        const uint8_t* blank = buf.data() + 12 * f.m_samples;  // unused line
        const double mean = std::accumulate(blank, blank + f.m_samples, 0.0) / f.m_samples;
        EXPECT_NEAR(mean, c.blankMean, c.noise > 0 ? 1.0 : 0.01)
            << "gain " << c.gain << " offset " << c.offset;
        if (c.noise > 0) {
            double var = 0;
            for (size_t i = 0; i < f.m_samples; ++i) var += (blank[i] - mean) * (blank[i] - mean);
            // The sample standard deviation must match the requested noise within 15 percent.
            EXPECT_NEAR(std::sqrt(var / f.m_samples), c.noise, c.noise * 0.15);
            // Teletext still reads cleanly through moderate noise.
            EXPECT_EQ(testref::TeletextPackets(buf.data(), f).size(), 8u);
        } else {
            const uint8_t* data = buf.data();
            EXPECT_NEAR(*std::max_element(data, data + f.m_samples), c.peak, 1.0);
        }
    }
}

// Test names take the layout's m_name.
INSTANTIATE_TEST_SUITE_P(Layouts, VbiSignal, ::testing::ValuesIn(testref::kLayouts),
                         [](const auto& p) { return std::string(p.param.m_name); });

TEST(VbiGeneratorConfigure, RejectsBadDescriptions) {
    struct Case {
        const char* what;
        void (*change)(VbiStation&, VbiSignalOptions&);
        const char* message;
    };
    // Each case changes one field of an otherwise valid station or option set. The expected text
    // must appear somewhere in the error message.
    const Case cases[] = {
        {"no lines", [](VbiStation&, VbiSignalOptions& o) { o.m_packetsPerField = 0; }, "packets per field"},
        {"too many lines", [](VbiStation&, VbiSignalOptions& o) { o.m_packetsPerField = 16; },
         "packets per field"},
        {"negative noise", [](VbiStation&, VbiSignalOptions& o) { o.m_noise = -1; }, "noise"},
        {"bad layout", [](VbiStation&, VbiSignalOptions& o) { o.m_layout = static_cast<EVbiLayout>(30); },
         "layout"},
        {"stop before start",
         [](VbiStation& s, VbiSignalOptions&) { s.m_programmes[0].m_stop = s.m_programmes[0].m_start; },
         "does not stop after it starts"},
        {"unknown network", [](VbiStation& s, VbiSignalOptions&) { s.m_programmes[0].m_network = 3; },
         "unknown network"},
        {"own index outside list", [](VbiStation& s, VbiSignalOptions&) { s.m_thisNetwork = 3; },
         "outside the network list"},
        {"too many networks",
         [](VbiStation& s, VbiSignalOptions&) {
             // 81 entries is one more than the network limit.
             s.m_networks.resize(81, {"N", 1});
         },
         "too many networks"},
    };
    for (const auto& c : cases) {
        VbiStation st = testref::TestStation();
        VbiSignalOptions o;
        c.change(st, o);
        CVbiGenerator gen;
        std::string error;
        EXPECT_FALSE(gen.Configure(st, testref::At(2024, 1, 15, 20, 30), o, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // 23040 is 16 × 1440, the field size of the default layout. RenderField must refuse even
        // with a correctly sized buffer, because the failed Configure left the generator
        // unconfigured.
        std::vector<uint8_t> buf(23040);
        EXPECT_FALSE(gen.RenderField(0, buf.data(), buf.size())) << c.what;
    }
}

}  // namespace
}  // namespace zem::vcard
