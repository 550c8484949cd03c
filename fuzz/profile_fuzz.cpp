// The INI reader on arbitrary bytes: it must read keys, list names and edit
// without touching anything outside its buffers, and give back an unedited
// file byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::IniDocument doc = platform::IniDocument::Parse(text);
    if (doc.Serialize() != text) std::abort();

    std::size_t total = 0;
    for (std::string_view section : doc.SectionNames()) {
        for (std::string_view key : doc.KeyNames(section)) {
            const auto value = doc.Find(section, key);
            if (!value) std::abort();  // every listed key is found
            total += value->size();
        }
    }
    (void)total;

    // Names taken from the input itself, so edits hit existing sections and keys.
    const std::string_view name = text.substr(0, text.size() / 3);
    const std::string_view value = text.substr(text.size() / 3);
    if (doc.Set("APPLICATION_INFO", "PATH_NAME", value)) {
        const auto back = doc.Find("application_info", "path_name");
        if (!back) std::abort();
    }
    if (doc.Set(name, "Key", "1") && !doc.Find(name, "KEY")) std::abort();
    doc.RemoveKey(name, "Key");
    doc.RemoveSection("APPLICATION_INFO");
    const std::string again = doc.Serialize();
    platform::IniDocument::Parse(again);
    return 0;
}
