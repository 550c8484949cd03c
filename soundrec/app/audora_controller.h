// The recorder's behaviour behind its window: timed and manual recording, saving,
// the player, the one-second clock and the exit rules.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/wave_in.h"
#include "platform/audio/wave_player.h"
#include "platform/ui/message_box.h"
#include "soundrec/app/audora_view.h"
#include "soundrec/app/command_line.h"
#include "soundrec/app/wave_playback.h"
#include "soundrec/wave/wave_record.h"

namespace audora {

// Messages other programs may send to the recorder's window.
inline constexpr unsigned kMsgRecordFor = 3200;  // wParam: seconds, 0 unlimited
inline constexpr unsigned kMsgPlay = 3201;
inline constexpr unsigned kMsgStop = 3202;
inline constexpr unsigned kMsgSetFormat = 3203;  // wParam: samples per second, lParam: bits << 8 | channels
inline constexpr unsigned kMsgExit = 3204;

// Menu command numbers of the "Recent Files" entries, one per entry, most recent first.
inline constexpr unsigned kRecentFileCommand = 57616;

struct AudoraServices {
    platform::audio::IWaveIn& m_waveIn;
    platform::audio::IWavePlayer& m_player;
    platform::IMessageBox& m_box;
    IAudoraView& m_view;
    IProgramLog* m_log = nullptr;
    std::function<std::tm()> m_localTime;
    // Free bytes of the file system of a host path; false when unknown.
    std::function<bool(const std::string&, uint64_t&)> m_freeBytes;
    // The user's documents folder (host path).
    std::string m_documentsDir;
};

class CAudoraController {
public:
    enum Mode { kIdle = 0, kRecording = 1, kPlayer = 2 };

    CAudoraController(AudoraServices services, const AudoraOptions& options);
    ~CAudoraController();

    // Window initialisation; then the switches are carried out.
    void Start();

    void OnRecord();
    void OnPlay();
    void OnStop();
    void OnSeekStart();
    void OnSeekEnd();
    void OnSliderMoved(unsigned position, bool dragging);
    void OnOpen();
    void OnSave();
    void OnRecentFile(size_t index);
    // A menu command by number; false when it is not one the recorder knows.
    bool OnCommand(unsigned command);
    void SetRecordFormat(const WaveFormat& format);
    void SetRecordDirectory(const std::string& stored);
    // The Record Location dialog's choice: the folder is created when missing; a path
    // that cannot be created or written is refused with a box (false).
    bool ChooseRecordDirectory(const std::string& stored);
    void OnSecondTick();
    // Exit as by the menu; false when the user chose to stay.
    bool RequestExit();
    // The program is told to end (a signal, the end of the session): nobody is asked.
    // A recording is finished into its file under its automatic name, one waiting for
    // its save stays where it was recorded; then the program exits as by the menu.
    void Terminate();
    std::intptr_t OnBusMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);

    Mode GetMode() const { return m_mode; }
    bool IsAuto() const { return m_bAuto; }
    bool IsPlaying() const { return m_bPlaying; }
    bool HasExited() const { return m_bExited; }
    const WaveFormat& GetRecordFormat() const { return m_recordFormat; }
    const std::string& GetRecordDirectory() const { return m_recordDir; }
    const std::vector<std::string>& GetRecentFiles() const { return m_recent; }
    unsigned GetPlaybackLength() const { return m_playbackLength; }
    unsigned GetPosition() const { return m_position; }
    // The text of the Properties page for the open file or the recording format.
    std::vector<std::string> PropertiesText() const;

private:
    enum class SaveResult { Saved, Failed, Nothing };

    void StopRecording(bool full);
    SaveResult RunSaveDialog();
    bool OpenInPlayer(const std::string& path);
    void ClosePlayer();
    void StopPlayback();
    void PlayFrom(unsigned position);
    void Exit();
    void UpdateButtons();
    void ShowFileLine(const std::string& text);
    void ResetLines();
    std::string AutoFileName() const;
    std::string HostRecordDir() const;
    int Box(const std::string& text, unsigned type);
    // A folder recordings can go into (created when missing); else the reason.
    std::string RecordDirProblem(const std::string& hostDir) const;
    void HoldButtons();
    void ReleaseButtons();

    AudoraServices m_services;
    AudoraOptions m_options;
    CWaveRecord m_record;
    CWavePlayback m_playback;
    Mode m_mode = kIdle;
    bool m_bAuto = false;
    bool m_bPlaying = false;
    bool m_bExited = false;
    unsigned m_duration = 0;
    unsigned m_recordedSeconds = 0;
    uint64_t m_spaceLimit = 0;
    WaveFormat m_recordFormat;
    std::string m_recordDir;  // as stored
    std::string m_recordingPath;
    unsigned m_playbackLength = 0;
    unsigned m_position = 0;
    std::vector<std::string> m_recent;
    ButtonStates m_buttons;
};

}  // namespace audora
