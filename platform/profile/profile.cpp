// The profile calls over IniDocument.
//
// Reading takes no lock: writers replace the file by rename, so a reader sees
// either the old or the new file whole. Parsed files are cached per host path and
// re-validated by stat on every call (device, inode, size, modification and change
// times). The cache keeps the parsed file's descriptor open, so its inode number
// cannot be reused by a later file while the entry exists.
//
// Writing takes an exclusive flock on ".<name>.lock" beside the file, reads the
// current file, edits it and, when anything changed, writes ".<name>.XXXXXX",
// fsyncs it and renames it over the file. Two processes writing different keys at
// once therefore never lose one. A symbolic link is written through to its target.
// Files larger than kMaxFileBytes read as missing and are not written.
#include "platform/profile/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/files/stale_temporaries.h"
#include "platform/paths/paths.h"
#include "platform/profile/ini_document.h"

namespace platform {
namespace {

constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    UniqueFd& operator=(UniqueFd&& o) noexcept {
        if (this != &o) {
            Reset();
            m_fd = o.m_fd;
            o.m_fd = -1;
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return m_fd; }
    void Reset() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

struct FileIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static FileIdentity Of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileIdentity& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct CachedFile {
    FileIdentity identity;
    UniqueFd fd;  // pins the inode, see the top of the file
    std::shared_ptr<const IniDocument> doc;
};

// The process's cache of parsed files, which the flush form empties.
struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, CachedFile> files;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool IsBareName(std::string_view file) {
    return file.find_first_of("/\\:") == std::string_view::npos;
}

// The host path of a file argument; empty when there is none.
std::string ResolveFile(const char* file) {
    if (file == nullptr || *file == '\0') return {};
    if (IsBareName(file)) return paths::ToHost(paths::SettingsDir() + "/" + file);
    return paths::ToHost(file);
}

bool ReadAll(int fd, std::string& out) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(chunk, static_cast<std::size_t>(n));
        if (out.size() > static_cast<std::size_t>(kMaxFileBytes)) return false;
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The parsed file, from the cache when the file is unchanged; null when the file
// is missing, unreadable or too large.
std::shared_ptr<const IniDocument> Load(const std::string& path) {
    Cache& cache = TheCache();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        std::lock_guard lock(cache.mutex);
        cache.files.erase(path);
        return nullptr;
    }
    {
        std::lock_guard lock(cache.mutex);
        const auto it = cache.files.find(path);
        if (it != cache.files.end() && it->second.identity == FileIdentity::Of(st)) return it->second.doc;
    }
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes)
        return nullptr;
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    if (!ReadAll(fd.get(), text)) return nullptr;
    auto doc = std::make_shared<const IniDocument>(IniDocument::Parse(text));
    // Re-read the identity: an in-place edit during the read must not be cached as this text.
    struct stat after {};
    if (fstat(fd.get(), &after) == 0 && FileIdentity::Of(after) == FileIdentity::Of(st)) {
        std::lock_guard lock(cache.mutex);
        cache.files[path] = CachedFile{FileIdentity::Of(st), std::move(fd), doc};
    }
    return doc;
}

class FileLock {
public:
    explicit FileLock(const std::string& lockPath)
        : m_fd(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd.get() < 0) return;
        int rc;
        do rc = flock(m_fd.get(), LOCK_EX);
        while (rc != 0 && errno == EINTR);
        m_locked = rc == 0;
    }
    ~FileLock() {
        if (m_locked) flock(m_fd.get(), LOCK_UN);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return m_locked; }

private:
    UniqueFd m_fd;
    bool m_locked = false;
};

// Follows a symbolic link so that the rename replaces its target, not the link.
std::string WriteTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Under the file's lock: reads it, lets `edit` change it and replaces the file
// when the text changed. `edit` returns false to refuse the change.
template <typename Edit>
bool EditFile(const char* file, Edit edit) {
    std::string path = ResolveFile(file);
    if (path.empty()) return false;
    if (IsBareName(file)) {
        std::error_code ec;
        std::filesystem::create_directories(paths::SettingsDir(), ec);
    }
    path = WriteTarget(path);
    const std::filesystem::path fsPath(path);
    const std::string dir = fsPath.has_parent_path() ? fsPath.parent_path().string() : std::string(".");
    const std::string name = fsPath.filename().string();

    FileLock lock(dir + "/." + name + ".lock");
    if (!lock.locked()) return false;

    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    const auto current = Load(path);
    if (exists && !current) return false;  // unreadable or too large: leave it alone
    IniDocument doc = current ? *current : IniDocument();
    const std::string before = doc.Serialize();
    if (!edit(doc)) return false;
    const std::string text = doc.Serialize();
    if (text == before && exists) return true;

    // Under the lock no other writer is at work: what a killed one left can go.
    files::RemoveStaleTemporaries(dir, "." + name + ".");
    std::string tmp = dir + "/." + name + ".XXXXXX";
    UniqueFd fd(mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    const mode_t mode = exists ? (st.st_mode & 07777) : 0600;
    const bool written = fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), text) && fsync(fd.get()) == 0;
    if (!written || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    // The new file is what this process reads next.
    struct stat now {};
    if (fstat(fd.get(), &now) == 0) {
        Cache& cache = TheCache();
        std::lock_guard guard(cache.mutex);
        cache.files[path] = CachedFile{FileIdentity::Of(now), std::move(fd),
                                       std::make_shared<const IniDocument>(std::move(doc))};
    }
    return true;
}

void Flush(const char* file) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (file == nullptr) {
        cache.files.clear();
        return;
    }
    cache.files.erase(ResolveFile(file));
}

// Copies names each followed by NUL, the list ended by one more NUL. When the
// buffer is too small the last name is cut, two NULs end it and size-2 is returned.
unsigned CopyList(const std::vector<std::string_view>& names, char* buffer, unsigned size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t pos = 0;
    for (std::string_view n : names) {
        if (pos + n.size() + 1 > size - 1) {
            const std::size_t room = size - 2 - pos;
            std::memcpy(buffer + pos, n.data(), room);
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + pos, n.data(), n.size());
        pos += n.size();
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    return static_cast<unsigned>(pos);
}

std::string_view DefaultText(const char* defaultValue) {
    std::string_view d = defaultValue != nullptr ? defaultValue : "";
    // Trailing blanks of the default are dropped, as the Windows call does.
    while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
    return d;
}

// Decimal with an optional sign; stops at the first other character; saturates
// instead of wrapping on overflow.
int ParseInt(std::string_view v) {
    std::size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
    long long n = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > limit) {
            n = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -n : n);
}

}  // namespace

int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* file) {
    if (section == nullptr || key == nullptr) return defaultValue;
    const std::string path = ResolveFile(file);
    if (path.empty()) return defaultValue;
    const auto doc = Load(path);
    if (!doc) return defaultValue;
    const auto value = doc->Find(section, key);
    if (!value || value->empty()) return defaultValue;
    return ParseInt(*value);
}

unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned size, const char* file) {
    if (buffer == nullptr || size == 0) return 0;
    const std::string path = ResolveFile(file);
    const auto doc = path.empty() ? nullptr : Load(path);
    if (section == nullptr)
        return CopyList(doc ? doc->SectionNames() : std::vector<std::string_view>{}, buffer, size);
    if (key == nullptr)
        return CopyList(doc ? doc->KeyNames(section) : std::vector<std::string_view>{}, buffer, size);
    std::optional<std::string_view> value;
    if (doc) value = doc->Find(section, key);
    const std::string_view text = value ? *value : DefaultText(defaultValue);
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<unsigned>(n);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
    if (section == nullptr && key == nullptr && value == nullptr) {
        Flush(file);
        return true;
    }
    if (section == nullptr) return false;
    if (key == nullptr)
        return EditFile(file, [&](IniDocument& doc) {
            doc.RemoveSection(section);
            return true;
        });
    if (value == nullptr)
        return EditFile(file, [&](IniDocument& doc) {
            doc.RemoveKey(section, key);
            return true;
        });
    return EditFile(file, [&](IniDocument& doc) { return doc.Set(section, key, value); });
}

unsigned GetWindowsDirectoryA(char* buffer, unsigned size) {
    const std::string dir = paths::SettingsDir();
    // Too small a buffer gets nothing; the size needed, terminator included, is returned.
    if (buffer == nullptr || size <= dir.size()) return static_cast<unsigned>(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return static_cast<unsigned>(dir.size());
}

}  // namespace platform
