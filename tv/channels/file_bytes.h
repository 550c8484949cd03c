// Whole-file reading and atomic replacement (temp file in the same folder, then rename).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zem::channels {

// The file's bytes, or nothing when it cannot be opened or read. Files larger
// than maxSize are refused rather than loaded.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxSize);

// Writes the bytes to a temporary file next to path and renames it over path,
// so readers see either the old or the new content. Returns false on failure
// (the old file is then untouched).
bool ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace zem::channels
