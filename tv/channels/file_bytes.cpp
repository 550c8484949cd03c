/*
 * Reads a whole file into memory under a size cap, and replaces a file by writing a temp file that
 * mkstemp creates beside it, setting it to 0644, syncing, closing and renaming it over the target.
 */
#include "tv/channels/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/files/stale_temporaries.h"

namespace zem::channels {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg reports -1 on failure, which is refused like an oversized file.
    if (size < 0 || static_cast<unsigned long long>(size) > maxSize) return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

bool ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    platform::files::RemoveStaleTemporariesOf(path, ".");
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    // write may write fewer bytes than asked, so the loop goes on from where it stopped.
    while (ok && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // mkstemp creates 0600; data files are ordinary user files.
    ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor is released; on any failure the temp
    // file is removed and path is left as it was.
    ok = (close(fd) == 0) && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

}  // namespace zem::channels
