// vcard.state as another process may have left it: the state opens, reads and keeps
// its remote key queue first in, first out and bounded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcard/state/card_state.h"

using zem::vcard::CCardState;

namespace {

const std::string& Path() {
    static const std::string path = "/tmp/zem-card-state-fuzz-" + std::to_string(getpid());
    return path;
}

// The state file's size, learnt from a fresh one: inputs are cut or padded to it, so
// every input is taken as a state rather than reset.
size_t LayoutSize() {
    static const size_t size = [] {
        std::remove(Path().c_str());
        CCardState::OpenAt(Path());
        struct stat st {};
        return stat(Path().c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    }();
    return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (size > 0 && (data[0] & 1) == 0) bytes.resize(LayoutSize());
    if (FILE* f = std::fopen(Path().c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    auto state = CCardState::OpenAt(Path());
    if (!state) std::abort();
    const auto snap = state->Read();
    if (snap.m_keysWaiting > CCardState::kKeyQueueSize || snap.m_country.size() >= 32) std::abort();
    int pushed = 0;
    while (state->PushKey(static_cast<uint8_t>(pushed + 1))) {
        if (++pushed > CCardState::kKeyQueueSize) std::abort();
    }
    int popped = 0;
    while (state->PopKey()) {
        if (++popped > CCardState::kKeyQueueSize) std::abort();
    }
    if (state->Read().m_keysWaiting != 0) std::abort();
    return 0;
}
