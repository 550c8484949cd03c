/*
 * Turns sliced teletext lines into programme-guide records. CollectEpg reads each slot's packet
 * address, lets row-0 headers switch collecting on only for the guide page, and hands data rows to
 * DataPacket. DataPacket and Append join payloads into m_block until the next block start, then
 * ProcessBlock checks the block header and dispatches to ApplicationInformation, which sets the
 * network codes and service name, or to ProgrammeInformation, which writes one record into
 * m_table. BeginSession resets per-session state before a run; PrepareSave prepares the table for
 * writing.
 */
#include "slicer/core/epg_collector.h"

#include <algorithm>
#include <cstring>

#include "slicer/core/hamming.h"
#include "slicer/core/mjd.h"
#include "slicer/core/teletext_packet.h"

namespace slicer {
namespace {

// Teletext page number carrying the guide; a row-0 header of any other page stops collection.
constexpr std::uint8_t kGuidePage = 0xDF;
constexpr int kBlockStart = 0xC;
// A block-start pointer above this means no block starts in the packet; the largest allowed, 12,
// puts the start byte at 6 + 36 = 42.
constexpr std::size_t kMaxBlockStartPointer = 12;

// Reads an assembled block; positions past its end read as 0, which fails every
// Hamming check, so counts and positions taken from the signal never leave it.
struct Block {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t At(std::size_t i) const { return i < size ? data[i] : 0; }
    int Nibble(std::size_t i) const { return DataNibble(At(i)); }
    int Checked(std::size_t i) const { return DecodeHamming84(At(i)); }
    int Corrected(std::size_t i) const {
        const int v = Checked(i);
        return v >= 0 ? v : Nibble(i);
    }
};

constexpr int Bit(int nibble, int n) {
    return (nibble >> n) & 1;
}  // n = 0 for D1

// Both digits must be decimal and the whole value below limit: with limit 0x60, 0x59 passes while
// 0x5A and 0x60 fail.
bool IsBcd(unsigned value, unsigned limit) {
    return (value & 0x0F) <= 9 && (value >> 4) <= 9 && value < limit;
}

unsigned BcdToPlain(unsigned value) {
    return (value >> 4) * 10 + (value & 0x0F);
}

// The broadcast hour in UTC moved to local time: two hours in April to October,
// else one, kept in BCD and wrapped past midnight (the caller moves the date on).
unsigned LocalHour(unsigned bcdHour, unsigned month) {
    // The BCD addition is done by hand: 0x09 + 1 gives 0x0A, whose low digit over 9 is carried by
    // adding 6 to reach 0x10; 0x23 + 2 gives 0x25, which wraps to 0x01.
    unsigned h = bcdHour + ((month >= 4 && month <= 10) ? 2 : 1);
    if ((h & 0x0F) > 9) h += 6;
    if (h >= 0x24) h -= 0x24;
    return h;
}

std::uint8_t NationalChar(std::uint8_t c) {
    switch (c) {
        case '{':
            return 0xE4;
        case '|':
            return 0xF6;
        case '}':
            return 0xFC;
        case '~':
            return 0xDF;
        case '[':
            return 0xC4;
        case '\\':
            return 0xD6;
        case ']':
            return 0xDC;
        default:
            return c;
    }
}

// Record years are stored as an offset from 2000, so today's year is brought to the same scale
// before comparing year, then month, then day.
bool DatedBefore(const EpgRecord& r, const CivilDate& today) {
    const int year = today.year - 2000;
    if (r.year != year) return r.year < year;
    if (r.month != today.month) return r.month < today.month;
    return r.day < today.day;
}

}  // namespace

void CEpgCollector::BeginSession() {
    m_cniTable.fill(0);
    m_fill = 0;
    m_overflow = false;
    m_serviceName.fill(0);
    m_receivedNetworks.fill(0);
    m_aiReceived = false;
    m_pageSeen = false;
}

// Counts the leading non-zero entries of m_receivedNetworks, which ProgrammeInformation fills from
// the front; 9 entries with kNetworks 27 give 9 * 100 / 27 = 33.
int CEpgCollector::Progress() const {
    std::size_t n = 0;
    while (n < m_receivedNetworks.size() && m_receivedNetworks[n] != 0) ++n;
    return static_cast<int>(n * 100 / CEpgTable::kNetworks);
}

void CEpgCollector::CollectEpg(const SlicedLines& lines, const CivilDate& today, DecodeCallback callback,
                               void* context) {
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        const std::uint8_t* packet = lines.data() + n * kSlotSize;
        PacketAddress address;
        if (!DecodePacketAddress(packet, address)) continue;
        // m_collecting persists across calls, so the data rows of the guide page may arrive in
        // later batches of lines after its header.
        if (address.row == 0) {
            m_collecting = DecodeHeaderPage(packet) == kGuidePage;
            if (m_collecting) m_pageSeen = true;
        } else if (address.row <= 25 && m_collecting) {
            DataPacket(packet, today);
            if (callback != nullptr) callback(context, nullptr, Progress());
        }
    }
}

void CEpgCollector::DataPacket(const std::uint8_t* packet, const CivilDate& today) {
    // The nibble at byte 5 tells where a new block starts in this packet's payload, which begins
    // at byte 6, counted in steps of three bytes.
    const std::size_t pointer = DataNibble(packet[5]);
    if (pointer > kMaxBlockStartPointer) {
        Append(packet + 6, 39);
        return;
    }
    // Pointer 2, for example, puts the start byte at 6 + 6 = 12: bytes 6 to 11 end the old block,
    // and the new one begins at byte 13.
    const std::size_t start = 6 + 3 * pointer;
    // When the announced byte is not a start code, the packet is dropped whole and the block in
    // progress stays open.
    if (DataNibble(packet[start]) != kBlockStart) return;  // no block start where announced
    Append(packet + 6, 3 * pointer);
    if (!m_overflow) ProcessBlock(m_block.data(), m_fill, today);
    m_fill = 0;
    m_overflow = false;
    Append(packet + start + 1, kSlotSize - (start + 1));
}

void CEpgCollector::Append(const std::uint8_t* bytes, std::size_t count) {
    if (m_overflow) return;
    // The test is written against the remaining space so it cannot overflow; once set, the flag
    // drops all appends until the next block start.
    if (count > m_block.size() - m_fill) {
        m_overflow = true;  // a block longer than the buffer cannot be decoded whole
        return;
    }
    std::memcpy(m_block.data() + m_fill, bytes, count);
    m_fill += count;
}

void CEpgCollector::ProcessBlock(const std::uint8_t* data, std::size_t size, const CivilDate& today) {
    const Block block{data, size};
    for (std::size_t i : {0, 1, 2, 3, 6, 7, 8, 9}) {
        if (block.Checked(i) < 0) return;
    }
    // Application id: nibble 0, plus bit 0 of nibble 1 as a fifth bit; only id 1 is decoded.
    const int applicationId = block.Checked(0) + 16 * Bit(block.Checked(1), 0);
    if (applicationId != 1) return;
    const int byte8 = block.Checked(8);
    // Nibble 8 is split between a 10-bit header size and the type: with nibble 8 = 9 (binary
    // 1001), the header gains 256 and the type gains 2.
    const int header = block.Checked(6) + 16 * block.Checked(7) + 256 * (byte8 & 3);
    const int type = (byte8 >> 2) + 4 * block.Checked(9);
    if (type == 1)
        ApplicationInformation(data, size);
    else if (type == 2)
        ProgrammeInformation(data, size, header, today);
}

void CEpgCollector::ApplicationInformation(const std::uint8_t* data, std::size_t size) {
    const Block block{data, size};
    const std::size_t networks = static_cast<std::size_t>(block.Nibble(38) + 16 * block.Nibble(39));
    const std::size_t nameLength = static_cast<std::size_t>(block.Nibble(42) + 16 * Bit(block.Nibble(43), 0));
    // Every nibble of every network entry is checked before m_cniTable is touched, so a damaged
    // block leaves the previous codes in place.
    for (std::size_t i = 0; i < networks; ++i) {
        for (std::size_t k = 0; k < 25; ++k) {
            if (block.Checked(44 + 25 * i + k) < 0) return;
        }
    }
    m_cniTable.fill(0);
    for (std::size_t i = 0; i < networks; ++i) {
        const std::size_t at = 44 + 25 * i;
        m_cniTable[i] =
            static_cast<std::uint16_t>(block.Checked(at) + 16 * block.Checked(at + 1) +
                                       256 * block.Checked(at + 2) + 4096 * block.Checked(at + 3));
    }
    // The network names that follow are not kept.
    const std::size_t nameStart = 44 + 25 * networks + (networks % 2);
    // The name starts after 25 nibbles per network, plus one padding nibble when the count is odd:
    // 3 networks put it at 44 + 75 + 1 = 120. Control characters below 0x20 are stored as 0.
    m_serviceName.fill(0);
    for (std::size_t k = 0; k < std::min(nameLength, m_serviceName.size()); ++k) {
        const std::uint8_t c = TextChar(block.At(nameStart + k));
        m_serviceName[k] = c < 0x20 ? 0 : c;
    }
    // The table takes the codes only when all of the first kNetworks are non-zero; otherwise
    // m_aiReceived stays false and PrepareSave falls back to the built-in codes.
    for (std::size_t i = 0; i < CEpgTable::kNetworks; ++i) {
        if (m_cniTable[i] == 0) return;
    }
    for (std::size_t i = 0; i < CEpgTable::kNetworks; ++i) m_table.SetNetworkCode(i, m_cniTable[i]);
    m_aiReceived = true;
}

void CEpgCollector::ProgrammeInformation(const std::uint8_t* data, std::size_t size, int header,
                                         const CivilDate& today) {
    const Block block{data, size};
    // The block number and stop time use raw nibbles, while the start time and date fall back
    // through Corrected, so a damaged nibble is not rejected here; the BCD and range checks below
    // reject values out of range.
    const auto blockNumber = static_cast<std::uint16_t>(block.Nibble(11) + 16 * block.Nibble(12) +
                                                        256 * block.Nibble(13) + 4096 * block.Nibble(14));
    const std::size_t network = static_cast<std::size_t>(block.Nibble(18) + 16 * block.Nibble(19));
    const unsigned startMinute = static_cast<unsigned>(block.Corrected(20) + 16 * block.Corrected(21));
    const unsigned startHour = static_cast<unsigned>(block.Corrected(22) + 16 * block.Corrected(23));
    const auto mjd = static_cast<std::uint32_t>(block.Corrected(24) + 16 * block.Corrected(25) +
                                                256 * block.Corrected(26) + 4096 * block.Corrected(27));
    const unsigned stopMinute = static_cast<unsigned>(block.Nibble(28) + 16 * block.Nibble(29));
    const unsigned stopHour = static_cast<unsigned>(block.Nibble(30) + 16 * block.Nibble(31));
    const CivilDate date = DateFromMjd(mjd);

    const int b38 = block.Corrected(38), b39 = block.Corrected(39);
    const int b40 = block.Corrected(40), b41 = block.Corrected(41);
    const int themes = Bit(b38, 3) + 2 * Bit(b39, 0) + 4 * Bit(b39, 1);
    const int sortCriteria = Bit(b39, 2) + 2 * Bit(b39, 3) + 4 * Bit(b40, 0);
    const int descriptors = Bit(b40, 1) + 2 * Bit(b40, 2) + 4 * Bit(b40, 3) + 8 * Bit(b41, 0) +
                            16 * Bit(b41, 1) + 32 * Bit(b41, 2);
    // The theme, sort-criteria and descriptor counts set how far the title-length field is pushed:
    // two nibbles per theme and criterion, five per descriptor, and six per extra item after p.
    const std::size_t p = static_cast<std::size_t>(42 + 2 * (themes + sortCriteria) + 5 * descriptors);
    const std::size_t extra = static_cast<std::size_t>(block.Corrected(p) + 16 * block.Nibble(p + 1));
    const std::size_t lengthAt = p + 2 + 6 * extra;
    const int lengthLow = block.Checked(lengthAt);
    const int lengthHigh = block.Checked(lengthAt + 1);
    if (lengthLow < 0 || lengthHigh < 0) return;
    const std::size_t titleLength = static_cast<std::size_t>(lengthLow + 16 * lengthHigh);

    // The header size from ProcessBlock, doubled and plus 4, locates the title; a 0xA8 byte there
    // is skipped.
    std::size_t titleStart = 2 * static_cast<std::size_t>(header) + 4;
    if (block.At(titleStart) == 0xA8) ++titleStart;
    std::array<std::uint8_t, CEpgTable::kTitleSize> title{};
    for (std::size_t k = 0; k < std::min(titleLength, title.size()); ++k) {
        title[k] = NationalChar(TextChar(block.At(titleStart + k)));
    }

    // A record with an impossible date or time would show garbage or, with month 0,
    // read as free; the year must fit the record's year byte.
    if (network >= CEpgTable::kNetworks) return;
    if (date.day < 1 || date.day > 31 || date.month < 1 || date.month > 12) return;
    if (!IsBcd(startMinute, 0x60) || !IsBcd(stopMinute, 0x60)) return;
    if (!IsBcd(startHour, 0x24) || !IsBcd(stopHour, 0x24)) return;

    // The record holds local times, so it holds the local date too: a start that the
    // shift moves past midnight belongs to the next day. (Dated by UTC it would show on
    // the wrong day and, being "yesterday", be overwritten by the next programme.)
    const unsigned localStart = LocalHour(startHour, date.month);
    // The wrap shows as localStart smaller than startHour: 0x23 UTC in June becomes 0x01, and the
    // date moves to mjd + 1.
    const CivilDate localDate = localStart < startHour ? DateFromMjd(mjd + 1) : date;
    if (localDate.year < 2000 || localDate.year > 2255) return;

    // The same programme again replaces its record; otherwise the first free or past
    // record is taken, and record 0 when every record is current.
    std::size_t target = CEpgTable::kRecords;
    for (std::size_t j = 0; j < CEpgTable::kRecords && target == CEpgTable::kRecords; ++j) {
        const EpgRecord r = m_table.Record(network, j);
        if (r.month != 0 && r.blockNumber == blockNumber) target = j;
    }
    for (std::size_t j = 0; j < CEpgTable::kRecords && target == CEpgTable::kRecords; ++j) {
        const EpgRecord r = m_table.Record(network, j);
        if (r.month == 0 || DatedBefore(r, today)) target = j;
    }
    if (target == CEpgTable::kRecords) target = 0;

    // Starting from the stored record keeps its network code; the title is replaced whole, zero
    // padding included.
    EpgRecord record = m_table.Record(network, target);  // keeps the network code
    record.blockNumber = blockNumber;
    record.day = static_cast<std::uint8_t>(localDate.day);
    record.month = static_cast<std::uint8_t>(localDate.month);
    record.year = static_cast<std::uint8_t>(localDate.year - 2000);
    record.startMinute = static_cast<std::uint8_t>(BcdToPlain(startMinute));
    record.startHour = static_cast<std::uint8_t>(BcdToPlain(localStart));
    record.stopMinute = static_cast<std::uint8_t>(BcdToPlain(stopMinute));
    record.stopHour = static_cast<std::uint8_t>(BcdToPlain(LocalHour(stopHour, date.month)));
    record.title = title;
    m_table.SetRecord(network, target, record);

    // Adds the network to the first free slot unless it is already listed, so Progress sees a run
    // of received networks from the front.
    for (std::uint8_t& entry : m_receivedNetworks) {
        if (entry == 0 || entry == network) {
            entry = static_cast<std::uint8_t>(network);
            break;
        }
    }
}

void CEpgCollector::PrepareSave() {
    // m_aiReceived is set only when a complete set of codes was stored this session.
    if (!m_aiReceived) m_table.ApplyDefaultNetworkCodes();
    m_table.SortByBlockNumber();
}

}  // namespace slicer
