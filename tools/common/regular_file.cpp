/*
 * Refuses folders, FIFOs and devices before any data is read. OpenRegularFile opens without
 * blocking and checks the kind with fstat on the open descriptor. ReadRegularFile builds on it to
 * load a file up to a size cap. RefuseNonRegularOutput checks an output path with stat before
 * anything is written. Each failure leaves a message that begins with the path.
 */
#include "tools/common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zem::tools {
namespace {

// The tests run in this order, and anything else that is not regular, such as a socket, gets the
// general message.
std::string KindOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (S_ISFIFO(st.st_mode)) return "is a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device";
    return "is not a regular file";
}

}  // namespace

int OpenRegularFile(const std::string& path, std::string& error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer before it can be refused.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // st starts zeroed, so a mode of 0 is read as fstat having failed and errno is shown;
        // otherwise KindOf names what the path is.
        error = path + ": " + (st.st_mode == 0 ? std::string(std::strerror(errno)) : KindOf(st));
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    // Clears O_NONBLOCK so later reads on the regular file wait normally; if F_GETFL fails, the
    // flag stays set.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path, std::size_t maxSize,
                                                         std::string& error) {
    const int fd = OpenRegularFile(path, error);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // End of file returns what was read, so an empty file gives an empty vector rather than an
        // error.
        if (n <= 0) {
            if (n < 0) error = path + ": " + std::strerror(errno);
            close(fd);
            if (n < 0) return std::nullopt;
            return bytes;
        }
        // Checked before appending, so a file of exactly maxSize bytes is accepted: with maxSize
        // 100, after 90 bytes a chunk of 20 is refused.
        if (bytes.size() + static_cast<std::size_t>(n) > maxSize) {
            error = path + ": larger than " + std::to_string(maxSize) + " bytes";
            close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

std::string RefuseNonRegularOutput(const std::string& path) {
    struct stat st {};
    // A path that does not exist yet yields an empty message, so it may be created; any other stat
    // failure is reported.
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : path + ": " + std::strerror(errno);
    return S_ISREG(st.st_mode) ? std::string() : path + ": " + KindOf(st);
}

}  // namespace zem::tools
