/*
 * Keeps a wave-in device's queued buffers in a fixed ring of 32 header pointers guarded by one
 * mutex. A producer fills them through Deliver, and they go back to the sink one at a time from
 * the front. Start, Stop and Close run the device hooks with the mutex released and then update
 * the started and closed flags. Reset and Close build on Stop, so every hand-back passes through
 * HandBackFront.
 */
#include "platform/audio/wave_in_queue.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {

int CWaveInQueue::PrepareHeader(WaveHeader& header) {
    // Takes no lock, since it touches only the caller's header; a null buffer or zero length is
    // refused.
    if (header.data == nullptr || header.bufferLength == 0) return kWaveInvalidParam;
    header.prepared = true;
    return kWaveOk;
}

int CWaveInQueue::UnprepareHeader(WaveHeader& header) {
    std::lock_guard lock(m_mutex);
    if (header.queued) return kWaveStillPlaying;
    header.prepared = false;
    return kWaveOk;
}

// Checks run in order: unprepared, already queued, then closed or full ring. An accepted header
// starts empty in the slot after the last one; for example head 30 with count 5 lands in slot (30
// + 5) % 32 = 3.
int CWaveInQueue::AddBuffer(WaveHeader& header) {
    std::lock_guard lock(m_mutex);
    if (!header.prepared) return kWaveUnprepared;
    if (header.queued) return kWaveStillPlaying;
    if (m_closed || m_count == kMaxQueued) return kWaveError;
    header.bytesRecorded = 0;
    header.queued = true;
    m_queue[(m_head + m_count) % kMaxQueued] = &header;
    ++m_count;
    return kWaveOk;
}

int CWaveInQueue::Start() {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) return kWaveError;
        // A second Start returns success without calling the hook again.
        if (m_started) return kWaveOk;
    }
    // The hook runs unlocked so the device can call back into the queue, and the started flag is
    // set only if the hook succeeds.
    const int result = OnStart();
    if (result != kWaveOk) return result;
    std::lock_guard lock(m_mutex);
    m_started = true;
    return kWaveOk;
}

int CWaveInQueue::Stop() {
    {
        std::lock_guard lock(m_mutex);
        // Cleared before the hook, so a Deliver that races with OnStop takes nothing more.
        m_started = false;
    }
    const int result = OnStop();
    std::lock_guard lock(m_mutex);
    // The buffer being filled comes back with what it holds.
    if (m_count > 0 && m_queue[m_head]->bytesRecorded > 0) HandBackFront();
    return result;
}

int CWaveInQueue::Reset() {
    const int result = Stop();
    std::lock_guard lock(m_mutex);
    while (m_count > 0) HandBackFront();
    return result;
}

int CWaveInQueue::Close() {
    // Reset and OnClose run on every Close, but only the first one sends the close notice.
    Reset();
    OnClose();
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) return kWaveOk;
        m_closed = true;
    }
    m_sink.OnWaveInClose();
    return kWaveOk;
}

void CWaveInQueue::NotifyOpen() {
    m_sink.OnWaveInOpen();
}

size_t CWaveInQueue::Deliver(const uint8_t* data, size_t bytes) {
    std::lock_guard lock(m_mutex);
    size_t taken = 0;
    // Ends when the queue is stopped, every byte is taken, or no buffer is left; the remainder is
    // reported as untaken.
    while (m_started && taken < bytes && m_count > 0) {
        WaveHeader* header = m_queue[m_head];
        // For example, a 4-byte buffer already holding 3 bytes has room for 1.
        const size_t room = header->bufferLength - header->bytesRecorded;
        const size_t n = std::min(room, bytes - taken);
        std::memcpy(header->data + header->bytesRecorded, data + taken, n);
        header->bytesRecorded += static_cast<uint32_t>(n);
        taken += n;
        // A full buffer goes back at once, so the next pass fills the following one.
        if (header->bytesRecorded == header->bufferLength) HandBackFront();
    }
    return taken;
}

bool CWaveInQueue::IsStarted() {
    std::lock_guard lock(m_mutex);
    return m_started;
}

size_t CWaveInQueue::QueuedCount() {
    std::lock_guard lock(m_mutex);
    return m_count;
}

// The sink is called with the mutex held, so a sink that calls back into this queue would block on
// the non-recursive mutex.
void CWaveInQueue::HandBackFront() {
    WaveHeader* header = m_queue[m_head];
    m_head = (m_head + 1) % kMaxQueued;
    --m_count;
    // Cleared before the notice, so the sink may queue or unprepare the header again.
    header->queued = false;
    m_sink.OnWaveInData(header);
}

}  // namespace platform::audio
