// Command line of vbi-gen: which station, when, how long, which layout and signal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vcard/vbi/vbi_generator.h"

namespace zem::tools {

struct VbiGenOptions {
    vcard::VbiSignalOptions m_signal;
    uint64_t m_fields = 50;
    std::string m_stationName;  // --station: a station of the broadcast model
    // Explicit station (--name with --country/--network) instead of a model station.
    std::optional<std::string> m_name;
    uint8_t m_country = 0;
    uint8_t m_network = 0;
    std::optional<vcard::VbiDateTime> m_time;  // unset: now
    std::string m_output;
    bool m_help = false;
};

// Parses arguments (without the program name). On failure returns nullopt and sets *error.
std::optional<VbiGenOptions> ParseVbiGenArgs(const std::vector<std::string>& args, std::string* error);

extern const char* const kVbiGenUsage;

}  // namespace zem::tools
