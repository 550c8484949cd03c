// Writers replace their files through a temporary beside them and a rename. A writer
// killed in between leaves its temporary; the next writer of the same file removes it.
#pragma once

#include <string>

namespace platform::files {

// A temporary of a dead writer is left alone this long when its name carries no
// process number, so a live writer's temporary is never taken from under it.
inline constexpr int kStaleTemporarySeconds = 60;

// Removes from `dir` the regular files named `prefix` followed by either a process
// number (stale when that process is gone, or when older than a minute) or six letters
// and digits as mkstemp makes them (stale when older than a minute). Six lower-case
// letters are taken for a word ("backup") and kept. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& dir, const std::string& prefix);

// The same for the temporaries of the file at `path` named `<file name><suffix>...`.
int RemoveStaleTemporariesOf(const std::string& path, const std::string& suffix);

}  // namespace platform::files
