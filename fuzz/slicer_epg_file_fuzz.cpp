// Loading arbitrary EPG data files, then completing and sorting them as a save would.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "slicer/core/epg_collector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/slicer_epg_file_fuzz." + std::to_string(getpid());
    static auto guide = std::make_unique<slicer::CEpgCollector>();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    guide->Table().Load(path, slicer::CivilDate{2025, 6, 15});
    guide->PrepareSave();
    std::remove(path.c_str());
    return 0;
}
