/*
 * Plays audio on ALSA's default device without blocking. Open fixes the lead and slack in frames
 * and builds a lead of silence. Write restarts a stopped stream behind that lead, then drops
 * leading frames so the queue stays near the lead. It recovers from one underrun or suspend per
 * call. QueuedFrames reports ALSA's delay, and Close discards whatever is still queued.
 */
#include "platform/audio/alsa_sound_output.h"

#include <algorithm>
#include <cerrno>

#include "platform/audio/output_queue.h"
#include "platform/audio/wave_in.h"

namespace platform::audio {

// Close comes first so reopening releases any previous handle.
int CAlsaSoundOutput::Open(const WaveFormat& format) {
    Close();
    if (!IsUsablePcm(format)) return kWaveBadFormat;
    m_pcm = OpenAlsaPcm(SND_PCM_STREAM_PLAYBACK, format, kBufferMs * 1000, SND_PCM_NONBLOCK, &m_error);
    if (!m_pcm) return kWaveNoDriver;
    m_blockAlign = format.blockAlign;
    // Both values are frames: at 48000 Hz a 100 ms setting would give 4800 frames.
    m_leadFrames = size_t{format.samplesPerSec} * kOutputLeadMs / 1000;
    m_slackFrames = size_t{format.samplesPerSec} * kOutputSlackMs / 1000;
    // Silence sits at 0x80 for unsigned 8-bit samples and at 0 for signed 16-bit ones.
    m_lead.assign(m_leadFrames * m_blockAlign, format.bitsPerSample == 8 ? 0x80 : 0);
    // Play as soon as the lead is queued (by default ALSA waits for a full buffer,
    // which this output never queues).
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    // On failure the handle is released, so Write and QueuedFrames see a closed output and return
    // 0.
    if (snd_pcm_sw_params_current(m_pcm.get(), sw) < 0 ||
        snd_pcm_sw_params_set_start_threshold(m_pcm.get(), sw, m_leadFrames) < 0 ||
        snd_pcm_sw_params(m_pcm.get(), sw) < 0) {
        m_error = "ALSA start threshold";
        m_pcm.reset();
        return kWaveNoDriver;
    }
    return kWaveOk;
}

// prepare returns the stream to the prepared state, and writing the lead reaches the start
// threshold set in Open, so playback starts.
bool CAlsaSoundOutput::Restart() {
    if (snd_pcm_prepare(m_pcm.get()) < 0) return false;
    return snd_pcm_writei(m_pcm.get(), m_lead.data(), m_leadFrames) >= 0;
}

size_t CAlsaSoundOutput::Write(const uint8_t* data, size_t frames) {
    if (!m_pcm || frames == 0) return 0;
    const snd_pcm_state_t state = snd_pcm_state(m_pcm.get());
    // A stream that is neither running nor draining, such as one just prepared or after an
    // underrun, is restarted before any data is written.
    if (state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_DRAINING && !Restart()) return 0;
    // FramesToSkip compares what is queued and what arrives with the lead and slack. The frames it
    // returns are dropped from the front of this block.
    const size_t skip = FramesToSkip(QueuedFrames(), frames, m_leadFrames, m_slackFrames);
    data += skip * m_blockAlign;
    frames -= skip;
    if (frames == 0) return 0;
    snd_pcm_sframes_t written = snd_pcm_writei(m_pcm.get(), data, frames);
    if (written == -EPIPE || written == -ESTRPIPE) {
        // Ran dry (or the machine was suspended): start over behind a new lead.
        if (snd_pcm_recover(m_pcm.get(), static_cast<int>(written), 1) < 0 || !Restart()) return 0;
        written = snd_pcm_writei(m_pcm.get(), data, frames);
    }
    // Negative results, for example -EAGAIN when the non-blocking buffer is full, count as nothing
    // written.
    return written > 0 ? static_cast<size_t>(written) : 0;
}

// Reports ALSA's delay, the number of frames before a newly written frame is heard; an error or a
// negative delay counts as 0.
size_t CAlsaSoundOutput::QueuedFrames() {
    if (!m_pcm) return 0;
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(m_pcm.get(), &delay) < 0 || delay < 0) return 0;
    return static_cast<size_t>(delay);
}

// The stream is dropped, not drained, so queued audio stops at once.
void CAlsaSoundOutput::Close() {
    if (m_pcm) snd_pcm_drop(m_pcm.get());
    m_pcm.reset();
}

}  // namespace platform::audio
