/*
 * Pooled media samples: the pool builds all its samples of one size up front and keeps a free list
 * of them under its mutex. TryGetSample pops a free sample, clears its data length and time, pins
 * the pool through the sample's shared pointer and hands out one reference. The sample's last
 * Release drops that pin and pushes the sample back on the free list, so streaming neither
 * allocates nor blocks on an empty pool.
 */
#include "platform/media/base/media_sample.h"

#include <utility>

namespace platform::media {

// A non-positive size gives an empty buffer, so GetSize reports 0.
CMediaSample::CMediaSample(CSamplePool& pool, long size)
    : m_pool(pool), m_buffer(static_cast<size_t>(size > 0 ? size : 0)) {}

HRESULT CMediaSample::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (ProvideInterface<IMediaSample>(iid, this, object) || ProvideInterface<IUnknown>(iid, this, object)) {
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG CMediaSample::AddRef() {
    return m_refs.Increment();
}

ULONG CMediaSample::Release() {
    const ULONG left = m_refs.Decrement();
    if (left == 0) {
        // Keep the pool alive until the sample is back in its free list.
        std::shared_ptr<CSamplePool> alive = std::exchange(m_poolAlive, nullptr);
        m_pool.Return(this);
    }
    return left;
}

HRESULT CMediaSample::SetActualDataLength(long length) {
    // With a 4096-byte buffer, 4096 is accepted and 4097 or -1 gives E_INVALIDARG.
    if (length < 0 || length > GetSize()) return E_INVALIDARG;
    m_actual = length;
    return S_OK;
}

HRESULT CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
    if (!m_timeValid) return VFW_E_NOT_FOUND;
    if (start != nullptr) *start = m_start;
    if (end != nullptr) *end = m_end;
    return S_OK;
}

HRESULT CMediaSample::SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* end) {
    // A null start marks the time unset, so GetTime reports VFW_E_NOT_FOUND; a null end with a
    // start makes end equal start.
    m_timeValid = start != nullptr;
    m_start = start != nullptr ? *start : 0;
    m_end = end != nullptr ? *end : m_start;
    return S_OK;
}

std::shared_ptr<CSamplePool> CSamplePool::Create(int count, long size) {
    // Token is private, so code outside the pool and its friend can only build pools through this
    // check.
    if (count <= 0 || size <= 0) return nullptr;
    return std::make_shared<CSamplePool>(Token{}, count, size);
}

CSamplePool::CSamplePool(Token, int count, long size) : m_size(size) {
    m_samples.reserve(static_cast<size_t>(count));
    // Reserving the free list for every sample lets Return push without reallocating.
    m_free.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_samples.push_back(std::make_unique<CMediaSample>(*this, size));
        m_free.push_back(m_samples.back().get());
    }
}

CMediaSample* CSamplePool::TryGetSample() {
    CMediaSample* sample = nullptr;
    {
        std::lock_guard lock(m_lock);
        if (m_free.empty()) return nullptr;
        sample = m_free.back();
        m_free.pop_back();
    }
    // Done outside the lock: the sample is off the free list and no other caller can reach it.
    sample->m_poolAlive = shared_from_this();
    sample->m_actual = 0;
    sample->m_timeValid = false;
    sample->AddRef();
    return sample;
}

int CSamplePool::FreeCount() {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_free.size());
}

void CSamplePool::Return(CMediaSample* sample) {
    std::lock_guard lock(m_lock);
    m_free.push_back(sample);  // never reallocates: capacity is the sample count
}

}  // namespace platform::media
