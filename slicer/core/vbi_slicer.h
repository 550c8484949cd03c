// Turns one field of raw VBI samples (8-bit luminance, lines back to back) into the
// sliced-line table and the VPS record. Two buffer layouts are recognised by the
// data length alone: exactly 23040 bytes is 16 lines of 1440 samples (27 MHz
// sampling); any other length is 18 lines of 2000 samples (about 35.5 MHz).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "slicer/core/slicer_types.h"

namespace slicer {

class CVbiSlicer {
public:
    static constexpr std::size_t kShortLayoutLength = 23040;
    static constexpr std::size_t kShortLineLength = 1440;
    static constexpr std::size_t kShortLineCount = 16;
    static constexpr std::size_t kLongLineLength = 2000;
    static constexpr std::size_t kLongLineCount = 18;
    static constexpr std::size_t kVpsLine = 9;

    // Clears the whole table, then slices every line present in the buffer. Lines
    // (or their ends) lying past `length` read as black; nothing outside is read.
    void SliceField(const std::uint8_t* samples, std::size_t length);

    const SlicedLines& Lines() const { return m_lines; }
    const VpsState& Vps() const { return m_vps; }
    void ClearVps() { m_vps = VpsState{}; }

private:
    // A line's samples from its start up to the end of the whole buffer; reads past
    // that give 0. Reading on into the next line is harmless and matches the signal.
    struct Samples {
        const std::uint8_t* data;
        std::size_t available;
        int operator[](std::size_t i) const { return i < available ? data[i] : 0; }
    };
    // The same view for a line whose every possible read lies inside the buffer.
    struct InsideSamples {
        const std::uint8_t* data;
        std::size_t available;
        int operator[](std::size_t i) const { return data[i]; }
    };
    struct RunIn {
        std::size_t rise[6];
        std::size_t end;
    };

    template <class S>
    void SliceShortLine(S s, std::size_t line, std::uint8_t* slot);
    template <class S>
    void ShortVps(S s, std::uint32_t pos, int threshold);
    template <class S>
    void SliceLongLine(S s, std::size_t line, std::uint8_t* slot);
    template <class S>
    void LongVps(S s, std::uint8_t* slot);
    template <class S>
    bool FindRunIn(S s, std::size_t from, std::size_t count, std::size_t lag, int swing, RunIn& out);
    template <class S>
    static std::size_t FindPeak(S s, const RunIn& runIn);
    void StoreVps(const std::uint8_t* vpsBytes, bool keepUnsetCodes);

    SlicedLines m_lines{};
    VpsState m_vps{};
    // Edge-search differences: up to 180 samples plus 16 sentinels.
    std::array<std::int16_t, 196> m_diff{};
};

}  // namespace slicer
