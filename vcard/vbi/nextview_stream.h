// The Nextview programme guide as sent on teletext: application-information (AI) and
// programme-information (PI) blocks built bit for bit, and the "page format - clear"
// packet stream that carries them.
//
// Block layout (every control field little-endian in a bit string that is sent as
// Hamming 8/4 nibbles, four bits per byte, lowest bits first):
//   bit 0  application id (5 bits, 1 = the guide)    bit 5  block size (11 bits: bytes after the first 4)
//   bit 16 checksum (8 bits: all control nibbles plus it sum to 0 mod 256)
//   bit 24 control length H (10 bits: control bytes - 2; the control part is 2H+4 nibbles)
//   bit 34 block type (6 bits: 1 AI, 2 PI)         bit 40 reserved (4 bits)
// followed by the block's own fields; the string part (odd-parity 7-bit text) starts
// right after the 2H+4 control nibbles.
// Packet data byte 0 is the block pointer BP (Hamming): the first block starting in the
// packet begins at data byte 1+3*BP with the block separator (Hamming 0xC); BP 13 = no
// block starts here. Unused bytes are filler (Hamming 0x3). At most one block starts in
// a packet.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vcard/vbi/vbi_station.h"

namespace zem::vcard {

inline constexpr int kNextviewAppId = 1;
inline constexpr int kNextviewTypeAi = 1;
inline constexpr int kNextviewTypePi = 2;
inline constexpr size_t kNextviewMaxNetworks = 80;

// One block as transmitted (control nibbles Hamming coded, then the string bytes).
using NextviewBlock = std::vector<uint8_t>;
// The 40 data bytes of a teletext packet (after the two address bytes).
using NextviewPacketData = std::array<uint8_t, 40>;

struct NextviewPiFields {
    uint16_t m_blockNumber = 0;
    uint8_t m_network = 0;
    int64_t m_startUtc = 0;  // seconds since 1970
    int64_t m_stopUtc = 0;
    VbiDateTime m_pilLocal;  // announced start, local time
    std::string m_title;     // UTF-8
};

struct NextviewAiNetwork {
    uint16_t m_cni = 0;
    int m_ltoQuarterHours = 0;  // local time offset, 15-minute units
    int m_dayCount = 0;
    uint16_t m_firstBlock = 1;
    uint16_t m_lastBlock = 0;
    std::string m_name;
};

// Returns nullopt when the block would exceed the 11-bit block size.
std::optional<NextviewBlock> BuildAiBlock(const std::string& serviceName, uint8_t thisNetwork,
                                          const std::vector<NextviewAiNetwork>& networks);
std::optional<NextviewBlock> BuildPiBlock(const NextviewPiFields& pi);

// Packs blocks into page-format-clear packets in the order given.
std::vector<NextviewPacketData> PacketizeBlocks(const std::vector<NextviewBlock>& blocks);

}  // namespace zem::vcard
