// Test-side builders of guide data blocks (application and programme information)
// and of the teletext packets that carry them on page DF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slicer/core/tests/teletext_fixture.h"

namespace slicer::testing {

struct BlockBuilder {
    std::vector<std::uint8_t> bytes;

    void Set(std::size_t i, std::uint8_t v) {
        if (bytes.size() <= i) bytes.resize(i + 1, Ham(0));
        bytes[i] = v;
    }
    void Nibbles(std::size_t at, unsigned value, int count) {
        for (int n = 0; n < count; ++n) {
            Set(at + static_cast<std::size_t>(n), Ham(n < 8 ? (value >> (4 * n)) & 0x0F : 0));
        }
    }
    // Application id 1, header value and block type.
    void Head(unsigned header, unsigned type) {
        Nibbles(0, 1, 1);
        Nibbles(1, 0, 3);
        Nibbles(6, header & 0xFF, 2);
        Set(8, Ham(((header >> 8) & 3) | ((type & 3) << 2)));
        Set(9, Ham(type >> 2));
    }
};

struct Programme {
    unsigned block = 1;
    unsigned network = 1;
    unsigned startMinute = 0x30;  // BCD, UTC
    unsigned startHour = 0x20;
    unsigned mjd = 60324;  // 2024-01-15
    unsigned stopMinute = 0x15;
    unsigned stopHour = 0x21;
    std::string title = "News";
};

// A programme-information block with no themes, criteria or descriptors; the title
// starts at byte 46 (header value 21).
inline std::vector<std::uint8_t> PiBlock(const Programme& p) {
    BlockBuilder b;
    b.Head(21, 2);
    b.Nibbles(11, p.block, 4);
    b.Nibbles(18, p.network, 2);
    b.Nibbles(20, p.startMinute, 2);
    b.Nibbles(22, p.startHour, 2);
    b.Nibbles(24, p.mjd, 4);
    b.Nibbles(28, p.stopMinute, 2);
    b.Nibbles(30, p.stopHour, 2);
    b.Nibbles(38, 0, 6);  // counts, then X = 0 at 42-43
    b.Nibbles(44, static_cast<unsigned>(p.title.size()), 2);
    for (std::size_t k = 0; k < p.title.size(); ++k)
        b.Set(46 + k, Txt(static_cast<unsigned char>(p.title[k])));
    return b.bytes;
}

inline std::vector<std::uint8_t> AiBlock(const std::vector<unsigned>& codes, const std::string& name) {
    BlockBuilder b;
    b.Head(0, 1);
    b.Nibbles(38, static_cast<unsigned>(codes.size()), 2);
    b.Set(42, Ham(name.size() & 0x0F));
    b.Set(43, Ham((name.size() >> 4) & 1));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        b.Nibbles(44 + 25 * i, codes[i], 4);
        b.Nibbles(48 + 25 * i, 0, 21);
    }
    const std::size_t nameAt = 44 + 25 * codes.size() + codes.size() % 2;
    for (std::size_t k = 0; k < name.size(); ++k) b.Set(nameAt + k, Txt(static_cast<unsigned char>(name[k])));
    return b.bytes;
}

// Packs blocks into rows of page DF: each block is preceded by a start marker at a
// 3-byte boundary named by the packet's block start pointer (15 = no start). A final
// start marker closes the last block.
inline std::vector<Slot> GuidePackets(int magazine, const std::vector<std::vector<std::uint8_t>>& blocks) {
    std::vector<std::uint8_t> stream;
    std::vector<std::size_t> starts;
    for (std::size_t n = 0; n <= blocks.size(); ++n) {
        while (stream.size() % 39 % 3 != 0 || stream.size() % 39 > 36) stream.push_back(Ham(0));
        starts.push_back(stream.size());
        stream.push_back(Ham(0xC));
        if (n < blocks.size()) stream.insert(stream.end(), blocks[n].begin(), blocks[n].end());
    }
    while (stream.size() % 39 != 0) stream.push_back(Ham(0));
    std::vector<Slot> packets{HeaderPacket(magazine, 0xDF)};
    for (std::size_t at = 0, row = 1; at < stream.size(); at += 39, row = row % 25 + 1) {
        Slot p = Packet(magazine, static_cast<int>(row));
        unsigned pointer = 15;
        for (std::size_t s : starts) {
            if (s >= at && s < at + 39) {
                pointer = static_cast<unsigned>((s - at) / 3);
                break;
            }
        }
        p[5] = Ham(pointer);
        for (std::size_t k = 0; k < 39; ++k) p[6 + k] = stream[at + k];
        packets.push_back(p);
    }
    return packets;
}

}  // namespace slicer::testing
