/*
 * Maps stored paths in drive-letter form to host paths and back, using a drive table read from
 * drives.ini in the settings folder, and describes drives by type and free space. The table is
 * read again on every ToHost, FromHost, EnumerateDrives and GetDrive call. Host paths are
 * normalised by collapsing slashes and, toward the host, by matching the case of existing entries.
 * It also locates the settings and runtime folders, and refuses a runtime folder that is a link,
 * not a folder, owned by another user or open to other users.
 */
#include "platform/paths/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/profile/ini_document.h"

namespace platform::paths {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

std::string HomeDir() {
    std::string home = Env("HOME");
    // An empty HOME counts as unset.
    if (!home.empty()) return home;
    std::array<char, 4096> buf{};
    passwd pw{};
    passwd* result = nullptr;
    // The password entry is the fallback; "/" is used when it cannot be read either.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr)
        return result->pw_dir;
    return "/";
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat, so a dangling link still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

// "a//b/" -> "a/b"; keeps a leading "/".
std::string CollapseSlashes(std::string_view p) {
    std::string out;
    out.reserve(p.size());
    for (char c : p) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    // A lone "/" is kept; for example, "/x//y/" becomes "/x/y".
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

struct DriveEntry {
    std::string root;
    std::optional<DriveType> type;
};

std::optional<DriveType> ParseType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, DriveType>, 5> kNames{{
        {"fixed", DriveType::Fixed},
        {"removable", DriveType::Removable},
        {"network", DriveType::Network},
        {"cdrom", DriveType::CdRom},
        {"ram", DriveType::Ram},
    }};
    // The comparison ignores case, so "CDROM" and "cdrom" both give CdRom; unknown names give
    // nullopt, which leaves the type to detection.
    for (const auto& [n, t] : kNames)
        if (platform::EqualsNoCase(n, name)) return t;
    return std::nullopt;
}

// The drive table; C: defaults to the home directory. Entries whose folder is
// not an absolute path (after "~/" expansion) are ignored.
std::map<char, DriveEntry> LoadDriveTable() {
    std::map<char, DriveEntry> table;
    // A hand-edited table is small; anything huge is not one and is ignored.
    constexpr std::streamoff kMaxTableBytes = 1 << 20;
    std::ifstream in(SettingsDir() + "/drives.ini", std::ios::binary | std::ios::ate);
    // A file that cannot be opened leaves the table empty apart from the C: default.
    if (in && in.tellg() <= kMaxTableBytes) {
        in.seekg(0);
        std::ostringstream ss;
        ss << in.rdbuf();
        const IniDocument doc = IniDocument::Parse(ss.str());
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            // Keys are looked up as single uppercase letters.
            const std::string_view key(&letter, 1);
            const auto root = doc.Find("Drives", key);
            if (!root) continue;
            std::string r(*root);
            // "~" alone or a "~/" prefix becomes the home folder; a "~user" form is not expanded
            // and then fails the absolute check.
            if (r == "~" || r.rfind("~/", 0) == 0) r = HomeDir() + r.substr(1);
            if (r.empty() || r.front() != '/') continue;
            DriveEntry e{CollapseSlashes(r), std::nullopt};
            // A type name that is not recognised leaves the type to detection.
            if (const auto type = doc.Find("DriveTypes", key)) e.type = ParseType(*type);
            table[letter] = std::move(e);
        }
    }
    // A table entry for C: takes the place of this default.
    if (table.find('C') == table.end()) table['C'] = DriveEntry{CollapseSlashes(HomeDir()), std::nullopt};
    return table;
}

// Finds `name` in folder `dir` ignoring case; the first entry in sorted order wins
// so the choice does not depend on the directory's order.
std::optional<std::string> FindNoCase(const std::string& dir, std::string_view name) {
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* e = readdir(d.get())) {
        const std::string_view entry(e->d_name);
        if (!platform::EqualsNoCase(entry, name)) continue;
        // Names compare bytewise, so "Docs" sorts before "docs".
        if (!best || entry < *best) best = std::string(entry);
    }
    return best;
}

// Replaces components that do not exist under their exact name by an existing
// entry differing only in case; stops at the first component found neither way.
std::string MatchCase(const std::string& path) {
    // An existing path, or an empty one, is returned as is.
    if (path.empty() || Exists(path)) return path;
    const bool absolute = path.front() == '/';
    std::string out = absolute ? "/" : "";
    std::size_t pos = absolute ? 1 : 0;
    bool matching = true;
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        const std::string_view comp(path.data() + pos, end - pos);
        std::string candidate(comp);
        // "." and ".." are kept verbatim; once a component is found in neither form, the rest is
        // copied unchanged.
        if (matching && comp != "." && comp != ".." && !Exists(out + candidate)) {
            // A relative path is searched from the current folder.
            if (auto found = FindNoCase(out.empty() ? "." : out, comp))
                candidate = *found;
            else
                matching = false;
        }
        out += candidate;
        // Example: "/Home/x" with only "/home" present gives "/home/x", whether or not x exists.
        if (end < path.size()) out += '/';
        pos = end + 1;
    }
    return out;
}

DriveType TypeOfFolder(const std::string& folder) {
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream table;
    table << in.rdbuf();
    char resolved[PATH_MAX];
    // Links are resolved so the folder is compared with real mount points; a folder that cannot be
    // resolved is used as written.
    const std::string real = realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
    return DriveTypeFromMountTable(table.str(), real);
}

DriveInfo Describe(char letter, const DriveEntry& e) {
    DriveInfo info;
    info.letter = letter;
    info.root = e.root;
    // A type from the table overrides detection; available is false when the space cannot be read.
    info.type = e.type ? *e.type : TypeOfFolder(e.root);
    info.available = DiskSpace(e.root, info.freeBytes, info.totalBytes);
    return info;
}

}  // namespace

std::string SettingsDir() {
    if (std::string dir = Env("ZEMTUVO_CONFIG_DIR"); !dir.empty()) return dir;
    if (std::string xdg = Env("XDG_CONFIG_HOME"); !xdg.empty()) return xdg + "/zemtuvo";
    return HomeDir() + "/.config/zemtuvo";
}

std::string RuntimeDir() {
    if (std::string dir = Env("ZEMTUVO_RUNTIME_DIR"); !dir.empty()) return dir;
    if (std::string xdg = Env("XDG_RUNTIME_DIR"); !xdg.empty()) return xdg + "/zemtuvo";
    // Without either variable, the folder is a per-user one in /tmp.
    return "/tmp/zemtuvo-" + std::to_string(getuid());
}

// Empty means the folder passes; the checks run in this order, so a link is reported as such
// before anything else.
std::string RuntimeFolderFault(const struct stat& st, uid_t user) {
    if (S_ISLNK(st.st_mode)) return "is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != user)
        return "belongs to user " + std::to_string(st.st_uid) + ", not to user " + std::to_string(user);
    if ((st.st_mode & 077) != 0) return "is open to other users (it must be mode 0700)";
    return {};
}

std::string PrepareRuntimeDir(std::string* error) {
    const std::string dir = RuntimeDir();
    // Only a folder named by a variable gets its parents created and its mode repaired; the /tmp
    // fallback must already be private.
    const bool chosen = !Env("ZEMTUVO_RUNTIME_DIR").empty() || !Env("XDG_RUNTIME_DIR").empty();
    const auto refuse = [&](const std::string& why) {
        if (error != nullptr) *error = "runtime folder " + dir + " " + why;
        return std::string();
    };
    if (chosen) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), ec);
    }
    // An existing entry passes here; whether it is a usable folder is checked below.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return refuse(std::string("cannot be created: ") + std::strerror(errno));
    // One descriptor for the checks and the repair, so the folder cannot be swapped between them.
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        // errno is saved because close and lstat can change it.
        const int openErrno = errno;
        if (fd >= 0) close(fd);
        // lstat looks at the entry itself, so a link or a non-folder is reported with its specific
        // fault instead of the open error.
        if (lstat(dir.c_str(), &st) == 0 && !RuntimeFolderFault(st, getuid()).empty())
            return refuse(RuntimeFolderFault(st, getuid()));
        return refuse(std::string("cannot be opened: ") + std::strerror(openErrno));
    }
    // st's mode bits are updated to match a successful fchmod so the final check sees the repaired
    // mode; after a failed fchmod the fault is still reported.
    if (chosen && st.st_uid == getuid() && (st.st_mode & 077) != 0 && fchmod(fd, 0700) == 0)
        st.st_mode &= ~static_cast<mode_t>(077);
    close(fd);
    if (const std::string fault = RuntimeFolderFault(st, getuid()); !fault.empty()) return refuse(fault);
    return dir;
}

std::string ToHost(std::string_view stored) {
    if (stored.empty()) return {};
    // "\\server\share" names a network share that has no host counterpart.
    if (stored.size() >= 2 && stored[0] == '\\' && stored[1] == '\\') return {};
    std::string p(stored);
    for (char& c : p)
        if (c == '\\') c = '/';
    // Example: with C: at "/home/u", "C:\Docs\a.txt" becomes "C:/Docs/a.txt", then
    // "/home/u//Docs/a.txt", and after collapsing "/home/u/Docs/a.txt".
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
        const auto table = LoadDriveTable();
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        const auto it = table.find(letter);
        // A letter not in the table has no host path, so an empty string is returned.
        if (it == table.end()) return {};
        // "C:x" and "C:\x" both name x at the drive's root.
        std::string rest = p.substr(2);
        p = rest.empty() ? it->second.root : it->second.root + "/" + rest;
    }
    // A path without a drive letter keeps its form, relative or absolute, with backslashes turned
    // into slashes.
    return MatchCase(CollapseSlashes(p));
}

std::string FromHost(std::string_view host) {
    // Relative or empty paths are returned unchanged.
    if (host.empty() || host.front() != '/') return std::string(host);
    const std::string h = CollapseSlashes(host);
    const auto table = LoadDriveTable();
    const std::pair<const char, DriveEntry>* best = nullptr;
    for (const auto& entry : table) {
        const std::string& root = entry.second.root;
        const bool under = root == "/" || h == root || h.rfind(root + "/", 0) == 0;
        // The longest matching root wins; on equal length the earlier letter stays, since the map
        // runs from A to Z and only a longer root replaces it.
        if (under && (best == nullptr || root.size() > best->second.root.size())) best = &entry;
    }
    // No root holds the path, so it is returned with only its slashes collapsed.
    if (best == nullptr) return h;
    const std::string& root = best->second.root;
    // Example: C: at "/home/u" and host "/home/u/Docs/a" give rest "Docs/a" and "C:\Docs\a"; the
    // root itself gives an empty rest and "C:\".
    std::string rest = h.substr(root == "/" ? 1 : std::min(h.size(), root.size() + 1));
    for (char& c : rest)
        if (c == '/') c = '\\';
    return std::string(1, best->first) + ":\\" + rest;
}

std::vector<DriveInfo> EnumerateDrives() {
    std::vector<DriveInfo> drives;
    // Drives come in letter order, each with a statvfs call and, when the table gives no type, a
    // mount-table lookup.
    for (const auto& [letter, entry] : LoadDriveTable()) drives.push_back(Describe(letter, entry));
    return drives;
}

std::optional<DriveInfo> GetDrive(char letter) {
    const auto table = LoadDriveTable();
    // The letter is matched without regard to case.
    const auto it = table.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    if (it == table.end()) return std::nullopt;
    return Describe(it->first, it->second);
}

bool DiskSpace(const std::string& hostPath, std::uint64_t& freeBytes, std::uint64_t& totalBytes) {
    struct statvfs vfs {};
    if (statvfs(hostPath.c_str(), &vfs) != 0) return false;
    // f_bavail counts blocks available to unprivileged users, so free can be less than the raw
    // free space; both counts are scaled by the fragment size.
    freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    return true;
}

DriveType DriveTypeFromMountTable(std::string_view mountInfo, const std::string& folder) {
    // The deepest mount point holding the folder decides the type.
    std::istringstream in{std::string(mountInfo)};
    std::string line;
    std::string bestMount;
    std::string bestFs;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, devno, root, mount;
        // Lines with fewer than five fields are skipped.
        if (!(fields >> id >> parent >> devno >> root >> mount)) continue;
        const auto dash = line.find(" - ");
        // The filesystem type follows the " - " separator.
        if (dash == std::string::npos) continue;
        std::istringstream tail(line.substr(dash + 3));
        std::string fs;
        tail >> fs;
        // Mount points escape blanks as "\040"; such mounts simply fail to match.
        const bool under = mount == "/" || folder == mount || folder.rfind(mount + "/", 0) == 0;
        // ">=" lets a later line with the same mount point replace an earlier one.
        if (under && mount.size() >= bestMount.size()) {
            bestMount = mount;
            bestFs = fs;
        }
    }
    static constexpr std::array<std::string_view, 11> kNetwork{
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "9p", "afs", "ceph", "glusterfs"};
    for (std::string_view n : kNetwork)
        if (bestFs == n) return DriveType::Network;
    if (bestFs == "iso9660" || bestFs == "udf") return DriveType::CdRom;
    if (bestFs == "tmpfs" || bestFs == "ramfs") return DriveType::Ram;
    // Mounts under /media/ or /run/media/ count as removable; anything else, including a table
    // where no line matches, is Fixed.
    if (bestMount.rfind("/media/", 0) == 0 || bestMount.rfind("/run/media/", 0) == 0)
        return DriveType::Removable;
    return DriveType::Fixed;
}

}  // namespace platform::paths
