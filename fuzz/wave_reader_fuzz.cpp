// Feeds arbitrary bytes to the WAV reader through an in-memory file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "soundrec/wave/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("wave", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    audora::CWaveFile file;
    if (file.Open(path.c_str(), nullptr, audora::CWaveFile::kModeRead) == audora::kWaveFileOk) {
        // What the reader accepts must lie inside the file.
        if (file.GetDataOffset() + file.GetDataSize() > size) __builtin_trap();
        if (file.GetFormat()->extra.size() > size) __builtin_trap();
    }
    return 0;
}
