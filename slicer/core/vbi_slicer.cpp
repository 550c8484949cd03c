/*
 * Slices one field of VBI samples into fixed-size slots of the sliced-line table and, on the VPS
 * line, into the VPS record. SliceField picks the layout from the buffer length. It uses the
 * checked sample view for a line only when that line's reads could run past the buffer. Each line
 * slicer sets a threshold from the line's own extremes, finds the run-in and samples bits at fixed
 * steps. On the VPS line, a signal that fails the early teletext checks is tried as VPS, and both
 * VPS decoders end in StoreVps.
 */
#include "slicer/core/vbi_slicer.h"

#include <algorithm>
#include <cstring>

namespace slicer {
namespace {

// 1440-sample layout: 16.16 fixed-point steps.
constexpr std::uint32_t kTeletextBit = 255184;  // 27 MHz / 6.9375 MHz
// About 5.4 samples per half bit, against 3.89 per teletext bit; the fractional low 16 bits keep
// read positions from drifting over a record.
constexpr std::uint32_t kVpsHalfBit = 353894;   // 27 MHz / 5 MHz
constexpr std::uint8_t kRunIn = 0xAA;

// 2000-sample layout byte timing.
struct LongTiming {
    std::size_t bitStep;     // samples between bits within a byte
    std::size_t byteStep;    // samples from byte to byte
    std::size_t shortEvery;  // a byte of one sample less after every this many
};
// Teletext bytes advance 41 samples, but only 40 after slots 12, 25, ... (idx % 13 == 12).
constexpr LongTiming kLongTeletext{5, 41, 13};
// VPS bytes advance 57 samples, but only 56 after slots 5, 11, 17, ... (idx % 6 == 5).
constexpr LongTiming kLongVps{7, 57, 6};

// 1440-sample layout bit decision: a sample at or above the threshold reads 1, however
// far above it lies (8-bit wrap-around arithmetic would turn a very strong 1 into a 0).
constexpr unsigned AtOrAbove(int sample, int threshold) {
    return sample >= threshold ? 1u : 0u;
}

// Highest sample index (+1) any read of a line can reach.
constexpr std::size_t kShortReach = 201 + (45 * 8 + 1) * (kTeletextBit >> 16) + 45 * 8 + 16;  // < 1700
constexpr std::size_t kLongReach = 2000 + 8 * 7 + 1;

}  // namespace

void CVbiSlicer::SliceField(const std::uint8_t* samples, std::size_t length) {
    // The table is cleared before the null check, so a null buffer leaves every slot empty.
    m_lines.fill(0);
    if (samples == nullptr) return;
    const bool shortLayout = length == kShortLayoutLength;
    const std::size_t lineLength = shortLayout ? kShortLineLength : kLongLineLength;
    const std::size_t lineCount = shortLayout ? kShortLineCount : kLongLineCount;
    for (std::size_t line = 0; line < lineCount; ++line) {
        const std::size_t start = line * lineLength;
        // A long-layout buffer shorter than 18 full lines ends the loop here, and the later slots
        // stay zero.
        if (start >= length) break;
        const std::size_t available = length - start;
        std::uint8_t* slot = m_lines.data() + line * kSlotSize;
        // Reads reach past the line end by at most a packet length (short layout,
        // late run-in) or 49 samples (long layout); lines with that margin in the
        // buffer take the unchecked path.
        if (shortLayout) {
            if (available >= kShortReach)
                SliceShortLine(InsideSamples{samples + start, available}, line, slot);
            else
                SliceShortLine(Samples{samples + start, available}, line, slot);
        } else {
            if (available >= kLongReach)
                SliceLongLine(InsideSamples{samples + start, available}, line, slot);
            else
                SliceLongLine(Samples{samples + start, available}, line, slot);
        }
    }
}

template <class S>
void CVbiSlicer::SliceShortLine(S s, std::size_t line, std::uint8_t* slot) {
    // The threshold is the midpoint of the extremes over samples 20 to 249; low 40 and high 200
    // give 120.
    int low = 255, high = 0;
    for (std::size_t i = 20; i < 250; ++i) {
        low = std::min(low, s[i]);
        high = std::max(high, s[i]);
    }
    const int threshold = (low + high) / 2;

    // Both searches stop at index 200, so the start found here never lies beyond sample 200.
    std::size_t i = 0;
    while (s[i] < threshold && i < 200) ++i;
    while (s[i + 1] >= s[i] && i < 200) ++i;  // climb to the first peak of the run-in
    // The position is kept in 16.16 fixed point, so each bit step also adds its fractional part.
    std::uint32_t pos = static_cast<std::uint32_t>(i) << 16;

    // Reads eight bits MSB first at the integer part of p; p is taken by reference, so successive
    // calls continue along the line.
    const auto readByte = [&](std::uint32_t& p) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            byte = (byte << 1) | AtOrAbove(s[p >> 16], threshold);
            p += kTeletextBit;
        }
        return static_cast<std::uint8_t>(byte);
    };

    // Kept so that the VPS attempt starts where the first byte was read.
    const std::uint32_t start = pos;
    slot[0] = readByte(pos);
    // Only the low seven bits are compared, and a mismatch ends teletext decoding for this line.
    if ((slot[0] & 0x7F) != 0x2A) {
        if (line == kVpsLine) ShortVps(s, start, threshold);
        return;
    }
    // The second run-in byte tolerates a start one or two clock cycles early.
    std::uint8_t second = readByte(pos);
    // Rewinding by 2 or 4 bit steps realigns pos, so the framing byte and the payload are read at
    // the corrected phase.
    if (second == 0xAB) {
        pos -= 2 * kTeletextBit;
        second = kRunIn;
    } else if (second == 0xAE) {
        pos -= 4 * kTeletextBit;
        second = kRunIn;
    }
    slot[1] = second;
    // A second byte that is still not the run-in stays in slot[1], and the rest of the slot stays
    // zero.
    if (second != kRunIn) return;
    const std::uint8_t framing = readByte(pos);
    if (framing != 0xE4 && framing != 0x1B) return;  // no framing code is stored for a non-packet
    slot[2] = framing;
    for (std::size_t n = 3; n < kSlotSize; ++n) slot[n] = readByte(pos);
}

template <class S>
void CVbiSlicer::ShortVps(S s, std::uint32_t pos, int threshold) {
    const auto half = [&](std::uint32_t p) { return AtOrAbove(s[p >> 16], threshold); };
    static constexpr std::uint8_t kStart[4] = {0xAA, 0xAA, 0x8A, 0x99};
    // The first four bytes are read as raw half-bits, one per kVpsHalfBit step, and must match
    // kStart exactly or nothing is stored.
    for (std::uint8_t expected : kStart) {
        unsigned byte = 0;
        for (int n = 0; n < 8; ++n) {
            byte = (byte << 1) | half(pos);
            pos += kVpsHalfBit;
        }
        if (byte != expected) return;
    }
    // Bytes 0 to 2 stay zero; StoreVps reads only byte 5 and bytes 11 to 15.
    std::uint8_t vps[16] = {};
    // Each data bit is two half-bits that must differ; the first half gives the bit, so (1, 0)
    // reads 1.
    for (std::size_t b = 3; b <= 15; ++b) {
        unsigned byte = 0;
        for (int n = 0; n < 8; ++n) {
            const unsigned first = half(pos);
            if (first == half(pos + kVpsHalfBit)) return;  // biphase violation: keep the old record
            byte = (byte << 1) | first;
            pos += 2 * kVpsHalfBit;
        }
        vps[b] = static_cast<std::uint8_t>(byte);
    }
    StoreVps(vps, false);
}

template <class S>
bool CVbiSlicer::FindRunIn(S s, std::size_t from, std::size_t count, std::size_t lag, int swing, RunIn& out) {
    // Differences over the window, then alternating sentinels so both searches stop.
    for (std::size_t k = 0; k < count; ++k) {
        // Each entry is the rise over lag samples starting at from + k, and lies within -255..255.
        m_diff[k] = static_cast<std::int16_t>(s[from + k + lag] - s[from + k]);
    }
    // swing is at most 255 / 4 = 63, so each +100 ends a rise search and each -100 ends a fall
    // search; the searches for all six edges stay within the sixteen sentinels.
    for (std::size_t k = 0; k < 16; ++k) m_diff[count + k] = (k % 2 == 0) ? 100 : -100;
    const std::size_t last = count + 15;
    std::size_t i = 0;
    // For each of six edges, records where the difference first reaches +swing, then skips to
    // where it drops to -swing or below.
    for (std::size_t edge = 0; edge < 6; ++edge) {
        while (m_diff[i] < swing && i < last) ++i;
        out.rise[edge] = from + i;
        while (m_diff[i] > -swing && i < last) ++i;
    }
    out.end = from + i;
    // Succeeds only if the fall after the sixth rise lies in the real window and not among the
    // sentinels.
    return i < count;
}

template <class S>
std::size_t CVbiSlicer::FindPeak(S s, const RunIn& runIn) {
    // Returns the first highest sample between the fifth and sixth rises; an empty range gives
    // index 0.
    std::size_t peak = 0;
    int best = -1;
    for (std::size_t i = runIn.rise[4]; i < runIn.rise[5]; ++i) {
        if (s[i] > best) {
            best = s[i];
            peak = i;
        }
    }
    return peak;
}

namespace {

struct Level {
    int low = 255, high = 0;
};

// Extremes over [from, to); positions past available count as 0, so a truncated line pulls low
// down to 0.
Level MinMax(const std::uint8_t* data, std::size_t available, std::size_t from, std::size_t to) {
    Level level;
    for (std::size_t i = from; i < to; ++i) {
        const int v = i < available ? data[i] : 0;  // once per line, not per bit
        level.low = std::min(level.low, v);
        level.high = std::max(level.high, v);
    }
    return level;
}

}  // namespace

template <class S>
void CVbiSlicer::SliceLongLine(S s, std::size_t line, std::uint8_t* slot) {
    const Level level = MinMax(s.data, s.available, 80, 240);
    // A quarter of the range is the edge height that FindRunIn requires: low 30 and high 190 give
    // swing 40 and threshold 110.
    const int swing = (level.high - level.low) / 4;
    const int threshold = (level.high + level.low) / 2;
    const bool vpsLine = line == kVpsLine;

    RunIn runIn;
    if (!FindRunIn(s, 80, 160, 5, swing, runIn)) {
        if (vpsLine) LongVps(s, slot);
        return;
    }
    // The four run-in periods from the second to the sixth rise must span 39 to 43 samples.
    const std::size_t spacing = runIn.rise[5] - runIn.rise[1];
    if (spacing < 39 || spacing > 43) {
        if (vpsLine) LongVps(s, slot);
        return;
    }
    const std::size_t peak = FindPeak(s, runIn);
    const auto high3 = [&](std::size_t at) {
        return s[at] >= threshold && s[at + 5] >= threshold && s[at + 10] >= threshold;
    };
    // The start candidates lie 21, 31 and 41 samples after the peak, two 5-sample bits apart; the
    // last one is taken without a test.
    std::size_t start = peak + 21;
    if (!high3(start)) start = high3(peak + 31) ? peak + 31 : peak + 41;

    // In this layout the run-in is not sampled; slots 0 and 1 are written as run-in once it is
    // found.
    slot[0] = kRunIn;
    slot[1] = kRunIn;
    if (start < kLongLineLength) {
        for (std::size_t idx = 2; idx < kSlotSize; ++idx) {
            unsigned byte = 0;
            for (std::size_t n = 0; n < 8; ++n) {
                byte = (byte << 1) | (s[start + n * kLongTeletext.bitStep] > threshold ? 1u : 0u);
            }
            slot[idx] = static_cast<std::uint8_t>(byte);
            // After the framing byte, slicing stops unless its low nibble is 4 or its high nibble
            // is E, and the remaining slots stay zero.
            if (idx == 2 && (byte & 0x0F) != 0x4 && (byte >> 4) != 0xE) break;
            start += (idx % kLongTeletext.shortEvery == kLongTeletext.shortEvery - 1)
                         ? kLongTeletext.byteStep - 1
                         : kLongTeletext.byteStep;
            if (start >= kLongLineLength) break;
        }
    }
    // slot[3] is zero when framing failed or the first payload byte read zero; the VPS decoder may
    // then overwrite the slot.
    if (vpsLine && slot[3] == 0) LongVps(s, slot);
}

template <class S>
void CVbiSlicer::LongVps(S s, std::uint8_t* slot) {
    // VPS takes its levels and its run-in window from samples 120 to 299, with a 7-sample lag, a
    // spacing of 55 to 63 and start candidates 14 samples apart.
    const Level level = MinMax(s.data, s.available, 120, 300);
    const int swing = (level.high - level.low) / 4;
    const int threshold = (level.high + level.low) / 2;

    RunIn runIn;
    if (!FindRunIn(s, 120, 180, 7, swing, runIn)) return;
    const std::size_t spacing = runIn.rise[5] - runIn.rise[1];
    if (spacing < 55 || spacing > 63) return;
    const std::size_t peak = FindPeak(s, runIn);
    const auto high3 = [&](std::size_t at) {
        return s[at] >= threshold && s[at + 7] >= threshold && s[at + 14] >= threshold;
    };
    std::size_t start = peak + 29;
    if (!high3(start)) start = high3(peak + 43) ? peak + 43 : peak + 57;

    slot[0] = kRunIn;
    slot[1] = kRunIn;
    // Slots hold raw half-bit bytes; slots 2 and 3 must match the start code before reading goes
    // on.
    for (std::size_t idx = 2; idx <= 32; ++idx) {
        unsigned byte = 0;
        for (std::size_t n = 0; n < 8; ++n) {
            byte = (byte << 1) | (s[start + n * kLongVps.bitStep] > threshold ? 1u : 0u);
        }
        slot[idx] = static_cast<std::uint8_t>(byte);
        if (idx == 3) {
            if (slot[2] != 0x8A || slot[3] != 0x99) return;
            m_vps.valid = 1;
        }
        start += (idx % kLongVps.shortEvery == kLongVps.shortEvery - 1) ? kLongVps.byteStep - 1
                                                                        : kLongVps.byteStep;
        if (start >= kLongLineLength) break;
    }
    if (slot[2] != 0x8A || slot[3] != 0x99) return;

    // Each VPS bit is a half-bit pair; (1, 0) is a one, anything else a zero.
    std::uint8_t vps[16] = {};
    for (std::size_t b = 3; b <= 15; ++b) {
        // VPS byte b comes from the eight pairs in slots 2(b-1) and 2(b-1)+1; slots 0x99 and 0x99
        // give pairs 10 01 10 01 ..., which read as 0xAA.
        const unsigned pairs = (static_cast<unsigned>(slot[2 * (b - 1)]) << 8) | slot[2 * (b - 1) + 1];
        unsigned byte = 0;
        for (int n = 7; n >= 0; --n) byte = (byte << 1) | (((pairs >> (2 * n)) & 3u) == 2u ? 1u : 0u);
        vps[b] = static_cast<std::uint8_t>(byte);
    }
    StoreVps(vps, true);
}

void CVbiSlicer::StoreVps(const std::uint8_t* vps, bool keepUnsetCodes) {
    // For example, vps[11] = 0x5A gives day (0x5A >> 1) & 0x1F = 13 and a month top bit of 0.
    m_vps.pcs = static_cast<std::uint8_t>(vps[5] >> 6);
    m_vps.day = static_cast<std::uint8_t>((vps[11] >> 1) & 0x1F);
    m_vps.month = static_cast<std::uint8_t>(((vps[11] & 1) << 3) | (vps[12] >> 5));
    m_vps.hour = static_cast<std::uint8_t>(vps[12] & 0x1F);
    m_vps.minute = static_cast<std::uint8_t>(vps[13] >> 2);
    m_vps.pty = vps[15];
    const auto country =
        static_cast<std::uint8_t>(((vps[5] & 0x0F) << 4) | ((vps[13] & 3) << 2) | (vps[14] >> 6));
    const auto network = static_cast<std::uint8_t>((vps[11] & 0xC0) | (vps[14] & 0x3F));
    // With keepUnsetCodes, a country or network code of 0x00 or 0xFF keeps the stored value; the
    // short-layout decoder stores these codes as read.
    const auto usable = [&](std::uint8_t v) { return !keepUnsetCodes || (v != 0x00 && v != 0xFF); };
    if (usable(country)) m_vps.countryByte = country;
    if (usable(network)) m_vps.network = network;
    // valid is set on every store.
    m_vps.valid = 1;
}

}  // namespace slicer
