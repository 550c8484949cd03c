// The recorder's own settings file, "Audora.ini" in the settings directory.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/wave_format.h"

namespace audora {

inline constexpr const char* kAudoraIni = "Audora.ini";
inline constexpr size_t kMaxRecentFiles = 4;

// The [Record] format keys; a stored combination the recorder cannot use falls back
// to 8000 Hz, 8 bits, mono.
platform::audio::WaveFormat ReadRecordFormat();
void WriteRecordFormat(const platform::audio::WaveFormat& format);

// [Record] RecordLocation as stored (empty when not set).
std::string ReadRecordLocation();
void WriteRecordLocation(const std::string& location);

std::string ReadLastRecordFile();
void WriteLastRecordFile(const std::string& path);

// [Recent Files] File1-File4, most recent first; "NULL" and empty entries are absent.
std::vector<std::string> ReadRecentFiles();
void WriteRecentFiles(const std::vector<std::string>& files);

// Puts a path first, dropping an earlier entry for the same path and
// anything past four.
void AddRecentFile(std::vector<std::string>& files, const std::string& path);

}  // namespace audora
