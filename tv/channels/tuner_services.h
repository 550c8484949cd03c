// What the tuner object needs from the rest of the program, each behind a small
// interface so the channel logic runs with scripted stand-ins in tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tv/channels/lock_window.h"

namespace zem {

// The settings file ([TVInfo] keys) and where the program's files live.
class ITunerProfile {
public:
    virtual ~ITunerProfile() = default;
    // Host path of the shared settings file.
    virtual std::string SettingsFilePath() = 0;
    // Host path of the application directory (FREQ.tbl, ChGroup.dta).
    virtual std::string ApplicationDirectory() = 0;
    virtual int GetInt(const char* section, const char* key, int defaultValue) = 0;
    // The value cut to size - 1 characters, or the default when missing.
    virtual std::string GetString(const char* section, const char* key, const char* defaultValue,
                                  unsigned size) = 0;
    virtual void WriteString(const char* section, const char* key, const std::string& value) = 0;
};

// The "Confirm Password" question for a channel: the typed text, or nothing
// when the user cancelled.
class IPasswordPrompt {
public:
    virtual ~IPasswordPrompt() = default;
    virtual std::optional<std::string> AskPassword(int channel) = 0;
};

// The parts of the main window, capture graph and panel that tuning touches.
// The defaults suit a program without capture graph or panel.
class ITunerHost {
public:
    virtual ~ITunerHost() = default;
    // Standard code the capture graph runs with now.
    virtual int CaptureStandard() { return 0; }
    // Selects the tuner input again, which reads [TVInfo] TVSystem anew.
    virtual void ReselectTunerInput() {}
    // The panel's channel display (and displays that follow the channel).
    virtual void RefreshChannelDisplay() {}
    virtual void RefreshSoundDisplay() {}
    // A channel was selected and tuned: the sound mode is applied for the new station.
    virtual void ChannelSelected() {}
    // True while the video source is the tuner (not an external input).
    virtual bool VideoSourceIsTuner() { return true; }
    // Sound source to route when unmuting: 1 FM, 2 external line, 3 TV tuner.
    virtual int UnmutedSoundSource() { return 3; }
    // The process-wide InputSuspended flag, set while a modal question is open.
    virtual void SetInputSuspended(bool) {}
};

using LocalClock = std::function<LocalTime()>;

// Local time from the system clock.
LocalTime SystemLocalTime();

}  // namespace zem
