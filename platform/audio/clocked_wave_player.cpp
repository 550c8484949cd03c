/*
 * Times playback without producing any sound. The position is the start point plus the time
 * elapsed on an injectable millisecond clock since Play, capped at the end point, and it is held
 * fixed after Stop.
 */
#include "platform/audio/clocked_wave_player.h"

#include <algorithm>
#include <chrono>

#include "platform/audio/wave_in.h"

namespace platform::audio {

uint32_t BytesToMs(uint64_t bytes, const WaveFormat& format) {
    if (format.avgBytesPerSec == 0) return 0;
    // 80800 bytes at 8000 bytes per second is 10100 ms; results too large for 32 bits are capped.
    return static_cast<uint32_t>(std::min<uint64_t>(bytes * 1000 / format.avgBytesPerSec, UINT32_MAX));
}

CClockedWavePlayer::CClockedWavePlayer()
    : m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }) {}

int CClockedWavePlayer::Open(const WaveSource& source) {
    if (source.format.avgBytesPerSec == 0) return kWaveBadFormat;
    m_open = true;
    m_playing = false;
    m_lengthMs = BytesToMs(source.dataBytes, source.format);
    m_stoppedAtMs = 0;
    return kWaveOk;
}

int CClockedWavePlayer::Play(uint32_t fromMs, uint32_t toMs) {
    if (!m_open) return kWaveError;
    m_fromMs = std::min(fromMs, m_lengthMs);
    // Keeps the start no later than the end and both within the length, so an end past the data
    // stops at the data's end.
    m_toMs = std::clamp(toMs, m_fromMs, m_lengthMs);
    m_startedAt = m_clock();
    m_playing = true;
    return kWaveOk;
}

int CClockedWavePlayer::Stop() {
    if (!m_open) return kWaveError;
    m_stoppedAtMs = PositionMs();
    m_playing = false;
    return kWaveOk;
}

int CClockedWavePlayer::Close() {
    m_open = false;
    m_playing = false;
    return kWaveOk;
}

int CClockedWavePlayer::GetLengthMs(uint32_t& lengthMs) {
    if (!m_open) return kWaveError;
    lengthMs = m_lengthMs;
    return kWaveOk;
}

uint32_t CClockedWavePlayer::PositionMs() {
    if (!m_playing) return m_stoppedAtMs;
    // A clock that goes backwards counts as no time elapsed.
    const int64_t elapsed = std::max<int64_t>(0, m_clock() - m_startedAt);
    return static_cast<uint32_t>(std::min<int64_t>(m_fromMs + elapsed, m_toMs));
}

bool CClockedWavePlayer::IsPlaying() {
    // Playback ends by itself once the clock passes the end point, without any call to Stop.
    return m_playing && PositionMs() < m_toMs;
}

}  // namespace platform::audio
