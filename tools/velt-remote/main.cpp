// velt-remote: presses remote-control keys for whichever program polls the card's
// remote receiver.
//   velt-remote KEY [KEY...]        a key by name (see --list) or by code 1-255
//   velt-remote --hold N KEY        the key reported on N polls, as if held
//   velt-remote --list              the key names and codes
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/cli/help.h"
#include "vcard/state/remote_keys.h"

namespace {

constexpr const char* kUsage =
    "usage: velt-remote [--hold N] KEY...\n"
    "       velt-remote --list\n"
    "Presses remote-control keys on the virtual card, by name (see --list) or code 1-255.\n"
    "  --hold N   the keys that follow are reported on N polls (1-64), as if held\n"
    "  --list     the key names and codes\n"
    "  --help     show this text\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

struct Press {
    uint8_t code;
    int repeats;
};

}  // namespace

int main(int argc, char** argv) {
    if (zem::cli::PrintHelpIfAsked(argc, argv, kUsage)) return 0;
    // Every name is checked before any key is queued: a bad word presses nothing.
    int repeats = 1;
    std::vector<Press> presses;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--list") {
            for (const auto& key : zem::vcard::RemoteKeys()) std::printf("%3u  %s\n", key.m_code, key.m_name);
            return 0;
        }
        if (arg == "--hold") {
            if (i + 1 >= argc) return Usage();
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 1 || n > 64) {
                std::fprintf(stderr, "velt-remote: --hold takes 1 to 64\n");
                return 2;
            }
            repeats = static_cast<int>(n);
            continue;
        }
        const auto code = zem::vcard::RemoteKeyCode(arg);
        if (!code) {
            std::fprintf(stderr, "velt-remote: unknown key '%s' (see --list)\n", argv[i]);
            return 2;
        }
        presses.push_back({*code, repeats});
    }
    if (presses.empty()) return Usage();
    for (const Press& press : presses) {
        std::string error;
        if (!zem::vcard::PressRemoteKey(press.code, press.repeats, &error)) {
            std::fprintf(stderr, "velt-remote: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
