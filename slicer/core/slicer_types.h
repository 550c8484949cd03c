// Shared results of the slicer: the sliced-line table, the VPS record and the
// client callback shape used by the decoders.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace slicer {

inline constexpr std::size_t kSlotSize = 45;
inline constexpr std::size_t kSlotCount = 18;
inline constexpr std::size_t kSlicedLinesSize = kSlotSize * kSlotCount;  // 810

// One 45-byte slot per buffer line: run-in (2), framing code, address (2), 40 data bytes.
// Bytes hold their bits in the order received, the first bit in bit 7.
using SlicedLines = std::array<std::uint8_t, kSlicedLinesSize>;

// The VPS fields, kept until the client clears them.
struct VpsState {
    std::uint32_t valid = 0;
    std::uint8_t pcs = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t countryByte = 0;
    std::uint8_t network = 0;
    std::uint8_t pty = 0;
};

// Called synchronously by the decoders: (context, data pointer or null, value).
using DecodeCallback = void (*)(void* context, const std::uint8_t* data, std::int32_t value);

// A calendar date (the local "today" of the EPG rules).
struct CivilDate {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
};

}  // namespace slicer
