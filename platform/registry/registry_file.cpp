/*
 * Keeps one cached copy of the store per process and keeps it in step with the shared file. Access
 * serialises the calls with a mutex and takes an exclusive flock on a separate lock file. It then
 * lets Refresh re-read the data file only when its stamp differs from the cached one, and runs the
 * caller's function. A successful write is saved to a per-process temp file, synced and renamed
 * over the data file. Failed writes and failed saves clear m_valid, so the next call reads the
 * file again rather than trusting a changed cache.
 */
#include "platform/registry/registry_file.h"

#include "platform/paths/paths.h"
#include "platform/files/stale_temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace platform::registry {

namespace {

constexpr const char* kFileName = "registry.dat";

// An open file descriptor, closed on scope exit.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads the whole file in 64 KiB chunks, retrying reads interrupted by a signal. Gives false on an
// open or read error.
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    bytes.clear();
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

// Loops because write may accept only part of the bytes; a zero return counts as failure, so the
// loop cannot spin.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

RegistryFile& RegistryFile::Instance() {
    static RegistryFile instance;
    return instance;
}

// A missing file gives the default stamp with exists false, so two absent files compare equal. The
// inode and nanosecond time catch a replacement by another process's rename even within the same
// second.
RegistryFile::Stamp RegistryFile::StampOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Makes sure machine SOFTWARE\Classes exists, so HKEY_CLASSES_ROOT always resolves to a key.
// Existing keys with the same folded name are kept as they are.
void RegistryFile::EnsureClassesRoot(Store& store) {
    Key* key = &store.localMachine;
    for (const char* name : {"SOFTWARE", "Classes"}) {
        auto& slot = key->subkeys[Folded(name)];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = name;
        }
        key = slot.get();
    }
}

LSTATUS RegistryFile::Refresh(const std::string& path) {
    Stamp stamp = StampOf(path);
    // Same path and unchanged file: the cache stands, and a damaged file that is still in place
    // keeps giving ERROR_REGISTRY_CORRUPT.
    if (m_valid && path == m_path && stamp == m_stamp) {
        return m_corrupt ? ERROR_REGISTRY_CORRUPT : ERROR_SUCCESS;
    }
    m_path = path;
    m_stamp = stamp;
    m_valid = true;
    m_corrupt = false;
    // Starts from an empty store, so an absent file means an empty registry.
    m_store = Store{};
    if (stamp.exists) {
        std::vector<uint8_t> bytes;
        if (!ReadAll(path, bytes)) {
            // A read failure leaves the cache invalid, so the next call tries again.
            m_valid = false;
            return ERROR_REGISTRY_IO_FAILED;
        }
        std::string error;
        if (!Parse(bytes, m_store, error)) {
            m_store = Store{};
            // Keep the bad file beside for inspection; only then may it be replaced.
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, ".corrupt-%lld", static_cast<long long>(time(nullptr)));
            const std::string kept = path + suffix;
            if (rename(path.c_str(), kept.c_str()) == 0) {
                std::fprintf(stderr, "registry: %s is damaged (%s); kept as %s, starting empty\n",
                             path.c_str(), error.c_str(), kept.c_str());
                // After the rename the file is absent, and the default stamp matches that state.
                // The next Refresh therefore keeps this empty store without reading.
                m_stamp = {};
            } else {
                // m_reported keeps the same damaged file from being reported on every call.
                if (!(m_reported == stamp)) {
                    std::fprintf(stderr, "registry: %s is damaged (%s) and could not be set aside: %s\n",
                                 path.c_str(), error.c_str(), std::strerror(errno));
                }
                m_reported = stamp;
                m_corrupt = true;
            }
        }
    }
    EnsureClassesRoot(m_store);
    return m_corrupt ? ERROR_REGISTRY_CORRUPT : ERROR_SUCCESS;
}

// The temp name carries the process id, so it differs between running processes. Other processes
// see the data file only through the rename, either the old file or the new one whole. m_stamp is
// taken after the rename, so this process does not re-read its own write.
bool RegistryFile::Save(const std::string& path) {
    files::RemoveStaleTemporariesOf(path, ".tmp-");
    const std::string temp = path + ".tmp-" + std::to_string(getpid());
    {
        Fd fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) return false;
        if (!WriteAll(fd.get(), Serialize(m_store)) || fsync(fd.get()) != 0) {
            unlink(temp.c_str());
            return false;
        }
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    m_stamp = StampOf(path);
    return true;
}

// A read on a corrupt file still runs fn over the empty store that Refresh left, while a write
// returns ERROR_REGISTRY_CORRUPT. The lock descriptor closes on return, which releases the flock
// only after the save's rename.
LSTATUS RegistryFile::Access(bool write, const std::function<LSTATUS(Store&)>& fn) {
    std::lock_guard guard(m_mutex);
    const std::string dir = paths::SettingsDir();
    if (dir.empty()) return ERROR_REGISTRY_IO_FAILED;
    std::error_code ec;
    // Errors here are ignored; an unusable directory shows up when the lock file cannot be opened.
    std::filesystem::create_directories(dir, ec);
    const std::string path = (std::filesystem::path(dir) / kFileName).string();

    // The lock file stays; locking the data file itself would not survive its renames.
    Fd lockFd(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lockFd.get() < 0) return ERROR_REGISTRY_IO_FAILED;
    while (flock(lockFd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return ERROR_REGISTRY_IO_FAILED;
    }

    LSTATUS status = Refresh(path);
    if (status == ERROR_REGISTRY_IO_FAILED || (status != ERROR_SUCCESS && write)) return status;
    if (!write) return fn(m_store);

    status = fn(m_store);
    if (status != ERROR_SUCCESS) {
        m_valid = false;  // fn may have changed part of the tree: re-read next time
        return status;
    }
    // Done again after fn, so the classes root is present even if fn removed the SOFTWARE key
    // above it.
    EnsureClassesRoot(m_store);
    if (!Save(path)) {
        m_valid = false;
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

}  // namespace platform::registry
