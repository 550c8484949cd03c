// A zero-filled byte buffer allocated once and, where the system allows, locked
// into memory so the streaming thread never waits for paging.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace slicer {

class LockedBuffer {
public:
    explicit LockedBuffer(std::size_t size);
    ~LockedBuffer();
    LockedBuffer(const LockedBuffer&) = delete;
    LockedBuffer& operator=(const LockedBuffer&) = delete;

    // False when the allocation failed.
    explicit operator bool() const { return m_data != nullptr; }
    std::uint8_t* data() { return m_data.get(); }
    const std::uint8_t* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    bool locked() const { return m_locked; }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_size = 0;
    bool m_locked = false;
};

}  // namespace slicer
