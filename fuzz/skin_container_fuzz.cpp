// Skin container reader on arbitrary bytes: every entry it accepts must lie inside the file.
#include "common/skin/skin_container.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zem::skin::CSkinContainer container;
    std::string error;
    if (!container.Parse(std::vector<uint8_t>(data, data + size), error)) return 0;
    size_t total = 0;
    for (uint32_t id : container.Ids()) {
        const auto bytes = container.Find(id);
        if (bytes.empty()) std::abort();
        total += bytes.size();
        volatile uint8_t last = bytes.back();  // touches the entry's last byte
        (void)last;
    }
    if (total > size) std::abort();
    return 0;
}
