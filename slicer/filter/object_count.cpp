/*
 * Keeps two atomic counters that CanUnload checks together; the library may unload only when both
 * are zero.
 */
#include "slicer/filter/object_count.h"

#include <atomic>

namespace slicer {
namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

}  // namespace

void ObjectCreated() {
    g_objects.fetch_add(1, std::memory_order_relaxed);
}
void ObjectDestroyed() {
    // Decrements use acquire-release ordering, so a zero seen by CanUnload comes after the
    // object's teardown.
    g_objects.fetch_sub(1, std::memory_order_acq_rel);
}
void AddServerLock() {
    g_locks.fetch_add(1, std::memory_order_relaxed);
}
void RemoveServerLock() {
    g_locks.fetch_sub(1, std::memory_order_acq_rel);
}
bool CanUnload() {
    return g_objects.load(std::memory_order_acquire) == 0 && g_locks.load(std::memory_order_acquire) == 0;
}

}  // namespace slicer
