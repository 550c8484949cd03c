// Measures how strongly a pitch sounds in 16-bit PCM (Goertzel), for tests that tell
// stations apart by their tone.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace zem::vcard::testing {

// Relative power of hz in every stride-th sample from first (0 to about 1 for a full-scale tone).
inline double ToneLevel(const int16_t* samples, size_t count, size_t stride, double rate, double hz) {
    const double w = 2 * std::numbers::pi * hz / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    size_t n = 0;
    for (size_t i = 0; i < count; i += stride, ++n) {
        const double s0 = samples[i] / 32768.0 + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (n == 0) return 0;
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 4 * power / (static_cast<double>(n) * static_cast<double>(n));
}

}  // namespace zem::vcard::testing
