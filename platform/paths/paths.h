// Where the suite keeps its files on this host, and how paths stored in the
// settings (Windows style: "C:\Program Files\Zemtuvo\FREQ.tbl") map to host paths.
//
// Drive letters go through the drive table, "drives.ini" in the settings
// directory, which users may edit:
//   [Drives]        C=/home/me          D=/media/cdrom
//   [DriveTypes]    D=cdrom             (fixed, removable, network, cdrom, ram)
// Without a table, or without a C entry, C: is the user's home directory. A type
// not given in the table is taken from the file system the drive's folder is on.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::paths {

// $ZEMTUVO_CONFIG_DIR, else $XDG_CONFIG_HOME/zemtuvo, else ~/.config/zemtuvo.
std::string SettingsDir();
// $ZEMTUVO_RUNTIME_DIR, else $XDG_RUNTIME_DIR/zemtuvo, else /tmp/zemtuvo-<uid>.
std::string RuntimeDir();

// Why a folder with this lstat result may not hold runtime files, for `user`:
// empty when it is a real folder (not a link) owned by `user` with no access for
// group or others.
std::string RuntimeFolderFault(const struct stat& st, uid_t user);

// The runtime folder, ready for its files (which are opened with O_NOFOLLOW):
// created with mode 0700 when missing. The /tmp fallback is shared with every
// local user, so it is used only when RuntimeFolderFault finds nothing; a folder
// chosen by $ZEMTUVO_RUNTIME_DIR or $XDG_RUNTIME_DIR must be a real folder of this
// user and is closed to group and others. Empty, with *error saying why, when refused.
std::string PrepareRuntimeDir(std::string* error = nullptr);

// A stored path as a host path: "\" and "/" both separate; "X:" goes through the
// drive table; a host absolute path stays as it is; a relative path stays relative.
// Where a component does not exist under its exact name, an existing entry whose
// name differs only in case is used, as Windows names are case-blind.
// Returns an empty string for what cannot be mapped (unknown drive letter, UNC name).
std::string ToHost(std::string_view stored);
// A host path in stored form ("C:\Users\x"), when it lies under a drive of the
// table (the deepest drive wins); otherwise the host path unchanged.
std::string FromHost(std::string_view host);

enum class DriveType { Fixed, Removable, Network, CdRom, Ram };

struct DriveInfo {
    char letter = 'C';  // upper case
    std::string root;   // host folder
    DriveType type = DriveType::Fixed;
    std::uint64_t freeBytes = 0;  // available to this user
    std::uint64_t totalBytes = 0;
    bool available = false;  // the folder exists and statvfs answered
};

// Drives of the table in letter order.
std::vector<DriveInfo> EnumerateDrives();
std::optional<DriveInfo> GetDrive(char letter);

// Free (available to this user) and total bytes of the file system holding a host path.
bool DiskSpace(const std::string& hostPath, std::uint64_t& freeBytes, std::uint64_t& totalBytes);

// The type of the file system holding a folder (a real path): the deepest mount point
// of a mount table in /proc/self/mountinfo form that holds it decides.
DriveType DriveTypeFromMountTable(std::string_view mountInfo, const std::string& folder);

}  // namespace platform::paths
