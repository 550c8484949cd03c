/*
 * Tests CGainRamp on steady gains, on 8-bit centring, on the shape and carry-over of a ramp, and
 * on layouts it refuses. Samples are packed and unpacked as little-endian 16-bit.
 */
#include "platform/audio/gain_ramp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace platform::audio {
namespace {

// Packs samples as little-endian bytes, the layout CGainRamp reads.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    for (const int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

std::vector<int16_t> Samples16(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8)));
    return samples;
}

TEST(GainRamp, SteadyGainsScaleEachChannelAndUnityLeavesTheSoundAlone) {
    struct Case {
        const char* what;
        StereoGain gain;
        std::vector<int16_t> in;  // stereo frames
        std::vector<int16_t> out;
    };
    // Each case starts at its target gain, so no ramp runs: a gain of 7 is clamped to 1 and a gain
    // of -3 to 0.
    const Case cases[] = {
        {"unity", {1, 1}, {32767, -32768, 1000, -1}, {32767, -32768, 1000, -1}},
        {"half and silent", {0.5f, 0}, {20000, 20000, -20000, -32768}, {10000, 0, -10000, 0}},
        {"out of range is clamped", {7, -3}, {1234, 1234}, {1234, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGainRamp ramp(MakePcmFormat(44100, 16, 2), c.gain);
        std::vector<uint8_t> pcm = Pcm16(c.in);
        // When the length is a whole number of frames, Apply reports every byte as scaled.
        EXPECT_EQ(ramp.Apply(pcm.data(), pcm.size(), c.gain), pcm.size());
        EXPECT_EQ(Samples16(pcm), c.out);
    }
}

TEST(GainRamp, EightBitSoundIsScaledAroundItsCentre) {
    CGainRamp ramp(MakePcmFormat(8000, 8, 1), {0.5f, 0.5f});
    // At gain 0.5, 255 is 127 above centre and rounds from 63.5 to 64 above it, giving 192. 0 is
    // 128 below centre and becomes 64.
    std::vector<uint8_t> pcm{128, 228, 28, 255, 0};
    ramp.Apply(pcm.data(), pcm.size(), {0.5f, 0.5f});
    EXPECT_EQ(pcm, (std::vector<uint8_t>{128, 178, 78, 192, 64}));
}

TEST(GainRamp, AChangeOfGainIsASlopeOverTheRampTime) {
    constexpr uint32_t rate = 48000;
    // 48000 Hz for 20 ms is 960 frames.
    const size_t rampFrames = rate * CGainRamp::kRampMs / 1000;
    CGainRamp ramp(MakePcmFormat(rate, 16, 2), {1, 1});
    // A full-scale constant: the output is the gain itself.
    std::vector<uint8_t> pcm = Pcm16(std::vector<int16_t>(2 * rampFrames * 2, 30000));
    ramp.Apply(pcm.data(), pcm.size(), {0, 0.5f});
    const std::vector<int16_t> out = Samples16(pcm);
    // A full ramp of 30000 over 960 frames moves about 31 per frame; the extra 2 allow for
    // rounding.
    const int maxStep = 30000 / static_cast<int>(rampFrames) + 2;
    for (size_t f = 1; f < out.size() / 2; ++f) {
        EXPECT_LE(std::abs(out[2 * f] - out[2 * f - 2]), maxStep) << "left jumps at frame " << f;
        EXPECT_LE(std::abs(out[2 * f + 1] - out[2 * f - 1]), maxStep) << "right jumps at frame " << f;
    }
    // The left sample at frame 480 is about half way down its ramp from 1 to 0.
    EXPECT_GT(out[rampFrames / 2 * 2], 10000) << "still ramping half-way";
    EXPECT_EQ(out[rampFrames * 2], 0) << "left reached its gain after the ramp time";
    // The right channel only falls from 1 to 0.5, which takes 480 frames.
    EXPECT_EQ(out[rampFrames * 2 + 1], 15000) << "right reached its gain earlier";
    EXPECT_EQ(ramp.Current(), (StereoGain{0, 0.5f}));
    // The ramp carries on across calls instead of starting over.
    std::vector<uint8_t> more = Pcm16({30000, 30000});
    ramp.Apply(more.data(), more.size(), {0, 0.5f});
    EXPECT_EQ(Samples16(more), (std::vector<int16_t>{0, 15000}));
}

TEST(GainRamp, LayoutsItCannotScaleAreLeftAlone) {
    // 24-bit samples and six channels are outside what the ramp scales.
    for (const WaveFormat& format : {MakePcmFormat(44100, 24, 2), MakePcmFormat(44100, 16, 6)}) {
        CGainRamp ramp(format);
        std::vector<uint8_t> pcm(60, 0x55);
        EXPECT_EQ(ramp.Apply(pcm.data(), pcm.size(), {0, 0}), 0u);
        EXPECT_EQ(pcm, std::vector<uint8_t>(60, 0x55));
    }
    CGainRamp ramp(MakePcmFormat(44100, 16, 2), {0, 0});
    std::vector<uint8_t> partial(7, 0x55);  // one whole frame and a broken one
    // Frames are 4 bytes, so one frame is scaled and 4 is returned; the three bytes left over are
    // untouched.
    EXPECT_EQ(ramp.Apply(partial.data(), partial.size(), {0, 0}), 4u);
    EXPECT_EQ(partial[4], 0x55);
}

}  // namespace
}  // namespace platform::audio
