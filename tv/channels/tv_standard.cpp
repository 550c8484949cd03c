#include "tv/channels/tv_standard.h"

#include <array>
#include <cstddef>

namespace zem {

namespace {

struct StandardName {
    int code;
    std::string_view name;
    size_t compared;  // characters compared; one more than the name means "and its end"
};

constexpr std::array<StandardName, 9> kStandards{{
    {1, "NTSC", 5},
    {2, "NTSCJ", 5},
    {3, "PALM", 4},
    {4, "PALBG", 5},
    {5, "PALI", 4},
    {6, "PALDK", 5},
    {7, "PALN", 4},
    {8, "SECAMDK", 7},
    {9, "SECAM", 5},
}};

// Character i of a zero-terminated text: '\0' at and past its end.
char At(std::string_view text, size_t i) {
    return i < text.size() ? text[i] : '\0';
}

bool SameOver(std::string_view stored, std::string_view name, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (At(stored, i) != At(name, i)) return false;
        if (At(name, i) == '\0') break;
    }
    return true;
}

}  // namespace

int StandardCodeFromName(std::string_view name) {
    // A stored text ends at its first zero, as it would in a C buffer.
    const size_t end = name.find('\0');
    if (end != std::string_view::npos) name = name.substr(0, end);
    for (const StandardName& s : kStandards) {
        if (SameOver(name, s.name, s.compared)) return s.code;
    }
    return 0;
}

const char* StandardKeyForVideoSource(int videoSource) {
    switch (videoSource) {
        case 0:
            return "TVSystem";
        case 1:
            return "ExternSystem";
        case 2:
            return "S_VideoSystem";
        default:
            return nullptr;
    }
}

}  // namespace zem
