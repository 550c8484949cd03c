/*
 * Removes one named file without following links, and reads a machine-wide registry string.
 * RemoveNamedFile judges the path with lstat, so a symbolic link is unlinked itself, and a missing
 * path counts as Absent rather than Failed. ReadMachineString asks for the value's size first,
 * then reads the data, trims it at the first NUL and cuts it to maxChars.
 */
#include "uninstall/removal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/registry/registry.h"

namespace zem::uninstall {

Removal RemoveNamedFile(const std::string& hostPath, std::string& error) {
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) != 0) {
        // ENOTDIR also means absent: when some part of the path is a file, the named file cannot
        // exist.
        if (errno == ENOENT || errno == ENOTDIR) return Removal::Absent;
        error = std::strerror(errno);
        return Removal::Failed;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return Removal::NotRegular;
    }
    if (unlink(hostPath.c_str()) != 0) {
        // The file may vanish between lstat and unlink; that still counts as Absent.
        if (errno == ENOENT) return Removal::Absent;
        error = std::strerror(errno);
        return Removal::Failed;
    }
    return Removal::Deleted;
}

std::string ReadMachineString(const char* keyPath, const char* valueName, unsigned maxChars) {
    using namespace platform;
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    std::string text;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 1) {
        text.resize(size);
        if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
            ERROR_SUCCESS)
            text.resize(std::min<size_t>(text.find('\0'), size));
        else
            text.clear();
    }
    RegCloseKey(key);
    if (text.size() > maxChars) text.resize(maxChars);
    return text;
}

}  // namespace zem::uninstall
