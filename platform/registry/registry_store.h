// The registry's contents in memory and its file format.
//
// File (little-endian): "ZREG", u32 version (1), u32 payload length, u32 payload
// CRC-32, then the payload: the HKEY_CURRENT_USER tree and the HKEY_LOCAL_MACHINE
// tree. A tree node is: u16 name length, name bytes, u32 value count, values
// (u16 name length, name, u32 type, u32 data length, data), u32 sub-key count,
// sub-key nodes. Every count and length is checked against what remains and
// against the limits in registry.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

struct Value {
    std::string name;  // as created
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

struct Key {
    std::string name;  // as created
    // Keyed by the lower-case name.
    std::map<std::string, Value> values;
    std::map<std::string, std::unique_ptr<Key>> subkeys;
};

struct Store {
    Key currentUser;
    Key localMachine;
};

std::string Folded(std::string_view name);

std::vector<uint8_t> Serialize(const Store& store);
// False with a reason for anything that is not a well-formed file of a known version.
bool Parse(std::span<const uint8_t> bytes, Store& store, std::string& error);
// The payload alone (the two trees), without header and checksum.
bool ParsePayload(std::span<const uint8_t> payload, Store& store, std::string& error);

}  // namespace platform::registry
