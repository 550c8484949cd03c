// The audio-CD handler the installer replaced, put back: the registry store's play
// command and, as its desktop counterpart, the default application for audio CDs
// in the user's mimeapps.list.
#pragma once

#include <string>
#include <string_view>

namespace zem::uninstall {

inline constexpr const char* kAudioCdMimeType = "x-content/audio-cdda";

// Letters, digits and "-_." only, ending ".desktop" with a name before it.
bool IsDesktopFileId(std::string_view text);

// Sets [Default Applications] mimeType=desktopId in the file (created when missing),
// keeping every other line; written by temp file and rename. False on a write error.
bool SetDefaultApplication(const std::string& mimeAppsList, std::string_view mimeType, std::string_view desktopId);

// Sets the registry store's audio-CD play command, when its key exists.
void SetAudioCdPlayCommand(const std::string& command);

}  // namespace zem::uninstall
