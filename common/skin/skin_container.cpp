/*
 * Reads and writes the skin container: an 8-byte header (magic, then little-endian 16-bit version
 * and entry count), 12-byte index entries (little-endian 32-bit id, offset, length), then the
 * image bytes. Parse checks the size, header, each entry's range, overlaps and duplicate ids
 * before keeping anything, and stores the index sorted by id for Find's binary search.
 * BuildSkinContainer lays the images out in the given order right after the index, and
 * WriteSkinFile writes those bytes to a temporary file and then renames it onto the target.
 */
#include "common/skin/skin_container.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zem::skin {
namespace {

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

// Clearing first means every failure below leaves the container empty.
bool CSkinContainer::Parse(std::vector<uint8_t> bytes, std::string& error) {
    m_bytes.clear();
    m_index.clear();
    if (bytes.size() > kMaxFileSize) {
        error = "skin file is larger than " + std::to_string(kMaxFileSize) + " bytes";
        return false;
    }
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a skin file (no ZSKN header)";
        return false;
    }
    const uint16_t version = ReadU16(&bytes[4]);
    if (version != kFormatVersion) {
        error = "unsupported skin format version " + std::to_string(version);
        return false;
    }
    const size_t count = ReadU16(&bytes[6]);
    if (count > kMaxEntries) {
        error = "skin index claims " + std::to_string(count) + " entries";
        return false;
    }
    // count is at most 4096, so indexEnd is at most 8 + 4096 * 12 = 49160; for 2 entries the image
    // data may start at 32.
    const size_t indexEnd = kHeaderSize + count * kIndexEntrySize;
    if (indexEnd > bytes.size()) {
        error = "skin index runs past the end of the file";
        return false;
    }
    std::vector<IndexEntry> index;
    index.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &bytes[kHeaderSize + i * kIndexEntrySize];
        const IndexEntry e{ReadU32(p), ReadU32(p + 4), ReadU32(p + 8)};
        // 64-bit sum: offset + length cannot wrap.
        const uint64_t end = uint64_t{e.offset} + e.length;
        // An entry must be non-empty, start at or after the end of the index and end inside the
        // file: with indexEnd 32 and a 42-byte file, offset 32 length 10 passes but offset 30 or
        // length 11 fails.
        if (e.length == 0 || e.offset < indexEnd || end > bytes.size()) {
            error = "skin entry " + std::to_string(e.id) + " lies outside the image data";
            return false;
        }
        index.push_back(e);
    }
    // Each image owns its bytes: entries that share bytes are not a file the builder writes.
    std::sort(index.begin(), index.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return a.offset < b.offset; });
    // After sorting by offset, only neighbours need checking: for entries at 32 with length 10 and
    // at 40, 42 > 40 reports a clash, while an entry starting at 42 merely touches and passes.
    const auto overlap = std::adjacent_find(
        index.begin(), index.end(),
        [](const IndexEntry& a, const IndexEntry& b) { return uint64_t{a.offset} + a.length > b.offset; });
    if (overlap != index.end()) {
        error = "skin entries " + std::to_string(overlap->id) + " and " +
                std::to_string(std::next(overlap)->id) + " share bytes";
        return false;
    }
    // The index is sorted by id both for Find's lower_bound and so that duplicate ids end up
    // adjacent.
    std::sort(index.begin(), index.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return a.id < b.id; });
    auto dup = std::adjacent_find(index.begin(), index.end(),
                                  [](const IndexEntry& a, const IndexEntry& b) { return a.id == b.id; });
    if (dup != index.end()) {
        error = "skin id " + std::to_string(dup->id) + " appears twice";
        return false;
    }
    // The bytes and index are moved in only after every check has passed.
    m_bytes = std::move(bytes);
    m_index = std::move(index);
    return true;
}

bool CSkinContainer::LoadFile(const std::string& hostPath, std::string& error) {
    m_bytes.clear();
    m_index.clear();
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + hostPath;
        return false;
    }
    std::vector<uint8_t> bytes;
    // One byte over the limit tells an oversized file apart without reading it all.
    bytes.resize(kMaxFileSize + 1);
    // A larger file fills the whole buffer, so gcount is kMaxFileSize + 1 and Parse rejects it by
    // size.
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The buffer shrinks to the bytes actually read; a short read sets eof and fail, which are not
    // errors here, so only bad() is checked.
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read " + hostPath;
        return false;
    }
    return Parse(std::move(bytes), error);
}

// The span points into m_bytes, so it stays usable only until the next Parse or LoadFile clears
// them.
std::span<const uint8_t> CSkinContainer::Find(uint32_t id) const {
    auto it = std::lower_bound(m_index.begin(), m_index.end(), id,
                               [](const IndexEntry& e, uint32_t key) { return e.id < key; });
    if (it == m_index.end() || it->id != id) return {};
    return std::span<const uint8_t>(m_bytes).subspan(it->offset, it->length);
}

std::vector<uint32_t> CSkinContainer::Ids() const {
    std::vector<uint32_t> ids;
    ids.reserve(m_index.size());
    for (const IndexEntry& e : m_index) ids.push_back(e.id);
    return ids;
}

bool BuildSkinContainer(const std::vector<SkinEntry>& entries, std::vector<uint8_t>& out,
                        std::string& error) {
    out.clear();
    if (entries.size() > kMaxEntries) {
        error = "too many images for one skin";
        return false;
    }
    std::vector<uint32_t> ids;
    // Counted in 64 bits so that large images cannot wrap the total before it is compared with the
    // limit.
    uint64_t total = kHeaderSize + entries.size() * kIndexEntrySize;
    for (const SkinEntry& e : entries) {
        if (e.data.empty()) {
            error = "image " + std::to_string(e.id) + " is empty";
            return false;
        }
        ids.push_back(e.id);
        total += e.data.size();
    }
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) {
        error = "an image id appears twice";
        return false;
    }
    // Checking the total first keeps every offset below 64 MiB, so the 32-bit offsets and lengths
    // written below cannot wrap.
    if (total > kMaxFileSize) {
        error = "skin would exceed " + std::to_string(kMaxFileSize) + " bytes";
        return false;
    }
    out.reserve(static_cast<size_t>(total));
    out.insert(out.end(), kMagic, kMagic + sizeof kMagic);
    PutU16(out, kFormatVersion);
    PutU16(out, static_cast<uint16_t>(entries.size()));
    // The first image starts right after the index; offsets then grow in entry order, matching the
    // order in which the data is appended below.
    uint32_t offset = static_cast<uint32_t>(kHeaderSize + entries.size() * kIndexEntrySize);
    for (const SkinEntry& e : entries) {
        PutU32(out, e.id);
        PutU32(out, offset);
        PutU32(out, static_cast<uint32_t>(e.data.size()));
        offset += static_cast<uint32_t>(e.data.size());
    }
    for (const SkinEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
    return true;
}

bool WriteSkinFile(const std::string& hostPath, const std::vector<SkinEntry>& entries, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!BuildSkinContainer(entries, bytes, error)) return false;
    // The process id in the temporary name keeps two processes writing the same skin from sharing
    // one temporary file.
    const std::string temp = hostPath + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream state is checked after flushing so that a partly written file is removed
        // rather than renamed onto the target.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, hostPath, ec);
    if (ec) {
        error = "cannot rename " + temp + " to " + hostPath + ": " + ec.message();
        // ec is reused, and any failure to remove the temporary file is ignored; the rename error
        // is what gets reported.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace zem::skin
