// Keeping the screen awake while the TV program runs: monitor power-off and screen
// blanking are switched off at start and restored at exit.
//
// Two mechanisms, either may be absent:
// - an inhibitor bound to the session (the desktop's screen saver service): nothing
//   to restore if the program dies, the service drops the inhibition itself;
// - a settings backend whose changes outlive the process (a display server's
//   power and blanking settings). What it changed is first written to a marker file,
//   so that a run that ended without restoring is mended by the next start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The three settings saved at start.
struct ScreenPowerSettings {
    bool monitorPowerOff = false;  // the monitor is switched off after the time-out
    int powerOffTimeoutSeconds = 0;
    bool screenBlanking = false;  // the screen saver blanks the screen
    bool operator==(const ScreenPowerSettings&) const = default;
};

class IScreenSaverInhibitor {
public:
    virtual ~IScreenSaverInhibitor() = default;
    // False when no service answers.
    virtual bool Inhibit(const std::string& application, const std::string& reason, uint32_t& cookie) = 0;
    virtual bool UnInhibit(uint32_t cookie) = 0;
};

class IScreenPowerBackend {
public:
    virtual ~IScreenPowerBackend() = default;
    virtual bool Read(ScreenPowerSettings& settings) = 0;
    virtual bool Write(const ScreenPowerSettings& settings) = 0;
};

// The marker file's text form ("monitorPowerOff=1\npowerOffTimeout=600\nscreenBlanking=1\n");
// nullopt for anything malformed or out of range.
std::string FormatPowerMarker(const ScreenPowerSettings& settings);
std::optional<ScreenPowerSettings> ParsePowerMarker(const std::string& text);

class CScreenPower {
public:
    // Either pointer may be null; both must outlive this object.
    CScreenPower(IScreenSaverInhibitor* inhibitor, IScreenPowerBackend* backend,
                 std::filesystem::path marker);
    // Restores what is still switched off.
    ~CScreenPower();
    CScreenPower(const CScreenPower&) = delete;
    CScreenPower& operator=(const CScreenPower&) = delete;

    // At start: restores settings a previous run left changed (its marker), then saves
    // the current settings and switches off monitor power-off, the time-out and blanking.
    // True when at least one mechanism keeps the screen awake.
    bool SaveAndSwitchOff();
    // At exit: restores exactly what SaveAndSwitchOff changed. Safe to call twice.
    void Restore();

    bool Inhibited() const { return m_inhibited; }
    const std::optional<ScreenPowerSettings>& Saved() const { return m_saved; }

    // Restores the settings recorded in a marker left by a run that did not restore
    // them, and removes the marker. True when a marker was found and applied.
    static bool RecoverFromMarker(IScreenPowerBackend& backend, const std::filesystem::path& marker);

private:
    IScreenSaverInhibitor* m_inhibitor;
    IScreenPowerBackend* m_backend;
    std::filesystem::path m_marker;
    std::optional<ScreenPowerSettings> m_saved;  // set while the backend's settings are changed
    bool m_inhibited = false;
    uint32_t m_cookie = 0;
};

// The desktop's screen saver service on the session bus (org.freedesktop.ScreenSaver).
// Needs a QCoreApplication on the calling thread's side of QtDBus.
std::unique_ptr<IScreenSaverInhibitor> MakeDBusScreenSaverInhibitor();

// <runtime dir>/screen_power.saved
std::filesystem::path DefaultPowerMarkerPath();

}  // namespace platform
