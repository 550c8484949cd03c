/*
 * Deletes leftover temporaries of file writers from one directory. It reads each entry and keeps
 * only names made of the prefix plus a process number or a six-character random tail. Of those, it
 * removes regular files owned by the effective user that are old enough, or whose writing process
 * has ended.
 */
#include "platform/files/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace platform::files {
namespace {

enum class TempName { None, ProcessNumber, Random };

// Digits are checked first: a tail of up to nine digits is a process number, so "123456" is
// ProcessNumber, and nine digits cannot overflow pid_t. Otherwise exactly six letters and digits,
// not all lower case, count as Random: "aB3x9Z" and "q1w2e3" qualify, but "backup" does not.
TempName Classify(std::string_view rest, pid_t& pid) {
    if (rest.empty()) return TempName::None;
    bool digits = true, alnum = true, lower = true;
    for (const char c : rest) {
        const bool isDigit = c >= '0' && c <= '9';
        const bool isLower = c >= 'a' && c <= 'z';
        const bool isUpper = c >= 'A' && c <= 'Z';
        digits = digits && isDigit;
        alnum = alnum && (isDigit || isLower || isUpper);
        lower = lower && isLower;
    }
    if (digits && rest.size() <= 9) {
        pid = 0;
        for (const char c : rest) pid = pid * 10 + (c - '0');
        return TempName::ProcessNumber;
    }
    if (rest.size() == 6 && alnum && !lower) return TempName::Random;
    return TempName::None;
}

bool ProcessIsGone(pid_t pid) {
    // Only an ESRCH failure means there is no such process. Any other failure, such as EPERM,
    // means the process exists, and it counts as alive.
    return pid <= 0 || (kill(pid, 0) != 0 && errno == ESRCH);
}

}  // namespace

int RemoveStaleTemporaries(const std::string& dir, const std::string& prefix) {
    if (prefix.empty()) return 0;
    DIR* folder = opendir(dir.empty() ? "." : dir.c_str());
    if (folder == nullptr) return 0;
    const int dirFd = dirfd(folder);
    const time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name(entry->d_name);
        // A name equal to the prefix is the file itself and is skipped.
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        pid_t pid = 0;
        const TempName kind = Classify(name.substr(prefix.size()), pid);
        if (kind == TempName::None) continue;
        struct stat st {};
        // Not following links makes a symbolic link show as a non-regular file, so links and
        // directories are never removed.
        if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != geteuid())
            continue;
        // A modification time in the future gives a negative age, which never counts as old.
        const bool old = now - st.st_mtime >= kStaleTemporarySeconds;
        // The process's own number is excluded, so its own temporaries go only by age.
        const bool orphan = kind == TempName::ProcessNumber && pid != getpid() && ProcessIsGone(pid);
        if ((old || orphan) && unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    closedir(folder);
    return removed;
}

int RemoveStaleTemporariesOf(const std::string& path, const std::string& suffix) {
    const std::filesystem::path file(path);
    return RemoveStaleTemporaries(file.has_parent_path() ? file.parent_path().string() : std::string("."),
                                  file.filename().string() + suffix);
}

}  // namespace platform::files
