// zemtuvo-setup: the installer's step for an installed or built suite.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "tools/zemtuvo-setup/setup.h"

namespace fs = std::filesystem;

namespace {

fs::path ProgramDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    zem::setup::Options options;
    const fs::path programDir = ProgramDir(argv[0]);
    options.programDir = programDir.string();
    options.appDir = (programDir.parent_path() / "share" / "zemtuvo").string();

    const std::string error =
        zem::setup::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options);
    if (error == "help") {
        std::fputs(zem::setup::Usage().c_str(), stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zemtuvo-setup: %s\n%s", error.c_str(), zem::setup::Usage().c_str());
        return 2;
    }
    std::error_code ec;
    options.appDir = fs::weakly_canonical(fs::absolute(options.appDir, ec), ec).string();

    const std::string freqTable = platform::paths::ToHost(options.appDir + "/FREQ.tbl");
    if (!fs::is_regular_file(freqTable, ec))
        std::fprintf(stderr,
                     "zemtuvo-setup: warning: %s holds no FREQ.tbl; the TV program cannot tune without it\n",
                     options.appDir.c_str());

    if (options.country && zem::setup::StandardOfCountry(*options.country).empty())
        std::fprintf(stderr,
                     "zemtuvo-setup: warning: \"%s\" ends in no TV standard such as \"(PALBG)\"; "
                     "[TVInfo] TVSystem is left as it is\n",
                     options.country->c_str());

    if (!zem::setup::WriteInstallerKeys(options)) {
        std::fprintf(stderr, "zemtuvo-setup: cannot write %s/Zemtuvo.ini\n",
                     platform::paths::SettingsDir().c_str());
        return 1;
    }
    std::printf("zemtuvo-setup: wrote %s/Zemtuvo.ini (application directory %s)\n",
                platform::paths::SettingsDir().c_str(), options.appDir.c_str());
    return 0;
}
