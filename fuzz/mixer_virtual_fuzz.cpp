// Opens the virtual mixer over arbitrary file contents and uses every line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/mixer/virtual_mixer.h"

// The file name carries the process id, so fuzzing processes running side by side each write their
// own file. Each run reopens it with "wb", which empties it before this input is written.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zem-virtual-mixer-fuzz-" + std::to_string(getpid());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    auto mixer = platform::mixer::OpenVirtualMixerAt(path);
    if (!mixer) return 0;
    platform::mixer::ChannelValues values;
    platform::mixer::MixerLine line;
    // The loop runs from -1 through LineCount() inclusive, so indices just outside a zero-based
    // range also reach every getter and setter.
    for (int i = -1; i <= mixer->LineCount(); ++i) {
        mixer->GetLine(i, line);
        mixer->GetVolume(i, values);
        mixer->GetMute(i, values);
        // The first value is the first byte shifted left by 9, so 0xFF gives 130560 and an empty
        // input gives -1. The second value, 70000, is the same every run.
        mixer->SetVolume(i, {size > 0 ? static_cast<int32_t>(data[0]) << 9 : -1, 70000});
        mixer->SetMute(i, size % 2 == 0);
    }
    mixer->ChangeCount();
    return 0;
}
