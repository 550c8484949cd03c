// Band-limited line synthesis: a run of bits (NRZ at a fixed period) becomes sample
// levels with raised-cosine transitions from one bit centre to the next, so the level
// at every bit centre is exact and the spectrum ends near the bit rate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zem::vcard {

// Adds amplitude * waveform of bits[0..count) to line[0..samples): bit k occupies
// [start + k*period, start + (k+1)*period) in sample units.
void AddBits(float* line, size_t samples, double start, double period, const uint8_t* bits, size_t count,
             float amplitude);

// Deterministic noise source (xorshift), one stream per field.
class CNoiseSource {
public:
    explicit CNoiseSource(uint64_t seed);
    // Approximately normal, mean 0, standard deviation 1.
    float Next();

private:
    uint64_t m_state;
};

// Turns levels into 8-bit samples: gain * level + offset + sigma * noise, clamped.
void QuantizeLine(const float* line, size_t samples, float gain, float offset, float sigma,
                  CNoiseSource& noise, uint8_t* out);

}  // namespace zem::vcard
