/*
 * Builds the bus name and object path of a window identity from a kind letter, T or C, followed by
 * the escaped title or class.
 */
#include "platform/bus/bus_names.h"

namespace platform::bus {

namespace {

// A bus name is at most 255 characters.
constexpr std::size_t kMaxBusName = 255;

std::string EncodeElement(IdentityKind kind, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // For example, class "a b" encodes as "Ca_20b", because the space is byte 0x20.
    std::string out(1, kind == IdentityKind::Title ? 'T' : 'C');
    for (const char c : text) {
        // Cast to unsigned so bytes above 0x7F index the hex table as 0x80 to 0xFF rather than as
        // negative values.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain =
            (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
        if (plain) {
            out += c;
        } else {
            out += '_';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string IdentityBusName(IdentityKind kind, std::string_view text) {
    if (text.empty()) return {};
    std::string name = std::string("org.zemtuvo.window.") + EncodeElement(kind, text);
    // The limit is checked after encoding, since every escaped byte takes three characters.
    if (name.size() > kMaxBusName) return {};
    return name;
}

std::string IdentityObjectPath(IdentityKind kind, std::string_view text) {
    // Reuses the name checks, so the path is empty exactly when the name is.
    if (IdentityBusName(kind, text).empty()) return {};
    return std::string(kWindowRootPath) + "/" + EncodeElement(kind, text);
}

}  // namespace platform::bus
