// The tools read and write only regular files: a folder, FIFO or device named on a
// command line gets a message, never an empty result or a wait for a writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zem::tools {

// Opens `path` for reading without blocking on a FIFO or device; returns the
// descriptor (close-on-exec), or -1 with `error` saying why.
int OpenRegularFile(const std::string& path, std::string& error);

// The whole of a regular file of at most maxSize bytes, or nothing with `error` set.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path, std::size_t maxSize,
                                                         std::string& error);

// Empty when `path` names a regular file or nothing yet (so it may be written);
// otherwise why it may not.
std::string RefuseNonRegularOutput(const std::string& path);

}  // namespace zem::tools
