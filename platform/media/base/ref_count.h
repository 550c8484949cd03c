// The reference count of a component object that deletes itself on its last Release.
#pragma once

#include "platform/com/unknown.h"

#include <atomic>

namespace platform::media {

class RefCount {
public:
    ULONG Increment() { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The count after the decrement; 0 means the caller deletes the object.
    ULONG Decrement() { return m_count.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    ULONG Value() const { return m_count.load(std::memory_order_relaxed); }

private:
    std::atomic<ULONG> m_count{0};
};

// Hands out iid's pointer with a reference when iid matches one of the interfaces.
template <class Interface, class Object>
bool ProvideInterface(REFIID iid, Object* object, void** out) {
    if (!(iid == Interface::kIid)) return false;
    Interface* p = object;
    p->AddRef();
    *out = p;
    return true;
}

}  // namespace platform::media
