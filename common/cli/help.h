// Every command of the suite answers --help with its usage on standard output and
// exit code 0, before it opens a window, the bus, a device or a file.
#pragma once

#include <cstdio>
#include <string_view>

namespace zem::cli {

// True when an argument is "--help"; the usage text has then been printed.
inline bool PrintHelpIfAsked(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

}  // namespace zem::cli
