// Teletext page assembly: files the packets of each field into the page store, one
// 1280-byte slot per magazine and page, and reports each page when the next header
// arrives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "slicer/core/locked_buffer.h"
#include "slicer/core/slicer_types.h"

namespace slicer {

class CPageDecoder {
public:
    static constexpr std::size_t kPageSlotSize = 1280;
    static constexpr std::size_t kMagazineSize = 255 * kPageSlotSize;  // 326400
    static constexpr std::size_t kPageStoreSize = 8 * kMagazineSize;   // 2611200
    // Slot offsets.
    static constexpr std::size_t kHeaderText = 8;
    static constexpr std::size_t kPacket28 = 1120;
    static constexpr std::size_t kPacket29 = 1160;
    static constexpr std::size_t kSubcodeHigh = 1200;
    static constexpr std::size_t kSubcodeLow = 1201;
    static constexpr std::size_t kControlBits = 1202;
    static constexpr std::size_t kNationalOption = 1203;
    static constexpr std::size_t kLinks = 1205;

    CPageDecoder();
    // False when the page store could not be allocated.
    bool IsReady() const { return static_cast<bool>(m_pageStore); }

    // Processes the 18 slots in order. On each page header, calls back with the page
    // that was current before it and magazine * 256 + page number. Before the first
    // header no page is current: the report then names page 0xFF and points at an
    // empty slot, and other packets are ignored.
    void DecodePages(const SlicedLines& lines, DecodeCallback callback, void* context);

    const std::uint8_t* PageStore() const { return m_pageStore.data(); }
    const std::uint8_t* PageSlot(int magazine, std::uint8_t page) const {
        return m_pageStore.data() + static_cast<std::size_t>(magazine) * kMagazineSize + page * kPageSlotSize;
    }

private:
    void Header(const std::uint8_t* packet, int magazine, DecodeCallback callback, void* context);
    void Links(const std::uint8_t* packet, std::uint8_t* page);
    std::uint8_t* CurrentSlot(int magazine);

    LockedBuffer m_pageStore{kPageStoreSize};
    std::array<std::uint8_t, kPageSlotSize> m_noPage{};
    bool m_havePage = false;
    std::uint8_t m_currentPage = 0xFF;
    int m_lastMagazine = 0;
};

}  // namespace slicer
