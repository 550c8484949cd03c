// The parts of a sliced teletext packet that both decoders read.
#pragma once

#include <cstdint>

#include "slicer/core/hamming.h"

namespace slicer {

struct PacketAddress {
    int magazine;  // 0-7, 0 meaning magazine 8
    int row;       // 0-31, 0 is the page header
};

// A slot is taken when its framing byte has low nibble 4 or high nibble 0xE and both
// address bytes pass Hamming decoding.
inline bool DecodePacketAddress(const std::uint8_t* slot, PacketAddress& address) {
    const std::uint8_t framing = slot[2];
    if ((framing & 0x0F) != 0x4 && (framing >> 4) != 0xE) return false;
    const int low = DecodeHamming84(slot[3]);
    const int high = DecodeHamming84(slot[4]);
    if (low < 0 || high < 0) return false;
    address.magazine = low & 7;
    address.row = (low >> 3) | (high << 1);
    return true;
}

// Page number of a header packet; 0x9A when undecodable or 0xFF (which has no slot).
inline std::uint8_t DecodeHeaderPage(const std::uint8_t* slot) {
    const int units = DecodeHamming84(slot[5]);
    const int tens = DecodeHamming84(slot[6]);
    if (units < 0 || tens < 0) return 0x9A;
    const int page = units | (tens << 4);
    return page == 0xFF ? 0x9A : static_cast<std::uint8_t>(page);
}

}  // namespace slicer
