// Purgel: removes the suite from this user's computer. It asks once, closes the
// suite's running programs, starts the uninstall commands the installer recorded,
// puts back the audio-CD handler it replaced, unregisters the slicer, deletes the
// data files the programs write, the .tvpi association and the settings file.
// Plain C++ over the message box, bus, registry and profile adapters; starting and
// waiting for programs and letting time pass go through IPurgelHost.
#pragma once

#include <string>
#include <vector>

#include "platform/bus/message_bus.h"
#include "platform/ui/message_box.h"

namespace zem::uninstall {

inline constexpr const char* kConfirmTitle = "Confirm File Deleteion";
inline constexpr const char* kConfirmText =
    "Are you sure want to completely remove 'Veltronix Orvana' and all of its Components?";
// How long a program may take to close, and an unregistration to finish.
inline constexpr int kCloseTimeoutMs = 10000;
inline constexpr int kUnregisterTimeoutMs = 10000;
// The pause before the second uninstall command, so the first one has begun.
inline constexpr int kSecondCommandDelayMs = 3000;

enum class RunOutcome { Finished, NotStarted, TimedOut };

class IPurgelHost {
public:
    virtual ~IPurgelHost() = default;
    // Starts a command line without waiting; false when its program is missing or
    // could not be started.
    virtual bool StartCommand(const std::string& commandLine) = 0;
    // Runs a program (host path) and waits for it up to timeoutMs; exitCode is set
    // when it finished.
    virtual RunOutcome RunAndWait(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                                  int& exitCode) = 0;
    // Lets ms milliseconds pass while messages are handled; returns early on a stop.
    virtual void Wait(int ms) = 0;
    // True once the user asked the program to end (a termination signal).
    virtual bool StopRequested() const = 0;
};

struct SuiteWindow;

struct PurgelSetup {
    std::string toolDir;        // folder of Purgel: the registration tool lies beside it
    std::string homeDir;        // refused as an application directory
    std::string mimeAppsList;   // the desktop's default applications file
    bool answerYes = false;     // --yes: the question is not asked
};

struct PurgelResult {
    bool confirmed = false;             // the removal ran
    bool interrupted = false;           // a stop request ended it early
    std::vector<std::string> failures;  // what was left or could not be started
};

class CPurgel {
public:
    CPurgel(platform::IMessageBox& box, platform::bus::IMessageBus& bus, IPurgelHost& host, PurgelSetup setup);

    PurgelResult Run();

private:
    bool Stopped();
    void CloseWindows(const std::vector<SuiteWindow>& windows);
    void CloseSuitePrograms();
    void StartUninstallCommand(const std::string& commandLine);
    void RestoreAudioCdHandler();
    std::string ApplicationDirectory();
    void DeleteAppFile(const std::string& appDir, const char* name);
    void UnregisterSlicer();
    void DeleteSettingsFile();

    platform::IMessageBox& m_box;
    platform::bus::IMessageBus& m_bus;
    IPurgelHost& m_host;
    PurgelSetup m_setup;
    PurgelResult m_result;
};

}  // namespace zem::uninstall
