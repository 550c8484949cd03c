/*
 * Finds the user's data folder and fills it from the shipped data tree. SeedUserData walks the
 * shipped tree. A top-level file named in kUserFiles gets a real copy when nothing is at its
 * target. Every other regular file gets a symbolic link at the same relative path. A failure does
 * not stop the walk: each problem is added to one string, separated by semicolons.
 */
#include "tools/zemtuvo-setup/user_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace zem::setup {
namespace {

namespace fs = std::filesystem;

// Names are compared exactly and case-sensitively, and only for files directly in the shipped
// folder.
constexpr std::array<std::string_view, 5> kUserFiles = {"FREQ.tbl", "ChGroup.dta", "CNImark.dat", "EPGData.EPG",
                                                       "schdata.dat"};

// An unset variable reads as an empty string, the same as one set to empty, so the callers'
// fallbacks cover both.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// Keeps writing after partial writes and retries after EINTR. A write of zero bytes counts as
// failure, so the loop cannot spin.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies `from` to `to` when `to` does not exist: a temporary file beside it, then
// link(), which never replaces a file another process created meanwhile.
std::string CopyIfMissing(const fs::path& from, const fs::path& to) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return from.string() + ": " + std::strerror(errno);
    std::string temp = to.string() + ".XXXXXX";
    // mkostemp replaces the XXXXXX with unique characters and creates the file exclusively, with
    // mode 0600; hence the later fchmod to 0644.
    const int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        close(in);
        return "cannot write in " + to.parent_path().string() + ": " + std::strerror(error);
    }
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        // A read of 0 is end of file. A read error has already been saved in error.
        if (n <= 0) break;
        if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
            error = errno;
            break;
        }
    }
    close(in);
    // The data is synced before the link, so the file that appears under the final name already
    // holds its full contents.
    if (error == 0 && (fchmod(out, 0644) != 0 || fsync(out) != 0)) error = errno;
    if (close(out) != 0 && error == 0) error = errno;
    // EEXIST means another process created `to` meanwhile; that file is kept and this is not
    // reported. The temporary name is removed in every case, leaving at most `to`.
    if (error == 0 && link(temp.c_str(), to.c_str()) != 0 && errno != EEXIST) error = errno;
    unlink(temp.c_str());
    return error == 0 ? std::string() : "cannot write " + to.string() + ": " + std::strerror(error);
}

// Links `to` to the shipped `from` when nothing is there; a link left dangling by an
// earlier installation is pointed anew.
std::string LinkIfMissing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // symlink_status looks at a link itself, while exists(to) follows it. So only a link whose
    // target is gone is removed and made again; anything else already there is left alone.
    const fs::file_status st = fs::symlink_status(to, ec);
    if (fs::exists(st)) {
        if (!fs::is_symlink(st) || fs::exists(to, ec)) return {};
        fs::remove(to, ec);
    }
    fs::create_directories(to.parent_path(), ec);
    fs::create_symlink(from, to, ec);
    // file_exists means another process made the link first, and it is not reported.
    return ec && ec != std::errc::file_exists ? "cannot link " + to.string() + ": " + ec.message() : std::string();
}

}  // namespace

std::string UserDataDir() {
    if (std::string dir = Env("ZEMTUVO_DATA_DIR"); !dir.empty()) return dir;
    // For example, XDG_DATA_HOME=/x gives /x/zemtuvo.
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/zemtuvo";
    return Env("HOME") + "/.local/share/zemtuvo";
}

bool IsUserFile(const std::string& name) {
    for (std::string_view f : kUserFiles)
        if (name == f) return true;
    return false;
}

std::string SeedUserData(const std::string& shippedDir, const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // An error from create_directories is not reported on its own. What matters is that a folder
    // is there afterwards, whether new or existing.
    if (!fs::is_directory(dataDir, ec)) return "cannot create the folder " + dataDir;
    const fs::path shipped(shippedDir);
    std::string problems;
    // A symbolic link to a folder is not followed, so the walk always ends.
    for (fs::recursive_directory_iterator it(shipped, ec), end; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so the symlink test is what skips links to files.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const fs::path relative = it->path().lexically_relative(shipped);
        const fs::path target = fs::path(dataDir) / relative;
        // For example, "FREQ.tbl" at the top is copied, while "skins/FREQ.tbl" is linked.
        const bool userFile = relative.parent_path().empty() && IsUserFile(relative.filename().string());
        std::string problem;
        if (!userFile)
            problem = LinkIfMissing(it->path(), target);
        else if (!fs::exists(fs::symlink_status(target, ec)))
            problem = CopyIfMissing(it->path(), target);
        if (!problem.empty()) problems += (problems.empty() ? "" : "; ") + problem;
    }
    // An error from the walk ends it early and is reported with the shipped folder's name.
    if (ec) problems += (problems.empty() ? "" : "; ") + shippedDir + ": " + ec.message();
    // The write check runs only when nothing else went wrong, so its message replaces an empty
    // string.
    if (problems.empty() && access(dataDir.c_str(), W_OK) != 0)
        problems = dataDir + " is read-only: scans and changes cannot be saved";
    return problems;
}

}  // namespace zem::setup
