// Qt cannot be unloaded from a process: its libraries (and the OpenMP runtime one of them
// loads) keep allocations that nothing releases at unload. Loaded into a program without
// Qt (regsvr), the library therefore keeps Qt loaded for the life of the process; the
// library itself still unloads, with everything it holds released.
#include <dlfcn.h>

#include <QtGlobal>

namespace {

bool KeepQtLoaded() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&qVersion), &info) == 0 || info.dli_fname == nullptr)
        return false;
    // Takes no new load: it only marks the loaded Qt Core (and so what it needs) as never unloaded.
    return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

[[maybe_unused]] const bool g_qtKept = KeepQtLoaded();

}  // namespace
