// Session-bus names and object paths of window identities. A title or class is
// encoded into one name element: ASCII letters and digits stay, every other byte
// becomes "_" and two upper-case hex digits, so any title maps to a valid name.
#pragma once

#include <string>
#include <string_view>

namespace platform::bus {

inline constexpr const char* kWindowInterface = "org.zemtuvo.Window";
inline constexpr const char* kWindowMember = "Message";  // (u msg, u wParam, i lParam) -> x
inline constexpr const char* kWindowRootPath = "/org/zemtuvo/window";

enum class IdentityKind { Title, Class };

// "org.zemtuvo.window.T<encoded>" or "...C<encoded>"; empty when the text is empty or
// too long for a bus name.
std::string IdentityBusName(IdentityKind kind, std::string_view text);

// kWindowRootPath + "/T<encoded>" or "/C<encoded>"; empty in the same cases.
std::string IdentityObjectPath(IdentityKind kind, std::string_view text);

}  // namespace platform::bus
