// Mount tables of any content (the /proc/self/mountinfo form) decide a drive's type
// without a fault, for folders at and below the root.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/paths/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view table(reinterpret_cast<const char*>(data), size);
    for (const char* folder : {"/", "/home/me", "/media/cdrom/dir", "/mnt/share", ""})
        platform::paths::DriveTypeFromMountTable(table, folder);
    return 0;
}
