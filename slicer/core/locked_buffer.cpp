#include "slicer/core/locked_buffer.h"

#include <sys/mman.h>

#include <new>

namespace slicer {

LockedBuffer::LockedBuffer(std::size_t size) : m_data(new (std::nothrow) std::uint8_t[size]()) {
    if (!m_data) return;
    m_size = size;
    // Locking is best effort: a small RLIMIT_MEMLOCK only costs possible paging.
    m_locked = mlock(m_data.get(), m_size) == 0;
}

LockedBuffer::~LockedBuffer() {
    if (m_locked) munlock(m_data.get(), m_size);
}

}  // namespace slicer
