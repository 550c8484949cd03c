// Remote-control keys by name and code, and pressing them for whichever process
// polls the card's remote receiver.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zem::vcard {

struct CRemoteKey {
    uint8_t m_code;
    const char* m_name;
};

// Every key of the remote, in code order.
std::span<const CRemoteKey> RemoteKeys();
// A key by name (case-blind) or by decimal code 1-255.
std::optional<uint8_t> RemoteKeyCode(std::string_view nameOrCode);
// The code the second receiver variant delivers for a key (raw value with bit 6
// clear), or nullopt when that remote lacks the key.
std::optional<uint8_t> RemoteRawCode(uint8_t code);

// Queues a key `repeats` times (a held key is reported on every poll) in the
// runtime directory's card state. Returns false with *error when the state cannot
// be opened or the queue is full.
bool PressRemoteKey(uint8_t code, int repeats = 1, std::string* error = nullptr);

}  // namespace zem::vcard
