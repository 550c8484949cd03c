/*
 * Plays WAV files. Open reads the file once through CWaveFile to learn its format, data offset and
 * data size, closes it, and hands those to the platform player, which plays ranges given in
 * milliseconds. Every player call goes through Check, which turns a non-OK result into false and
 * logs it in the FormatStepError form when a log is present. Open first closes any file already
 * open, and Play and Stop return false while nothing is open.
 */
#include "soundrec/app/wave_playback.h"

#include "platform/audio/wave_in.h"

namespace audora {

bool CWavePlayback::Check(const char* step, int result) {
    if (result == platform::audio::kWaveOk) return true;
    if (m_log)
        m_log->Write(FormatStepError("CWavePlayback", step, result, platform::audio::WaveErrorText(result)));
    return false;
}

bool CWavePlayback::Open(const std::string& path) {
    Close();
    CWaveFile file(m_log);
    // The reader supplies only the header facts; it is closed before the player opens the same
    // path.
    if (file.Open(path.c_str(), nullptr, CWaveFile::kModeRead) != kWaveFileOk) return false;
    const platform::audio::WaveSource source{path, *file.GetFormat(), file.GetDataOffset(),
                                             file.GetDataSize()};
    file.Close();
    if (!Check("Open - MCI_OPEN", m_player.Open(source))) return false;
    uint32_t lengthMs = 0;
    // If the length cannot be read, the player is closed again, so m_open stays false and nothing
    // is left half open.
    if (!Check("GetLength - MCI_STATUS_LENGTH", m_player.GetLengthMs(lengthMs))) {
        m_player.Close();
        return false;
    }
    // State is recorded only after both player calls succeed, so a failed Open leaves the object
    // closed with an empty path.
    m_open = true;
    m_path = path;
    m_format = source.format;
    m_dataSize = source.dataBytes;
    return true;
}

bool CWavePlayback::Play(uint32_t fromMs, uint32_t toMs) {
    return m_open && Check("Play - MCI_PLAY", m_player.Play(fromMs, toMs));
}

bool CWavePlayback::Stop() {
    return m_open && Check("Stop - MCI_STOP", m_player.Stop());
}

void CWavePlayback::Close() {
    // Returns at once when nothing is open, so the destructor and Open can call it at any time.
    if (!m_open) return;
    Check("ClearSoundBuffer - MCI_DELETE", m_player.ClearBuffer());
    Check("Close - MCI_CLOSE", m_player.Close());
    m_open = false;
    m_path.clear();
}

}  // namespace audora
