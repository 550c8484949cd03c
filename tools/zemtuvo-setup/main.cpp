// zemtuvo-setup: the installer's step for an installed or built suite.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/settings/settings.h"
#include "platform/paths/paths.h"
#include "tools/zemtuvo-setup/setup.h"
#include "tools/zemtuvo-setup/uninstall_records.h"
#include "tools/zemtuvo-setup/user_data.h"

namespace fs = std::filesystem;

namespace {

// Gets the real path of the running program from /proc/self/exe, or argv[0] made absolute when
// that link cannot be read, and returns its folder.
fs::path ProgramDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

// weakly_canonical resolves the part of the path that exists and keeps the rest as written, so a
// folder not yet created still gets a comparable name.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    return fs::weakly_canonical(fs::absolute(path, ec), ec).string();
}

// The application directory chosen before, unless it was the shipped tree (used
// read-only while the user's folder could not be written): else the user's folder.
std::string DefaultAppDir(const std::string& shippedDir) {
    // The stored path is converted to a host path first. Comparing canonical forms catches the
    // shipped tree under another spelling, such as through a symlink.
    const std::string stored =
        platform::paths::ToHost(zem::ReadString("APPLICATION_INFO", "PATH_NAME", ""));
    if (!stored.empty() && Canonical(stored) != shippedDir) return stored;
    return zem::setup::UserDataDir();
}

// Only a regular file named FREQ.tbl counts, and an error counts as missing.
bool HasFreqTable(const std::string& dir) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / "FREQ.tbl", ec);
}

}  // namespace

int main(int argc, char** argv) {
    zem::setup::Options options;
    const fs::path programDir = ProgramDir(argv[0]);
    options.programDir = programDir.string();

    const std::string error =
        zem::setup::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options);
    // ParseArguments reports a help request as the string "help", not as an error.
    if (error == "help") {
        std::fputs(zem::setup::Usage().c_str(), stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zemtuvo-setup: %s\n%s", error.c_str(), zem::setup::Usage().c_str());
        return 2;
    }
    // The installed tree's read-only data; the build tree links "shipped" to itself.
    const std::string shippedDir = Canonical((programDir.parent_path() / "share/zemtuvo/shipped").string());
    // Both the chosen directory and the shipped tree are canonical, so the comparisons below match
    // on the resolved names.
    options.appDir = Canonical(options.appDir.empty() ? DefaultAppDir(shippedDir) : options.appDir);
    options.localeCountry = zem::setup::CountryFromEnvironment();

    if (options.appDir != shippedDir) {
        // The user's folder is seeded from the shipped tree, and a problem there is only a
        // warning.
        const std::string problem = zem::setup::SeedUserData(shippedDir, options.appDir);
        if (!problem.empty()) std::fprintf(stderr, "zemtuvo-setup: warning: %s\n", problem.c_str());
        // When seeding left no frequency table but the shipped tree has one, the shipped tree is
        // used read-only instead, and the user is told to run setup again later.
        if (!HasFreqTable(options.appDir) && HasFreqTable(shippedDir)) {
            std::fprintf(stderr,
                         "zemtuvo-setup: the programs use the shipped defaults in %s, read-only, until %s "
                         "can be written; run zemtuvo-setup again then\n",
                         shippedDir.c_str(), options.appDir.c_str());
            options.appDir = shippedDir;
        }
    }
    if (!HasFreqTable(options.appDir))
        std::fprintf(stderr,
                     "zemtuvo-setup: warning: %s holds no FREQ.tbl; the TV program cannot tune without it\n",
                     options.appDir.c_str());
    // Stored values are checked before anything is written, so a bad value leaves the settings
    // untouched.
    if (const std::string bad = zem::setup::CheckStoredValues(options); !bad.empty()) {
        std::fprintf(stderr, "zemtuvo-setup: %s; nothing written\n", bad.c_str());
        return 1;
    }

    if (options.country && zem::setup::StandardOfCountry(*options.country).empty())
        std::fprintf(stderr,
                     "zemtuvo-setup: warning: \"%s\" ends in no TV standard such as \"(PALBG)\"; "
                     "[TVInfo] TVSystem is left as it is\n",
                     options.country->c_str());

    // dataOnly writes just the application directory keys. Otherwise the installer keys are
    // written, followed by the uninstall records.
    const bool written =
        options.dataOnly ? zem::setup::WriteAppDirKeys(options) : zem::setup::WriteInstallerKeys(options);
    if (!written) {
        std::fprintf(stderr, "zemtuvo-setup: cannot write %s/Zemtuvo.ini\n",
                     platform::paths::SettingsDir().c_str());
        return 1;
    }
    // What Purgel undoes: the application directory and the two uninstall entries.
    if (!options.dataOnly)
        if (const std::string problem =
                zem::setup::WriteUninstallRecords(options.appDir, programDir.parent_path().string());
            !problem.empty())
            std::fprintf(stderr, "zemtuvo-setup: warning: %s; Purgel cannot remove the programs\n", problem.c_str());
    // A failed uninstall record is only a warning, so the run still ends with exit 0.
    std::printf("zemtuvo-setup: wrote %s/Zemtuvo.ini (application directory %s)\n",
                platform::paths::SettingsDir().c_str(), options.appDir.c_str());
    return 0;
}
