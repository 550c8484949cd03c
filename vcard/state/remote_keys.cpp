/*
 * Maps remote key names to codes through the kKeys table and key codes to raw receiver values
 * through kRawToCode. PressRemoteKey opens the shared card state and queues codes there for
 * whichever process polls the remote.
 */
#include "vcard/state/remote_keys.h"

#include <strings.h>
#include <array>
#include <charconv>

#include "vcard/state/card_state.h"

namespace zem::vcard {
namespace {

constexpr std::array<CRemoteKey, 40> kKeys{{
    {2, "power"},        {3, "teletext-4"}, {6, "extra-1"},     {10, "preview"},     {18, "audio"},
    {22, "extra-2"},     {26, "play"},      {34, "input"},      {38, "extra-3"},     {42, "mute"},
    {50, "fullscreen"},  {54, "extra-4"},   {58, "teletext-3"}, {66, "cd"},          {67, "ch-down"},
    {74, "display"},     {82, "5"},         {90, "pause"},      {98, "2"},           {106, "freeze"},
    {114, "8"},          {122, "vol-down"}, {130, "tv-fm"},     {131, "teletext-2"}, {138, "0"},
    {146, "4"},          {154, "record"},   {162, "1"},         {170, "scan"},       {178, "7"},
    {186, "teletext-1"}, {194, "teletext"}, {195, "ch-up"},     {202, "loop"},       {210, "6"},
    {218, "stop"},       {226, "3"},        {234, "snapshot"},  {242, "9"},          {250, "vol-up"},
}};

// Raw values of the second receiver variant, from 128 on (index = raw - 128).
constexpr std::array<uint8_t, 40> kRawToCode{
    34, 18,  50,  202, 10,  42,  58,  3,   226, 210, 242, 6,   22, 234, 250, 195, 98, 82, 114, 74,
    38, 106, 122, 67,  162, 146, 178, 138, 54,  170, 186, 131, 0,  194, 66,  130, 0,  0,  0,   2};

}  // namespace

std::span<const CRemoteKey> RemoteKeys() {
    return kKeys;
}

std::optional<uint8_t> RemoteKeyCode(std::string_view nameOrCode) {
    for (const CRemoteKey& key : kKeys) {
        const std::string_view name = key.m_name;
        // Sizes are compared first so a prefix never matches; names are tried before numbers, so
        // "5" gives 82, not 5.
        if (name.size() == nameOrCode.size() && strncasecmp(name.data(), nameOrCode.data(), name.size()) == 0)
            return key.m_code;
    }
    unsigned value = 0;
    // from_chars reads plain decimal only: "0x10" stops after "0" and fails the end check, "256"
    // fails the range, and "0" is refused.
    const auto [end, ec] = std::from_chars(nameOrCode.data(), nameOrCode.data() + nameOrCode.size(), value);
    if (ec == std::errc() && end == nameOrCode.data() + nameOrCode.size() && value >= 1 && value <= 255)
        return static_cast<uint8_t>(value);
    return std::nullopt;
}

std::optional<uint8_t> RemoteRawCode(uint8_t code) {
    for (size_t i = 0; i < kRawToCode.size(); ++i)
        if (kRawToCode[i] == code && code != 0) return static_cast<uint8_t>(128 + i);
    return std::nullopt;
}

bool PressRemoteKey(uint8_t code, int repeats, std::string* error) {
    auto state = CCardState::Open(error);
    if (!state) return false;
    // Keys pushed before the queue fills stay queued when false is returned; repeats of 0 or less
    // push nothing and return true.
    for (int i = 0; i < repeats; ++i) {
        if (!state->PushKey(code)) {
            if (error != nullptr) *error = "the remote key queue is full";
            return false;
        }
    }
    return true;
}

}  // namespace zem::vcard
