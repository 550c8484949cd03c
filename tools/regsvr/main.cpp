// regsvr [/u] [/s] <library>: registers (or with /u unregisters) a component
// library by calling its DllRegisterServer (DllUnregisterServer). /s: silent.
// Exit code 0 on success.
#include "platform/com/unknown.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/cli/help.h"
#include "tools/common/regular_file.h"

namespace {

constexpr const char* kUsage =
    "usage: regsvr [/u] [/s] <library>\n"
    "Registers a component library (calls its DllRegisterServer).\n"
    "  /u       unregister instead (DllUnregisterServer)\n"
    "  /s       silent: no messages\n"
    "  --help   show this text\n"
    "A name without a slash means the file in the current folder.\n";

// Options are one letter after "/" or "-"; anything longer is a path.
bool LooksLikeOption(const char* arg) {
    return (arg[0] == '/' || arg[0] == '-') && arg[1] != '\0' && arg[2] == '\0';
}

bool IsOption(const char* arg, const char* letter) {
    return LooksLikeOption(arg) && strcasecmp(arg + 1, letter) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (zem::cli::PrintHelpIfAsked(argc, argv, kUsage)) return 0;
    bool unregister = false;
    bool silent = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (IsOption(argv[i], "u")) {
            unregister = true;
        } else if (IsOption(argv[i], "s")) {
            silent = true;
        } else if (library == nullptr && !LooksLikeOption(argv[i])) {
            library = argv[i];
        } else {
            library = nullptr;
            break;
        }
    }
    if (library == nullptr) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // A bare name means the file in the current folder, not a library search.
    std::string path = std::strchr(library, '/') != nullptr ? library : std::string("./") + library;
    const char* function = unregister ? "DllUnregisterServer" : "DllRegisterServer";

    // Loading a FIFO or a device would wait for ever or read garbage.
    std::string error;
    if (const int fd = zem::tools::OpenRegularFile(path, error); fd >= 0) {
        close(fd);
    } else {
        if (!silent) std::fprintf(stderr, "regsvr: cannot load %s\n", error.c_str());
        return 3;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (!silent) std::fprintf(stderr, "regsvr: cannot load %s: %s\n", library, dlerror());
        return 3;
    }
    auto entry = reinterpret_cast<platform::DllRegisterServerFn>(dlsym(handle, function));
    if (entry == nullptr) {
        if (!silent) std::fprintf(stderr, "regsvr: %s has no %s\n", library, function);
        dlclose(handle);
        return 4;
    }
    const platform::HRESULT hr = entry();
    dlclose(handle);
    if (platform::FAILED(hr)) {
        if (!silent)
            std::fprintf(stderr, "regsvr: %s in %s failed: 0x%08X\n", function, library,
                         static_cast<unsigned>(hr));
        return 5;
    }
    if (!silent) std::printf("%s in %s succeeded.\n", function, library);
    return 0;
}
