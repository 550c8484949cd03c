/*
 * Builds line waveforms in floats: AddBits adds shaped bit runs onto a line the caller has already
 * filled with its base level, then QuantizeLine applies gain, offset and noise from a CNoiseSource
 * seeded through SplitMix, and rounds to bytes.
 */
#include "vcard/vbi/vbi_waveform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zem::vcard {

namespace {

constexpr size_t kShapeSteps = 1024;

// (1 - cos(pi x)) / 2 for x in [0, 1], tabled once.
const std::array<float, kShapeSteps + 1>& RaisedCosine() {
    // Built on first use; 1025 entries so that index kShapeSteps holds the value at x = 1.
    static const auto table = [] {
        std::array<float, kShapeSteps + 1> t{};
        for (size_t i = 0; i <= kShapeSteps; ++i)
            t[i] = static_cast<float>(
                (1.0 - std::cos(std::numbers::pi * static_cast<double>(i) / kShapeSteps)) / 2);
        return t;
    }();
    return table;
}

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

void AddBits(float* line, size_t samples, double start, double period, const uint8_t* bits, size_t count,
             float amplitude) {
    if (count == 0 || period <= 0) return;
    const auto& shape = RaisedCosine();
    const auto level = [&](long k) -> float {
        // Bits outside the run read as 0, so the waveform ramps up from and back down to zero at
        // both ends.
        return (k >= 0 && static_cast<size_t>(k) < count && bits[k]) ? 1.0f : 0.0f;
    };
    // Transitions run from the centre of bit -1 to the centre of bit count.
    const double first = std::max(0.0, std::ceil(start - period / 2));
    const double last =
        std::min(static_cast<double>(samples) - 1, start + (static_cast<double>(count) + 0.5) * period);
    for (double x = first; x <= last; x += 1.0) {
        // u counts bit periods from the centre of bit 0, so i is the bit whose centre precedes
        // sample x and u - k the fraction toward the next. With start 30.0 and period 3.8919,
        // sample 30 gives u = -0.5, i = -1: halfway from 0 to bits[0].
        const double u = (x - start) / period - 0.5;
        const double k = std::floor(u);
        const auto i = static_cast<long>(k);
        const float a = level(i), b = level(i + 1);
        if (a == b && a == 0.0f) continue;
        const auto step = static_cast<size_t>((u - k) * kShapeSteps + 0.5);
        line[static_cast<size_t>(x)] += amplitude * (a + (b - a) * shape[std::min(step, kShapeSteps)]);
    }
}

// Or-ing in 1 keeps the xorshift state non-zero; a zero state would stay zero.
CNoiseSource::CNoiseSource(uint64_t seed) : m_state(SplitMix(seed) | 1) {}

float CNoiseSource::Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    // Sum of four uniform values: variance 4/12, scaled to 1.
    const uint64_t r = m_state;
    const float sum =
        static_cast<float>((r & 0xFFFF) + ((r >> 16) & 0xFFFF) + ((r >> 32) & 0xFFFF) + (r >> 48)) / 65536.0f;
    // The result lies within about plus or minus 3.46.
    return (sum - 2.0f) * 1.7320508f;
}

void QuantizeLine(const float* line, size_t samples, float gain, float offset, float sigma,
                  CNoiseSource& noise, uint8_t* out) {
    for (size_t i = 0; i < samples; ++i) {
        float v = gain * line[i] + offset;
        if (sigma > 0) v += sigma * noise.Next();
        out[i] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
}

}  // namespace zem::vcard
