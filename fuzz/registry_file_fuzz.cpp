// The registry file reader on arbitrary bytes: whole files (header checks) and
// payloads behind a valid header (the tree reader), and what parses must
// serialise back to the same payload.
#include "platform/registry/registry_store.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::registry;
    std::span<const uint8_t> bytes(data, size);
    Store store;
    std::string error;
    (void)Parse(bytes, store, error);

    Store tree;
    if (ParsePayload(bytes, tree, error)) {
        std::vector<uint8_t> file = Serialize(tree);
        Store again;
        if (!Parse(file, again, error) || Serialize(again) != file) std::abort();
    }
    return 0;
}
