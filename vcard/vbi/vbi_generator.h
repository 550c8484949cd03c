// Raw VBI fields of the virtual card: teletext pages, a Nextview programme guide and
// VPS for one station, rendered as the capture device delivers them.
//
// Field buffers (8-bit samples, lines back to back, sample 0 of each buffer line a fixed
// time after the line's sync edge 0H):
//   layout 27: 23040 bytes = 16 lines x 1440 samples at 27 MHz; line 0 starts 8.871 us after 0H
//   layout 35: 36000 bytes = 18 lines x 2000 samples at 35.5 MHz (the capture device's
//              rate, which the slicer's byte timing assumes); line 0 starts 7.501 us after 0H
// Buffer line n is picture line 7 + n (first field) or 320 + n (second field); even
// field numbers are first fields.
//   Buffer line 9 (line 16): VPS, first fields only.
//   Teletext: the first packetsPerField of buffer lines 0-8, 10-15 (lines 7-15, 17-22).
//   Layout 35 lines 16 and 17 (lines 23, 24) and unused lines: blanking level.
// Levels: blanking 16, teletext "1" 16 + 66% of 219, VPS "1" 16 + 5/7 of 219; then
// gain * level + offset + noise (normal, sigma in sample units), clamped to 0-255.
//
// Teletext (6.9375 Mbit/s NRZ, bits sent least significant first; 360 bits =
// 16 run-in 1010..., framing 0x27, 2 address bytes Hamming 8/4, 40 data bytes): the
// run-in's first bit starts at sample 30.0 (layout 27, 3.8919 samples per bit) or 88.0
// (layout 35, 5.1171 samples per bit), i.e. 9.98 us after 0H, so its last two bits
// start 12.0 us after 0H. Transitions are raised cosines from bit centre to bit centre.
// Service (magazine 1, serial, German national set, headers show name, weekday, date
// and the field's local time "HH:MM:SS" in columns 24-31):
//   page 100 index; 101.. today's programmes (20 per page); then a station page;
//   page 1DF: Nextview stream 0 in page-format-clear packets (rows 1-23; subcode S1
//   continuity index, S2/S4 packet count, S3 stream 0) with one AI block (application
//   id 1, networks with their CNIs and names) followed by one PI block per programme
//   (block numbers from 1 per network, UTC start/stop in BCD, MJD of the UTC start).
//   Text pages and 1DF transmissions alternate; the cycle repeats forever, so all pages
//   and blocks arrive within CycleFields() fields.
//
// VPS (5 MHz half-bits, biphase "1" = 10, "0" = 01, most significant bit first): half-bit
// pattern 0xAAAA8A99 (run-in and start code) then line bytes 3-15; first half-bit
// starts at sample 62.0 (layout 27, 5.4 samples) or 130.0 (layout 35, 7.1 samples),
// 11.17 us after 0H. Byte 5: audio status bits 7-6, country byte high nibble in 3-0;
// byte 11: network bits 7-6, day 5-1, month bit 3 in bit 0; byte 12: month bits 2-0 in
// 7-5, hour 4-0; byte 13: minute 7-2, country bits 3-2 in 1-0; byte 14: country bits
// 1-0 in 7-6, network bits 5-0; byte 15: programme type. The label is the current
// programme's announced local start, or day 0 month 15 hour 30 minute 63 between
// programmes.
//
// RenderField is const, allocates nothing and depends only on the configuration and
// the field number (noise is seeded per field from the seed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vcard/vbi/teletext_packet.h"
#include "vcard/vbi/vbi_station.h"

namespace zem::vcard {

enum class EVbiLayout : uint8_t { Samples1440 = 27, Samples2000 = 35 };

struct VbiLayoutInfo {
    size_t m_lines;
    size_t m_samplesPerLine;
    double m_sampleRateHz;
    double m_teletextStart;  // sample of the run-in's first bit edge
    double m_vpsStart;       // sample of the first VPS half-bit edge
    size_t FieldBytes() const { return m_lines * m_samplesPerLine; }
};
const VbiLayoutInfo& LayoutInfo(EVbiLayout layout);

inline constexpr double kTeletextBitRate = 6937500.0;
inline constexpr double kVpsHalfBitRate = 5000000.0;
inline constexpr size_t kVpsBufferLine = 9;
inline constexpr double kFieldsPerSecond = 50.0;

struct VbiSignalOptions {
    EVbiLayout m_layout = EVbiLayout::Samples1440;
    double m_noise = 0.0;  // standard deviation in sample units
    double m_gain = 1.0;
    double m_offset = 0.0;
    uint64_t m_seed = 0;
    int m_packetsPerField = 8;  // 1-15 teletext lines per field
};

class CVbiGenerator {
public:
    // Prepares the service for a station from a local start time. On failure returns
    // false and sets *error (if given).
    bool Configure(const VbiStation& station, const VbiDateTime& start, const VbiSignalOptions& options,
                   std::string* error = nullptr);

    size_t FieldBytes() const { return LayoutInfo(m_options.m_layout).FieldBytes(); }
    // Renders field number n (0 = the start time; 50 per second). Returns false when
    // size is not FieldBytes() or the generator is not configured.
    bool RenderField(uint64_t field, uint8_t* out, size_t size) const;

    // The packet (42 bytes in the standard's bit order) that buffer line `line` of field
    // `field` carries, clock included; false when that line carries no teletext.
    bool PacketOnLine(uint64_t field, size_t line, TeletextPacket& packet) const;

    // Teletext packets in one cycle of the service and the fields that take.
    size_t CyclePackets() const { return m_cycle.size(); }
    uint64_t CycleFields() const;
    // Counts of what one cycle carries.
    size_t TextPages() const { return m_textPages; }
    size_t GuideBlocks() const { return m_guideBlocks; }

private:
    enum class EEntry : uint8_t { Packet, TextHeader, GuideHeader };
    struct CycleEntry {
        EEntry m_kind;
        uint32_t m_packet;     // index into m_packets
        uint16_t m_guidePage;  // guide transmission number within a cycle
    };
    struct OwnProgramme {
        int64_t m_startLocal;  // seconds of local wall-clock time
        int64_t m_stopLocal;
        VbiDateTime m_start;
        uint8_t m_pty;
    };

    TeletextPacket PacketAt(uint64_t packetNumber, int64_t localSeconds) const;
    int64_t LocalSecondsOf(uint64_t field) const { return m_startLocal + static_cast<int64_t>(field / 50); }
    void RenderTeletextLine(uint64_t packetNumber, int64_t localSeconds, float* line) const;
    void RenderVpsLine(int64_t localSeconds, float* line) const;

    VbiSignalOptions m_options;
    VbiStation m_station;
    int64_t m_startLocal = 0;
    std::vector<TeletextPacket> m_packets;
    std::vector<CycleEntry> m_cycle;
    std::vector<OwnProgramme> m_own;  // sorted by start
    std::vector<size_t> m_dataLines;
    size_t m_guidePagesPerCycle = 0;
    size_t m_textPages = 0;
    size_t m_guideBlocks = 0;
    bool m_configured = false;
};

}  // namespace zem::vcard
