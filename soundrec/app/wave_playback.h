// The player's device: the file's format and size come from the WAV reader, the sound
// goes through the platform's wave player with positions in milliseconds.
#pragma once

#include <string>

#include "platform/audio/wave_player.h"
#include "soundrec/log/program_log.h"
#include "soundrec/wave/wave_file.h"

namespace audora {

class CWavePlayback {
public:
    CWavePlayback(platform::audio::IWavePlayer& player, IProgramLog* log) : m_player(player), m_log(log) {}
    ~CWavePlayback() { Close(); }
    CWavePlayback(const CWavePlayback&) = delete;
    CWavePlayback& operator=(const CWavePlayback&) = delete;

    bool Open(const std::string& path);
    bool Play(uint32_t fromMs, uint32_t toMs);
    bool Stop();
    // Clears the device's sound buffer and closes it.
    void Close();
    bool IsOpen() const { return m_open; }
    bool IsPlaying() const { return m_open && m_player.IsPlaying(); }
    uint32_t PositionMs() const { return m_player.PositionMs(); }
    const std::string& GetPath() const { return m_path; }
    const WaveFormat& GetFormat() const { return m_format; }
    uint64_t GetDataSize() const { return m_dataSize; }

private:
    bool Check(const char* step, int result);

    platform::audio::IWavePlayer& m_player;
    IProgramLog* m_log;
    bool m_open = false;
    std::string m_path;
    WaveFormat m_format;
    uint64_t m_dataSize = 0;
};

}  // namespace audora
