/*
 * Converts the store to and from the file format. The file is a 16-byte header (four magic bytes,
 * then version, payload length and CRC-32 of the payload, each a little-endian 32-bit number)
 * followed by the user tree and then the machine tree. Writer lays each key out depth first as
 * name, value count, values, sub-key count and sub-keys. Reader walks the same layout back,
 * checking every name, count, size and depth against the limits and the bytes left before it
 * copies. Parse checks the header and passes the payload to ParsePayload.
 */
#include "platform/registry/registry_store.h"

#include "platform/registry/registry.h"

#include <array>
#include <cstring>

namespace platform::registry {

namespace {

constexpr char kMagic[4] = {'Z', 'R', 'E', 'G'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 16;

// The common reflected CRC-32 with polynomial 0xEDB88320; the lookup table is built once, on first
// use.
uint32_t Crc32(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

class Writer {
public:
    // Little-endian, low byte first; U32 does the same over four bytes.
    void U16(uint16_t v) { Bytes({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }
    void U32(uint32_t v) {
        Bytes({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
               static_cast<uint8_t>(v >> 24)});
    }
    // A name is a 16-bit length followed by its bytes, with no terminator.
    void Name(const std::string& name) {
        U16(static_cast<uint16_t>(name.size()));
        m_out.insert(m_out.end(), name.begin(), name.end());
    }
    // One byte at a time: GCC 12's optimiser reports a false stringop-overflow for a
    // range insert into the still empty vector.
    void Bytes(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) m_out.push_back(b);
    }
    void Data(const std::vector<uint8_t>& data) { m_out.insert(m_out.end(), data.begin(), data.end()); }
    // Overwrites four bytes already written; used for the header fields that depend on the
    // finished payload.
    void PutU32At(size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i) m_out[pos + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t>& Out() { return m_out; }

    // Each value is written as name, type, data length and data, in the maps' iteration order. A
    // value and an empty key both take at least 10 bytes, which the Reader's count checks rely on.
    void KeyNode(const Key& key) {
        Name(key.name);
        U32(static_cast<uint32_t>(key.values.size()));
        for (const auto& [folded, value] : key.values) {
            Name(value.name);
            U32(value.type);
            U32(static_cast<uint32_t>(value.data.size()));
            Data(value.data);
        }
        U32(static_cast<uint32_t>(key.subkeys.size()));
        for (const auto& [folded, sub] : key.subkeys) KeyNode(*sub);
    }

private:
    std::vector<uint8_t> m_out;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool U16(uint16_t& v) {
        if (Remaining() < 2) return Fail("truncated");
        v = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (Remaining() < 4) return Fail("truncated");
        v = 0;
        // Assembles from the highest byte down: the bytes 01 02 03 04 give 0x04030201.
        for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_pos + i];
        m_pos += 4;
        return true;
    }
    // The length is checked against both the limit and the bytes left before copying. A NUL inside
    // is refused, since it would cut the name when it is handed out as a C string.
    bool Name(std::string& name, uint32_t maxLength) {
        uint16_t length = 0;
        if (!U16(length)) return false;
        if (length > maxLength) return Fail("name too long");
        if (Remaining() < length) return Fail("truncated name");
        name.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        m_pos += length;
        if (name.find('\0') != std::string::npos) return Fail("name holds a NUL");
        return true;
    }

    // The two tree roots may have an empty name. Other keys need a non-empty name without a
    // backslash, because a backslash would be split as a path separator. Names that fold to the
    // same string are refused as duplicates. Recursion stops past kMaxKeyDepth, so a deeply nested
    // file cannot exhaust the stack.
    bool KeyNode(Key& key, uint32_t depth, bool isRoot) {
        if (depth > kMaxKeyDepth) return Fail("keys nested too deep");
        if (!Name(key.name, kMaxKeyNameLength)) return false;
        if (!isRoot && (key.name.empty() || key.name.find('\\') != std::string::npos)) {
            return Fail("bad key name");
        }
        uint32_t count = 0;
        if (!U32(count)) return false;
        // Each value takes at least 10 bytes, so a count beyond that is a lie.
        if (count > Remaining() / 10) return Fail("value count beyond the file");
        for (uint32_t i = 0; i < count; ++i) {
            Value value;
            uint32_t length = 0;
            if (!Name(value.name, kMaxValueNameLength) || !U32(value.type) || !U32(length)) return false;
            // The count check above bounds the loop: with 95 bytes left, at most 9 values are
            // accepted.
            if (length > kMaxValueDataSize) return Fail("value too large");
            if (Remaining() < length) return Fail("truncated value");
            value.data.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                              m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + length));
            m_pos += length;
            std::string folded = Folded(value.name);
            if (!key.values.emplace(std::move(folded), std::move(value)).second) return Fail("value twice");
        }
        if (!U32(count)) return false;
        // Each sub-key takes at least 10 bytes.
        if (count > Remaining() / 10) return Fail("sub-key count beyond the file");
        for (uint32_t i = 0; i < count; ++i) {
            auto sub = std::make_unique<Key>();
            if (!KeyNode(*sub, depth + 1, false)) return false;
            std::string folded = Folded(sub->name);
            if (!key.subkeys.emplace(std::move(folded), std::move(sub)).second) return Fail("sub-key twice");
        }
        return true;
    }

    size_t Remaining() const { return m_bytes.size() - m_pos; }
    const std::string& Error() const { return m_error; }

private:
    // Keeps the first reason, so failures passed up through the recursion do not overwrite it.
    bool Fail(const char* why) {
        if (m_error.empty()) m_error = why;
        return false;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    std::string m_error;
};

}  // namespace

// Folds only ASCII A to Z; every other byte, including UTF-8, is compared as it is.
std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// The user tree is written first, matching ParsePayload's order. Length and CRC start as zero and
// are patched once the payload is complete; the CRC covers only the bytes from offset 16 on.
std::vector<uint8_t> Serialize(const Store& store) {
    Writer writer;
    writer.Bytes({kMagic[0], kMagic[1], kMagic[2], kMagic[3]});
    writer.U32(kVersion);
    writer.U32(0);  // payload length, filled in below
    writer.U32(0);  // payload CRC
    writer.KeyNode(store.currentUser);
    writer.KeyNode(store.localMachine);
    auto& out = writer.Out();
    std::span<const uint8_t> payload(out.data() + kHeaderSize, out.size() - kHeaderSize);
    writer.PutU32At(8, static_cast<uint32_t>(payload.size()));
    writer.PutU32At(12, Crc32(payload));
    return std::move(out);
}

bool Parse(std::span<const uint8_t> bytes, Store& store, std::string& error) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a registry file";
        return false;
    }
    // Reads the header fields through a Reader over bytes 4 to 15; these reads cannot fail,
    // because the size was checked above.
    Reader header(bytes.subspan(4, 12));
    uint32_t version = 0;
    uint32_t length = 0;
    uint32_t crc = 0;
    header.U32(version);
    header.U32(length);
    header.U32(crc);
    // The checks run in the order magic, version, length, checksum, and the first mismatch decides
    // the error text.
    if (version != kVersion) {
        error = "unknown version " + std::to_string(version);
        return false;
    }
    std::span<const uint8_t> payload = bytes.subspan(kHeaderSize);
    if (length != payload.size()) {
        error = "length does not match the file";
        return false;
    }
    if (Crc32(payload) != crc) {
        error = "checksum does not match";
        return false;
    }
    return ParsePayload(payload, store, error);
}

// Parsing into a local store leaves the caller's store untouched when it fails.
bool ParsePayload(std::span<const uint8_t> payload, Store& store, std::string& error) {
    Store parsed;
    Reader reader(payload);
    if (!reader.KeyNode(parsed.currentUser, 0, true) || !reader.KeyNode(parsed.localMachine, 0, true)) {
        error = reader.Error();
        return false;
    }
    // Extra bytes after the machine tree are refused, so a matching length and CRC still require
    // an exact layout.
    if (reader.Remaining() != 0) {
        error = "bytes after the trees";
        return false;
    }
    store = std::move(parsed);
    return true;
}

}  // namespace platform::registry
