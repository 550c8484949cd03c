// Bus messages read from fuzz input, for the targets that feed a program's receiver.
// Each message: one byte picks the message number (one of the receiver's own, or the
// next four bytes as any number) and whether it is posted; then wParam (u32) and
// lParam (i32), little-endian. Missing bytes read as zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zem::fuzz {

struct BusMessage {
    unsigned msg = 0;
    std::uint32_t wParam = 0;
    std::int32_t lParam = 0;
    bool post = false;
};

class CBusMessageReader {
public:
    CBusMessageReader(const std::uint8_t* data, std::size_t size, std::span<const unsigned> known)
        : m_data(data), m_size(size), m_known(known) {}

    bool Next(BusMessage& m) {
        if (m_pos >= m_size) return false;
        const std::uint8_t pick = Byte();
        m.post = (pick & 0x80) != 0;
        const std::size_t which = pick & 0x7F;
        m.msg = which < m_known.size() ? m_known[which] : U32();
        m.wParam = U32();
        m.lParam = static_cast<std::int32_t>(U32());
        return true;
    }

private:
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return v;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::span<const unsigned> m_known;
    std::size_t m_pos = 0;
};

}  // namespace zem::fuzz
