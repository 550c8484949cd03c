// The skin container: face images keyed by numeric bitmap id, in one file
// ("<name>.skn"). Layout and limits are described in README.md. Parsing checks
// every count, offset and length against the file; it never throws.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zem::skin {

inline constexpr char kMagic[4] = {'Z', 'S', 'K', 'N'};
inline constexpr uint16_t kFormatVersion = 1;
inline constexpr size_t kHeaderSize = 8;       // magic, version, entry count
inline constexpr size_t kIndexEntrySize = 12;  // id, offset, length
inline constexpr size_t kMaxEntries = 4096;
inline constexpr size_t kMaxFileSize = 64u * 1024u * 1024u;

struct SkinEntry {
    uint32_t id = 0;
    std::vector<uint8_t> data;  // an encoded PNG or BMP image
};

class CSkinContainer {
public:
    // Takes the whole file. False (with a reason in error) when the header or
    // index is malformed; the container is then empty.
    bool Parse(std::vector<uint8_t> bytes, std::string& error);
    // Reads the file (at most kMaxFileSize bytes) and parses it.
    bool LoadFile(const std::string& hostPath, std::string& error);

    // The encoded image of id; empty when the container has no such id.
    std::span<const uint8_t> Find(uint32_t id) const;
    std::vector<uint32_t> Ids() const;
    size_t Count() const { return m_index.size(); }

private:
    struct IndexEntry {
        uint32_t id;
        uint32_t offset;
        uint32_t length;
    };
    std::vector<uint8_t> m_bytes;
    std::vector<IndexEntry> m_index;  // sorted by id
};

// The container bytes for the entries (ids must be unique; false otherwise).
bool BuildSkinContainer(const std::vector<SkinEntry>& entries, std::vector<uint8_t>& out, std::string& error);
// Builds and writes by temp file and rename.
bool WriteSkinFile(const std::string& hostPath, const std::vector<SkinEntry>& entries, std::string& error);

}  // namespace zem::skin
