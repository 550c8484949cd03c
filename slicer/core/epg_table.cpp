/*
 * Holds kNetworks × kRecords fixed-size records in one byte array that Record and SetRecord unpack
 * and pack. Load reads the array from disk, keeping only the network code of records that
 * IsImpossible rejects. Save writes it to a fresh temporary file and renames that over the target.
 */
#include "slicer/core/epg_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/stale_temporaries.h"

namespace slicer {
namespace {

// Byte order is little-endian: bytes 0x34, 0x12 read as 0x1234.
std::uint16_t GetLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void PutLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // An interrupted write is retried, a short write continues where it stopped, and a
        // zero-byte write counts as failure so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A record no collector writes: a free record keeps only its network code.
bool IsImpossible(const std::uint8_t* p, const CivilDate& today) {
    const unsigned day = p[4], month = p[5], year = 2000u + p[6];
    if (month < 1 || month > 12 || day < 1 || day > 31) return true;
    if (p[7] > 59 || p[8] > 23 || p[9] > 59 || p[10] > 23) return true;
    if (today.year <= 0) return false;
    const unsigned limitYear = static_cast<unsigned>(today.year) + 1;
    // Anything dated more than a year ahead is treated as impossible: with today's month 3 and day
    // 15, a record in month 3 of next year is kept up to day 15 and dropped from day 16.
    if (year != limitYear) return year > limitYear;
    if (month != today.month) return month > today.month;
    return day > today.day;
}

}  // namespace

const std::array<std::uint16_t, CEpgTable::kNetworks> CEpgTable::kDefaultCniTable = {
    0xD94, 0xDC1, 0xDC2, 0xDAB, 0xDB9, 0xDCB, 0xDCF, 0xDD4, 0xDE0, 0xDE6, 0xDFE, 0xD82, 0xDC7, 0xD88,
    0xAC1, 0xD92, 0xD8A, 0xD8E, 0xD8F, 0xDBA, 0xD8D, 0xD91, 0xAC2, 0xDC9, 0xD85, 0xDAC, 0xD8C};

// Layout: the network code at bytes 0-1 and the block number at 2-3, then day, month, year offset,
// start minute, start hour, stop minute and stop hour at 4-10, with the title at kTitleOffset.
EpgRecord CEpgTable::Record(std::size_t network, std::size_t record) const {
    const std::uint8_t* p = RecordBytes(network, record);
    EpgRecord r;
    r.networkCode = GetLe16(p);
    r.blockNumber = GetLe16(p + 2);
    r.day = p[4];
    r.month = p[5];
    r.year = p[6];
    r.startMinute = p[7];
    r.startHour = p[8];
    r.stopMinute = p[9];
    r.stopHour = p[10];
    std::memcpy(r.title.data(), p + kTitleOffset, kTitleSize);
    return r;
}

void CEpgTable::SetRecord(std::size_t network, std::size_t record, const EpgRecord& r) {
    std::uint8_t* p = RecordBytes(network, record);
    PutLe16(p, r.networkCode);
    PutLe16(p + 2, r.blockNumber);
    p[4] = r.day;
    p[5] = r.month;
    p[6] = r.year;
    p[7] = r.startMinute;
    p[8] = r.startHour;
    p[9] = r.stopMinute;
    p[10] = r.stopHour;
    std::memcpy(p + kTitleOffset, r.title.data(), kTitleSize);
}

void CEpgTable::SetNetworkCode(std::size_t network, std::uint16_t code) {
    // Each record of the network carries the code in its first two bytes, so all kRecords copies
    // are rewritten.
    for (std::size_t j = 0; j < kRecords; ++j) PutLe16(RecordBytes(network, j), code);
}

void CEpgTable::ApplyDefaultNetworkCodes() {
    for (std::size_t i = 0; i < kNetworks; ++i) SetNetworkCode(i, kDefaultCniTable[i]);
}

// Bubble sort of each network's records by the block number at bytes 2-3, stopping early once a
// pass swaps nothing; whole records move, codes included.
void CEpgTable::SortByBlockNumber() {
    std::uint8_t swap[kRecordSize];
    for (std::size_t i = 0; i < kNetworks; ++i) {
        for (int pass = 0; pass < static_cast<int>(kRecords); ++pass) {
            bool exchanged = false;
            for (std::size_t j = 0; j + 1 < kRecords; ++j) {
                std::uint8_t* a = RecordBytes(i, j);
                std::uint8_t* b = RecordBytes(i, j + 1);
                if (GetLe16(a + 2) > GetLe16(b + 2)) {
                    std::memcpy(swap, a, kRecordSize);
                    std::memcpy(a, b, kRecordSize);
                    std::memcpy(b, swap, kRecordSize);
                    exchanged = true;
                }
            }
            if (!exchanged) break;
        }
    }
}

bool CEpgTable::Load(const std::filesystem::path& path, const CivilDate& today) {
    // The table is cleared first, so a missing file leaves an empty table and a short one leaves
    // the remaining records empty.
    Clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    for (std::size_t n = 0; n < kNetworks * kRecords; ++n) {
        std::uint8_t record[kRecordSize];
        if (std::fread(record, 1, kRecordSize, file) != kRecordSize) break;  // only complete records
        std::uint8_t* at = m_bytes.data() + n * kRecordSize;
        if (IsImpossible(record, today))
            std::memcpy(at, record, 2);  // the network code
        else
            std::memcpy(at, record, kRecordSize);
    }
    std::fclose(file);
    return true;
}

bool CEpgTable::Save(const std::filesystem::path& path) const {
    platform::files::RemoveStaleTemporariesOf(path.string(), ".");
    std::string temp = path.string() + ".XXXXXX";
    // mkstemp replaces the trailing XXXXXX in place and creates the file with owner-only rights,
    // hence the fchmod to 0644 below.
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, m_bytes.data(), m_bytes.size());
    // Each step runs even after an earlier failure, so the descriptor is always closed; rename
    // happens only when the write, the mode change and the close all succeeded, and on failure the
    // temporary is unlinked.
    ok = fchmod(fd, 0644) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

}  // namespace slicer
