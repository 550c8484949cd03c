// Records the slicer's client callbacks. The callback is a plain function without a
// context, so the recorder in use is reached through one pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace slicer::testing {

struct Call {
    const std::uint8_t* data;
    std::int32_t value;
    std::vector<std::uint8_t> head;  // the first bytes the pointer showed during the call
};

class CallbackRecorder {
public:
    explicit CallbackRecorder(std::size_t keep = 0) : m_keep(keep) { s_current = this; }
    ~CallbackRecorder() { s_current = nullptr; }
    CallbackRecorder(const CallbackRecorder&) = delete;
    CallbackRecorder& operator=(const CallbackRecorder&) = delete;

    static void Callback(const std::uint8_t* data, std::int32_t value) {
        CallbackRecorder* self = s_current;
        if (self == nullptr) return;
        Call call{data, value, {}};
        if (data != nullptr) call.head.assign(data, data + self->m_keep);
        self->calls.push_back(std::move(call));
        if (self->onCall) self->onCall(data, value);
    }

    std::vector<Call> calls;
    // Runs inside the callback, on the streaming thread, with the pin lock held.
    std::function<void(const std::uint8_t*, std::int32_t)> onCall;

private:
    static inline CallbackRecorder* s_current = nullptr;
    std::size_t m_keep;
};

}  // namespace slicer::testing
