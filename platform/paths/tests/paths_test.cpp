/*
 * Tests the path layer against temporary folders and a controlled environment: the order of
 * environment fallbacks, which lstat results the runtime folder check accepts, how
 * PrepareRuntimeDir creates or tightens that folder, how a mount table picks a drive type, and how
 * stored and host paths map through a drive table. PathMapping writes drives.ini into
 * m_dirs.config(), and its cases rely on the functions reading the table from there. A test that
 * needs another table rewrites the file first.
 */
#include "platform/paths/paths.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::paths;

// Removes an environment variable for the life of the object.
class UnsetEnv {
public:
    explicit UnsetEnv(const char* name) : m_name(name) {
        // The value is copied before unsetenv, since the pointer getenv returned need not stay
        // valid once the variable changes.
        if (const char* old = std::getenv(name)) m_old = old;
        unsetenv(name);
    }
    ~UnsetEnv() {
        // Only a variable that existed at construction is set back.
        if (m_old) setenv(m_name.c_str(), m_old->c_str(), 1);
    }
    UnsetEnv(const UnsetEnv&) = delete;
    UnsetEnv& operator=(const UnsetEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

TEST(Paths, SettingsAndRuntimeDirectoriesFallBackInOrder) {
    using zem::testing::ScopedEnv;
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv config("ZEMTUVO_CONFIG_DIR", "/cfg");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(SettingsDir(), "/cfg");
    }
    {
        UnsetEnv config("ZEMTUVO_CONFIG_DIR");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(SettingsDir(), "/xdg/zemtuvo");
        // noXdg is destroyed before xdg: it puts back "/xdg", then xdg restores what the block
        // started with.
        UnsetEnv noXdg("XDG_CONFIG_HOME");
        EXPECT_EQ(SettingsDir(), "/home/someone/.config/zemtuvo");
    }
    {
        ScopedEnv runtime("ZEMTUVO_RUNTIME_DIR", "/run-here");
        EXPECT_EQ(RuntimeDir(), "/run-here");
    }
    {
        UnsetEnv runtime("ZEMTUVO_RUNTIME_DIR");
        ScopedEnv xdg("XDG_RUNTIME_DIR", "/run/user/7");
        EXPECT_EQ(RuntimeDir(), "/run/user/7/zemtuvo");
        UnsetEnv noXdg("XDG_RUNTIME_DIR");
        // With uid 1000 this is /tmp/zemtuvo-1000.
        EXPECT_EQ(RuntimeDir(), "/tmp/zemtuvo-" + std::to_string(getuid()));
    }
}

TEST(RuntimeFolder, OnlyARealPrivateFolderOfTheUserIsAccepted) {
    const uid_t me = 1000;
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
        bool accepted;
    };
    // The accepted case is a 0700 directory owned by `me`; each other case changes the owner, the
    // permission bits or the file type.
    const Case cases[] = {
        {"private folder", S_IFDIR | 0700, me, true},
        {"another user's folder", S_IFDIR | 0700, 1001, false},
        {"root's folder", S_IFDIR | 0700, 0, false},
        {"group-writable", S_IFDIR | 0770, me, false},
        {"readable by others", S_IFDIR | 0705, me, false},
        {"sticky and open to all", S_IFDIR | 01777, me, false},
        {"symbolic link", S_IFLNK | 0777, me, false},
        {"plain file", S_IFREG | 0600, me, false},
    };
    for (const Case& c : cases) {
        struct stat st {};
        st.st_mode = c.mode;
        st.st_uid = c.owner;
        EXPECT_EQ(RuntimeFolderFault(st, me).empty(), c.accepted) << c.what;
    }
}

TEST(RuntimeFolder, ChosenFolderIsCreatedPrivateAndNeverALink) {
    zem::testing::TempDir root;
    {
        // Missing: created, parents too, with no access for others.
        zem::testing::ScopedEnv env("ZEMTUVO_RUNTIME_DIR", (root / "a" / "run").string());
        std::string error;
        ASSERT_EQ(PrepareRuntimeDir(&error), (root / "a" / "run").string()) << error;
        // fs::status follows links and owner_all is exactly 0700, so any leftover group or other
        // bit fails this check.
        EXPECT_EQ(fs::status(root / "a" / "run").permissions(), fs::perms::owner_all);
    }
    {
        // An existing folder of the user's choosing is closed to others.
        fs::create_directories(root / "open");
        // The folder is opened to all first, so the check below shows an existing folder being
        // tightened.
        fs::permissions(root / "open", fs::perms::all);
        zem::testing::ScopedEnv env("ZEMTUVO_RUNTIME_DIR", (root / "open").string());
        EXPECT_FALSE(PrepareRuntimeDir().empty());
        EXPECT_EQ(fs::status(root / "open").permissions(), fs::perms::owner_all);
    }
    {
        // A link in its place is refused, and what it points to is left alone.
        fs::create_directories(root / "elsewhere");
        fs::permissions(root / "elsewhere", fs::perms::all);
        fs::create_directory_symlink(root / "elsewhere", root / "link");
        zem::testing::ScopedEnv env("ZEMTUVO_RUNTIME_DIR", (root / "link").string());
        std::string error;
        EXPECT_EQ(PrepareRuntimeDir(&error), "");
        EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
        // The target keeps mode 0777, so nothing was changed through the link.
        EXPECT_EQ(fs::status(root / "elsewhere").permissions(), fs::perms::all);
    }
    {
        // A plain file in its place.
        std::ofstream(root / "file") << "x";
        zem::testing::ScopedEnv env("ZEMTUVO_RUNTIME_DIR", (root / "file").string());
        EXPECT_EQ(PrepareRuntimeDir(), "");
    }
}

TEST(DriveType, TheDeepestMountHoldingTheFolderDecides) {
    // Lines follow /proc/self/mountinfo, with the file system type after " - ". The last two lines
    // are malformed and must not count: /mnt/nodash has no separator, so its folder falls to the
    // root mount.
    const std::string table =
        "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "30 22 0:5 / /media/cd ro - iso9660 /dev/sr0 ro\n"
        "31 22 0:6 / /media/usb rw - ext4 /dev/sdb1 rw\n"
        "32 22 0:7 / /mnt/share rw - cifs //server/share rw\n"
        "33 32 0:8 / /mnt/share/scratch rw - tmpfs tmpfs rw\n"
        "34 22 0:9 / /run/media/me/stick rw - vfat /dev/sdc1 rw\n"
        "garbage line\n"
        "35 22 0:10 / /mnt/nodash rw nfs\n";
    struct Case {
        const char* folder;
        DriveType type;
    };
    // /media/cdrom only shares a prefix with /media/cd, so the root mount decides. The tmpfs mount
    // at /mnt/share/scratch outranks the cifs one above it. /media/usb is ext4 like the root yet
    // Removable, so where the mount point lies counts too.
    const Case cases[] = {
        {"/home/me", DriveType::Fixed},         {"/media/cd/x", DriveType::CdRom},
        {"/media/cdrom", DriveType::Fixed},     {"/mnt/share/a", DriveType::Network},
        {"/mnt/share/scratch", DriveType::Ram}, {"/run/media/me/stick/f", DriveType::Removable},
        {"/mnt/nodash/x", DriveType::Fixed},    {"/media/usb/x", DriveType::Removable},
    };
    for (const Case& c : cases) EXPECT_EQ(DriveTypeFromMountTable(table, c.folder), c.type) << c.folder;
    EXPECT_EQ(DriveTypeFromMountTable("", "/x"), DriveType::Fixed);
}

class PathMapping : public ::testing::Test {
protected:
    // C gets real names for the case-blind lookup to find; D stays empty.
    PathMapping() {
        fs::create_directories(C() / "Zemtuvo" / "Skins");
        fs::create_directories(D());
        std::ofstream(C() / "Zemtuvo" / "FREQ.tbl") << "x";
        // D is given as "d" with a trailing slash, and the d: case expects d + "/Movies/a.mpg". So
        // table letters are case-blind and the slash does not double.
        WriteTable("[Drives]\nC=" + C().string() + "\nd=" + D().string() + "/\n[DriveTypes]\nD=cdrom\n");
    }
    void WriteTable(const std::string& text) {
        std::ofstream(fs::path(m_dirs.config()) / "drives.ini") << text;
    }
    fs::path C() const { return m_dirs.root() / "c"; }
    fs::path D() const { return m_dirs.root() / "d"; }

    zem::testing::PrivateSuiteDirs m_dirs;
};

TEST_F(PathMapping, StoredPathsMapToHostPaths) {
    const std::string c = C().string();
    const std::string d = D().string();
    struct Case {
        std::string stored;
        std::string host;
    };
    // Existing names take their on-disk case, while a missing tail such as New.skn is kept as
    // written. Repeated and trailing separators collapse, and "C:Zemtuvo" is read from C's root.
    const Case cases[] = {
        {"C:\\Zemtuvo\\FREQ.tbl", c + "/Zemtuvo/FREQ.tbl"},
        {"c:/zemtuvo/freq.TBL", c + "/Zemtuvo/FREQ.tbl"},               // case-blind, both separators
        {"C:\\ZEMTUVO\\skins\\New.skn", c + "/Zemtuvo/Skins/New.skn"},  // existing part matched, rest kept
        {"C:\\Zemtuvo\\New\\Deeper\\f.txt", c + "/Zemtuvo/New/Deeper/f.txt"},
        {"C:\\\\Zemtuvo\\\\", c + "/Zemtuvo"},
        {"C:", c},
        {"C:\\", c},
        {"C:Zemtuvo", c + "/Zemtuvo"},
        {"d:\\Movies\\a.mpg", d + "/Movies/a.mpg"},
        {"E:\\not\\in\\table", ""},
        {"\\\\server\\share\\x", ""},
        {"", ""},
        {"/usr/share/doc", "/usr/share/doc"},
        {c + "\\zemtuvo\\freq.tbl", c + "/Zemtuvo/FREQ.tbl"},  // host directory + stored file name
        {"rel\\dir\\f", "rel/dir/f"},
    };
    for (const Case& t : cases) EXPECT_EQ(ToHost(t.stored), t.host) << t.stored;
}

TEST_F(PathMapping, HostPathsMapBackToStoredForm) {
    // D lies inside C here, which gives the deepest-drive rule two candidates.
    WriteTable("[Drives]\nC=" + C().string() + "\nD=" + (C() / "Zemtuvo").string() + "\n");
    const std::string c = C().string();
    struct Case {
        std::string host;
        std::string stored;
    };
    const Case cases[] = {
        {c + "/Music/a.wav", "C:\\Music\\a.wav"},
        {c, "C:\\"},
        {c + "/Zemtuvo/FREQ.tbl", "D:\\FREQ.tbl"},  // the deepest drive wins
        {c + "x/file", c + "x/file"},               // a sibling folder is not under C:
        {"/elsewhere/file", "/elsewhere/file"},
        {"relative/file", "relative/file"},
    };
    for (const Case& t : cases) {
        EXPECT_EQ(FromHost(t.host), t.stored) << t.host;
        // The round trip includes "C:\" mapping back to c without a trailing slash.
        EXPECT_EQ(ToHost(FromHost(t.host)), t.host) << t.host;
    }
}

TEST_F(PathMapping, CDefaultsToHomeAndTableEntriesMayUseTilde) {
    zem::testing::ScopedEnv home("HOME", C().string());
    // With no table, C: is HOME, which is set to C() above.
    fs::remove(fs::path(m_dirs.config()) / "drives.ini");
    EXPECT_EQ(ToHost("C:\\Zemtuvo"), (C() / "Zemtuvo").string());
    EXPECT_EQ(ToHost("D:\\x"), "");
    // This table has no C entry, so C: stays HOME. "~" expands against HOME, and E's relative root
    // leaves E unmapped.
    WriteTable("[Drives]\nD=~/Zemtuvo\nE=relative/not/allowed\n");
    EXPECT_EQ(ToHost("D:\\freq.tbl"), (C() / "Zemtuvo" / "FREQ.tbl").string());
    EXPECT_EQ(ToHost("C:\\Zemtuvo"), (C() / "Zemtuvo").string());
    EXPECT_EQ(ToHost("E:\\x"), "");
}

TEST_F(PathMapping, DrivesAreListedWithTypeAndSpace) {
    // Z's folder does not exist, and "CDROM" shows that type names are case-blind.
    WriteTable("[Drives]\nC=" + C().string() + "\nD=" + D().string() + "\nR=/dev/shm\nZ=" +
               (m_dirs.root() / "gone").string() + "\n[DriveTypes]\nD=CDROM\nZ=network\n");
    const auto drives = EnumerateDrives();
    // Z is listed though its folder is missing, so there are four drives in letter order: C, D, R,
    // Z.
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_TRUE(drives[0].available);
    EXPECT_GT(drives[0].totalBytes, 0u);
    EXPECT_LE(drives[0].freeBytes, drives[0].totalBytes);
    EXPECT_EQ(drives[1].type, DriveType::CdRom);
    EXPECT_EQ(drives[3].letter, 'Z');
    EXPECT_EQ(drives[3].type, DriveType::Network);
    EXPECT_FALSE(drives[3].available);

    const auto shm = GetDrive('r');
    ASSERT_TRUE(shm);
    EXPECT_EQ(shm->root, "/dev/shm");
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    bool shmIsTmpfs = false;
    while (std::getline(mounts, line))
        shmIsTmpfs |=
            line.find(" /dev/shm ") != std::string::npos && line.find(" - tmpfs ") != std::string::npos;
    // R has no type entry, so the mount table decides its type. Ram is expected only where this
    // host mounts tmpfs at /dev/shm.
    if (shmIsTmpfs) {
        EXPECT_EQ(shm->type, DriveType::Ram);
    }
    EXPECT_FALSE(GetDrive('Q'));

    std::uint64_t freeBytes = 0, totalBytes = 0;
    EXPECT_TRUE(DiskSpace(C().string(), freeBytes, totalBytes));
    EXPECT_FALSE(DiskSpace((m_dirs.root() / "gone").string(), freeBytes, totalBytes));
}

}  // namespace
