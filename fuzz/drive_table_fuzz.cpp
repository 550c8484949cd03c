// drives.ini of any content: stored paths map to host paths and back without a fault,
// and every mapped path lies under a drive of the table.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/paths/paths.h"

namespace {

const std::string& ConfigDir() {
    // Runs once per process. It makes a folder named with the process id and points
    // ZEMTUVO_CONFIG_DIR at it. HOME is fixed so mappings do not depend on the real home folder.
    static const std::string dir = [] {
        const std::string d =
            (std::filesystem::temp_directory_path() / ("zem-drive-table-fuzz-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(d);
        setenv("ZEMTUVO_CONFIG_DIR", d.c_str(), 1);
        setenv("HOME", "/home/fuzz", 1);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen((ConfigDir() + "/drives.ini").c_str(), "wb")) {
        // Empty input leaves an empty drives.ini rather than none.
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    using namespace platform::paths;
    for (const char* stored :
         {"C:\\Zemtuvo\\FREQ.tbl", "d:Skins", "Z:\\", "\\\\server\\share", "relative\\x"}) {
        const std::string host = ToHost(stored);
        // Only a path that mapped to the host is mapped back.
        if (!host.empty()) FromHost(host);
    }
    for (const DriveInfo& drive : EnumerateDrives()) {
        // Every enumerated drive root must be a nonempty absolute host path.
        if (drive.root.empty() || drive.root.front() != '/') std::abort();
        const std::string stored = FromHost(drive.root + "/x");
        // A file under a drive root must map back to at least three characters, with ':' second.
        if (stored.size() < 3 || stored[1] != ':') std::abort();
    }
    return 0;
}
