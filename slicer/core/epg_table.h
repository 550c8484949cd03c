// The programme table: 27 networks x 100 records x 64 bytes, kept as the exact
// little-endian image of the EPG data file, with field access, load, completion,
// sort and save.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "slicer/core/slicer_types.h"

namespace slicer {

struct EpgRecord {
    std::uint16_t networkCode = 0;
    std::uint16_t blockNumber = 0;  // 0 in a free record; sort key
    std::uint8_t day = 0;
    std::uint8_t month = 0;  // 0 marks a free record
    std::uint8_t year = 0;   // year - 2000
    std::uint8_t startMinute = 0;
    std::uint8_t startHour = 0;
    std::uint8_t stopMinute = 0;
    std::uint8_t stopHour = 0;
    std::array<std::uint8_t, 53> title{};  // Latin-1, zero-padded, not terminated when full
};

class CEpgTable {
public:
    static constexpr std::size_t kNetworks = 27;
    static constexpr std::size_t kRecords = 100;
    static constexpr std::size_t kRecordSize = 64;
    static constexpr std::size_t kFileSize = kNetworks * kRecords * kRecordSize;  // 172800
    static constexpr std::size_t kTitleOffset = 11;
    static constexpr std::size_t kTitleSize = 53;

    void Clear() { m_bytes.fill(0); }

    EpgRecord Record(std::size_t network, std::size_t record) const;
    void SetRecord(std::size_t network, std::size_t record, const EpgRecord& value);
    std::uint8_t* RecordBytes(std::size_t network, std::size_t record) {
        return m_bytes.data() + (network * kRecords + record) * kRecordSize;
    }
    const std::uint8_t* RecordBytes(std::size_t network, std::size_t record) const {
        return m_bytes.data() + (network * kRecords + record) * kRecordSize;
    }
    void SetNetworkCode(std::size_t network, std::uint16_t code);

    // Writes the built-in network code of every network into all its records.
    void ApplyDefaultNetworkCodes();
    // Orders each network's records by block number, free records first.
    void SortByBlockNumber();

    // Clears the table, then reads the file's complete records; a missing or short
    // file leaves the rest zero. Records that cannot be a programme (month, day, hour or
    // minute out of range, or dated more than a year after `today`) are freed, so a
    // damaged file cannot hold records that are never overwritten. Returns false when
    // the file could not be opened.
    bool Load(const std::filesystem::path& path, const CivilDate& today);
    // Writes the whole table by temp file and rename. Returns false on any failure,
    // leaving an existing file untouched.
    bool Save(const std::filesystem::path& path) const;

    const std::array<std::uint8_t, kFileSize>& Bytes() const { return m_bytes; }
    std::array<std::uint8_t, kFileSize>& Bytes() { return m_bytes; }

    static const std::array<std::uint16_t, kNetworks> kDefaultCniTable;

private:
    std::array<std::uint8_t, kFileSize> m_bytes{};
};

}  // namespace slicer
