/*
 * Plays a byte range of a sound file on an ALSA playback device from a worker thread. Play
 * converts milliseconds to frame-aligned byte offsets and starts Run, which seeks, reads and
 * writes a chunk at a time and publishes its progress in m_bytePos. Join stops that thread and
 * waits for it. Play, Stop and Close each call Join first, so only one Run is active at a time.
 */
#include "platform/audio/alsa_wave_player.h"

#include <algorithm>

#include "platform/audio/clocked_wave_player.h"
#include "platform/audio/wave_in.h"

namespace platform::audio {

int CAlsaWavePlayer::Open(const WaveSource& source) {
    // Reopening stops any playback and releases the previous device and file first.
    Close();
    m_pcm = OpenAlsaPcm(SND_PCM_STREAM_PLAYBACK, source.format);
    // If the format is usable and the device still fails to open, there is no device.
    if (!m_pcm) return IsUsablePcm(source.format) ? kWaveNoDriver : kWaveBadFormat;
    m_file.reset(std::fopen(source.path.c_str(), "rb"));
    if (!m_file) {
        m_pcm.reset();
        return kWaveInvalidParam;
    }
    m_source = source;
    // Each read is about a tenth of a second and at least one frame: 8000 bytes per second gives
    // 800 bytes.
    m_chunk.assign(std::max<size_t>(source.format.avgBytesPerSec / 10, source.format.blockAlign), 0);
    m_bytePos = 0;
    return kWaveOk;
}

int CAlsaWavePlayer::Play(uint32_t fromMs, uint32_t toMs) {
    if (!m_pcm) return kWaveError;
    Join();
    const uint64_t rate = m_source.format.avgBytesPerSec;
    const uint64_t align = m_source.format.blockAlign;
    // Both ends are rounded down to whole frames and kept inside the data. At 16000 bytes per
    // second with 2-byte frames, 1500 ms is byte 24000.
    const uint64_t from = std::min(fromMs * rate / 1000 / align * align, m_source.dataBytes);
    const uint64_t to = std::clamp(toMs * rate / 1000 / align * align, from, m_source.dataBytes);
    snd_pcm_prepare(m_pcm.get());
    m_bytePos = from;
    m_stop = false;
    m_playing = true;
    m_thread = std::thread([this, from, to] { Run(from, to); });
    return kWaveOk;
}

void CAlsaWavePlayer::Run(uint64_t fromByte, uint64_t toByte) {
    uint64_t pos = fromByte;
    const unsigned align = m_source.format.blockAlign;
    while (!m_stop && pos < toByte) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(m_chunk.size(), toByte - pos));
        if (std::fseek(m_file.get(), static_cast<long>(m_source.dataOffset + pos), SEEK_SET) != 0) break;
        // A short read is cut to whole frames because the device takes frames, and a read that
        // leaves nothing ends playback.
        const size_t got = std::fread(m_chunk.data(), 1, want, m_file.get()) / align * align;
        if (got == 0) break;
        snd_pcm_sframes_t written = snd_pcm_writei(m_pcm.get(), m_chunk.data(), got / align);
        if (written < 0) written = snd_pcm_recover(m_pcm.get(), static_cast<int>(written), 1);
        if (written < 0) break;
        pos += got;
        m_bytePos = pos;
    }
    // A range played to its end is drained so its tail is heard; after a stop, Join has already
    // dropped what was queued.
    if (!m_stop) snd_pcm_drain(m_pcm.get());
    m_playing = false;
}

void CAlsaWavePlayer::Join() {
    m_stop = true;
    if (m_pcm) snd_pcm_drop(m_pcm.get());
    if (m_thread.joinable()) m_thread.join();
    m_playing = false;
}

int CAlsaWavePlayer::Stop() {
    if (!m_pcm) return kWaveError;
    // The thread may still move m_bytePos while it is being joined, so the position at the moment
    // of the stop call is restored afterwards.
    const uint64_t pos = m_bytePos;
    Join();
    m_bytePos = pos;
    return kWaveOk;
}

int CAlsaWavePlayer::Close() {
    Join();
    m_pcm.reset();
    m_file.reset();
    return kWaveOk;
}

int CAlsaWavePlayer::ClearBuffer() {
    if (!m_pcm) return kWaveError;
    snd_pcm_drop(m_pcm.get());
    return kWaveOk;
}

int CAlsaWavePlayer::GetLengthMs(uint32_t& lengthMs) {
    if (!m_pcm) return kWaveError;
    lengthMs = BytesToMs(m_source.dataBytes, m_source.format);
    return kWaveOk;
}

uint32_t CAlsaWavePlayer::PositionMs() {
    if (!m_pcm) return 0;
    // What the device still holds has not been heard yet.
    snd_pcm_sframes_t delay = 0;
    uint64_t pos = m_bytePos;
    if (m_playing && snd_pcm_delay(m_pcm.get(), &delay) == 0 && delay > 0)
        pos -= std::min<uint64_t>(pos, static_cast<uint64_t>(delay) * m_source.format.blockAlign);
    return BytesToMs(pos, m_source.format);
}

bool CAlsaWavePlayer::IsPlaying() {
    return m_playing;
}

}  // namespace platform::audio
