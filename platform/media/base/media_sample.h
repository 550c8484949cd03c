// Media samples from a fixed pool: the buffers are allocated once when a connection is
// made, so streaming allocates nothing per frame. A sample goes back to its pool on its
// last Release; an outstanding sample keeps the pool alive.
#pragma once

#include "platform/media/base/interfaces.h"
#include "platform/media/base/ref_count.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform::media {

class CSamplePool;

class CMediaSample final : public IMediaSample {
public:
    CMediaSample(CSamplePool& pool, long size);
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;
    ~CMediaSample() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    uint8_t* GetPointer() override { return m_buffer.data(); }
    long GetSize() override { return static_cast<long>(m_buffer.size()); }
    long GetActualDataLength() override { return m_actual; }
    HRESULT SetActualDataLength(long length) override;
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
    HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* end) override;

private:
    friend class CSamplePool;
    CSamplePool& m_pool;
    std::vector<uint8_t> m_buffer;
    RefCount m_refs;
    long m_actual = 0;
    bool m_timeValid = false;
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_end = 0;
    std::shared_ptr<CSamplePool> m_poolAlive;  // set while the sample is out of the pool
};

class CSamplePool : public std::enable_shared_from_this<CSamplePool> {
public:
    static std::shared_ptr<CSamplePool> Create(int count, long size);
    CSamplePool(const CSamplePool&) = delete;
    CSamplePool& operator=(const CSamplePool&) = delete;

    // A free sample with one reference, or null when every sample is out (the caller
    // drops its frame). Never blocks, never allocates.
    CMediaSample* TryGetSample();
    int Count() const { return static_cast<int>(m_samples.size()); }
    long SampleSize() const { return m_size; }
    int FreeCount();

private:
    friend class CMediaSample;
    struct Token {};

public:
    CSamplePool(Token, int count, long size);

private:
    void Return(CMediaSample* sample);

    long m_size;
    std::vector<std::unique_ptr<CMediaSample>> m_samples;
    std::mutex m_lock;
    std::vector<CMediaSample*> m_free;  // capacity reserved for every sample
};

}  // namespace platform::media
