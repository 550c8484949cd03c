/*
 * Plants files with chosen ages in a temporary directory and checks which ones the cleanup
 * removes. GonePid forks a child that exits at once and reaps it, so its number belongs to an
 * ended process, while the parent of the test process is alive. The second test runs the profile
 * and registry writers and expects them to clear stale temporaries before they write.
 */
#include "platform/files/stale_temporaries.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/testing/temp_dir.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;

void Plant(const fs::path& path, int ageSeconds) {
    std::ofstream(path) << "partial";
    // Sets both the access and modification times to now minus ageSeconds, which decides whether
    // the file counts as old.
    const timespec when{std::time(nullptr) - ageSeconds, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The number of a process that has ended.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    // Reaping the child ends its process entry, so kill then reports ESRCH for its number.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(StaleTemporaries, RemovesWhatDeadWritersLeftAndKeepsLiveWritersAndOtherFiles) {
    zem::testing::TempDir dir;
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string(getppid());
    const struct {
        std::string name;
        int age;
        bool removed;
    } cases[] = {
        {"EPGData.EPG.aB3x9Z", 120, true},       // random name, old
        {"EPGData.EPG.aB3x9Z2", 120, false},     // not the length mkstemp makes
        {"EPGData.EPG.q1w2e3", 5, false},        // random name, a writer may still be at it
        {"EPGData.EPG.backup", 120, false},      // a word, not a temporary
        {"EPGData.EPG", 120, false},             // the file itself
        {"EPGData.EPG.tmp-" + gone, 120, false}, // another prefix
        {"registry.dat.tmp-" + gone, 1, true},   // its writer is gone
        {"registry.dat.tmp-" + live, 1, false},  // its writer lives
        {"registry.dat.tmp-" + live, 120, true}, // a live process that left it long ago
    };
    // Both cleanups run for every case, so a file must also survive the cleanup whose prefix it
    // does not match. For example, under prefix "EPGData.EPG." the tail "tmp-N" is neither all
    // digits nor six characters. Each file is deleted afterwards so the cases do not affect one
    // another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plant(dir / c.name, c.age);
        RemoveStaleTemporariesOf((dir / "EPGData.EPG").string(), ".");
        RemoveStaleTemporariesOf((dir / "registry.dat").string(), ".tmp-");
        EXPECT_EQ(!fs::exists(dir / c.name), c.removed);
        fs::remove(dir / c.name);
    }
    // A directory and a dangling symbolic link with random-looking tails are skipped, because only
    // regular files are removed.
    fs::create_directory(dir / "EPGData.EPG.Zx81Ab");
    fs::create_symlink(dir / "nowhere", dir / "EPGData.EPG.Yx81Ab");
    EXPECT_EQ(RemoveStaleTemporaries(dir.str(), "EPGData.EPG."), 0) << "only regular files";
}

TEST(StaleTemporaries, TheSettingsWritersCleanUpBeforeTheyWrite) {
    zem::testing::PrivateSuiteDirs dirs;
    const fs::path config = dirs.config();
    const fs::path profileTemp = config / ".Zemtuvo.ini.Qw3rTy";
    const fs::path registryTemp = config / ("registry.dat.tmp-" + std::to_string(GonePid()));
    const fs::path freshTemp = config / ".Zemtuvo.ini.Fr3sh1";
    Plant(profileTemp, 3600);
    // Age 0 shows that the registry writer's temporary is removed because its process ended, not
    // because of its age.
    Plant(registryTemp, 0);
    Plant(freshTemp, 0);

    ASSERT_TRUE(WritePrivateProfileStringA("Section", "Key", "1", "Zemtuvo.ini"));
    EXPECT_FALSE(fs::exists(profileTemp));
    EXPECT_TRUE(fs::exists(freshTemp)) << "a writer may be at it";

    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_FALSE(fs::exists(registryTemp));
}

}  // namespace
}  // namespace platform::files
