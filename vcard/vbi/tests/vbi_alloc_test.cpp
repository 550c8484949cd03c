// Rendering a field allocates nothing: every allocation of the process is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "vcard/vbi/tests/test_station.h"
#include "vcard/vbi/vbi_generator.h"

namespace {
// Atomic, so allocations from any thread are counted.
std::atomic<size_t> g_allocations{0};
}

// Replacing the global operator new counts every allocation in the process, including those made
// by libraries. A size of 0 is raised to 1 so that a distinct pointer comes back.
void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The array and nothrow forms also count, so each allocation is counted exactly once.
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
// The deletes only free with std::free to match malloc; they do not change the count.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace zem::vcard {
namespace {

TEST(VbiGeneratorAllocation, RenderingFieldsAllocatesNothing) {
    // Both layouts are checked, each with a fresh generator, with noise on and 15 packets per
    // field.
    for (const auto layout : {EVbiLayout::Samples1440, EVbiLayout::Samples2000}) {
        VbiSignalOptions o;
        o.m_layout = layout;
        o.m_noise = 3;
        o.m_packetsPerField = 15;
        CVbiGenerator gen;
        ASSERT_TRUE(gen.Configure(testref::TestStation(), testref::At(2024, 1, 15, 20, 30), o));
        std::vector<uint8_t> buf(gen.FieldBytes());
        gen.RenderField(0, buf.data(), buf.size());  // first use builds the shape table
        // Counting starts after the warm-up render, so one-time setup is excluded. The 600 fields
        // that follow must add nothing.
        const size_t before = g_allocations.load();
        for (uint64_t n = 0; n < 600; ++n) ASSERT_TRUE(gen.RenderField(n, buf.data(), buf.size()));
        EXPECT_EQ(g_allocations.load(), before);
    }
}

}  // namespace
}  // namespace zem::vcard
