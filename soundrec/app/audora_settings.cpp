/*
 * Reads and writes the recorder's settings in the kAudoraIni profile: the record format, folder
 * and last kept file under "Record", and the recent files under "Recent Files" as keys File1 up to
 * kMaxRecentFiles. Readers give defaults for missing values, and the format reader also for
 * out-of-range ones, while AddRecentFile keeps the in-memory list most recent first with no
 * repeated entries.
 */
#include "soundrec/app/audora_settings.h"

#include <algorithm>
#include <string>

#include "platform/profile/profile.h"
#include "soundrec/app/formats.h"

namespace audora {
namespace {

constexpr unsigned kPathSize = 260;

std::string ReadString(const char* section, const char* key, const char* fallback) {
    // The buffer is zero-filled so it holds a terminated string even if nothing is copied into it.
    char buffer[kPathSize] = {};
    platform::GetPrivateProfileStringA(section, key, fallback, buffer, kPathSize, kAudoraIni);
    return buffer;
}

void WriteInt(const char* key, int value) {
    platform::WritePrivateProfileStringA("Record", key, std::to_string(value).c_str(), kAudoraIni);
}

}  // namespace

platform::audio::WaveFormat ReadRecordFormat() {
    const int rate = platform::GetPrivateProfileIntA("Record", "SampleRate", 8000, kAudoraIni);
    const int bits = platform::GetPrivateProfileIntA("Record", "BitPerSec", 8, kAudoraIni);
    const int channels = platform::GetPrivateProfileIntA("Record", "Channels", 1, kAudoraIni);
    // Any one value out of range, a rate outside 1000 to 192000, bits other than 8 or 16 or
    // channels other than 1 or 2, makes the whole format fall back to QualityFormat(0) instead of
    // mixing stored and default values.
    if (rate < 1000 || rate > 192000 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2))
        return QualityFormat(0);
    return platform::audio::MakePcmFormat(static_cast<uint32_t>(rate), static_cast<uint16_t>(bits),
                                          static_cast<uint16_t>(channels));
}

void WriteRecordFormat(const platform::audio::WaveFormat& format) {
    WriteInt("SampleRate", static_cast<int>(format.samplesPerSec));
    WriteInt("BitPerSec", format.bitsPerSample);
    WriteInt("Channels", format.channels);
}

std::string ReadRecordLocation() {
    return ReadString("Record", "RecordLocation", "");
}
void WriteRecordLocation(const std::string& location) {
    platform::WritePrivateProfileStringA("Record", "RecordLocation", location.c_str(), kAudoraIni);
}

std::string ReadLastRecordFile() {
    return ReadString("Record", "LastRecordFile", "");
}
void WriteLastRecordFile(const std::string& path) {
    platform::WritePrivateProfileStringA("Record", "LastRecordFile", path.c_str(), kAudoraIni);
}

std::vector<std::string> ReadRecentFiles() {
    std::vector<std::string> files;
    for (size_t i = 1; i <= kMaxRecentFiles; ++i) {
        const std::string key = "File" + std::to_string(i);
        // "NULL" marks a missing key; missing and empty entries are skipped, so the gaps close up:
        // only File1 and File3 set give a two-entry list.
        std::string path = ReadString("Recent Files", key.c_str(), "NULL");
        if (!path.empty() && path != "NULL") files.push_back(std::move(path));
    }
    return files;
}

void WriteRecentFiles(const std::vector<std::string>& files) {
    // The section is rewritten whole.
    platform::WritePrivateProfileStringA("Recent Files", nullptr, nullptr, kAudoraIni);
    // Entries past kMaxRecentFiles are not written.
    for (size_t i = 0; i < files.size() && i < kMaxRecentFiles; ++i) {
        const std::string key = "File" + std::to_string(i + 1);
        platform::WritePrivateProfileStringA("Recent Files", key.c_str(), files[i].c_str(), kAudoraIni);
    }
}

void AddRecentFile(std::vector<std::string>& files, const std::string& path) {
    // The comparison is on the exact string; an existing entry moves to the front instead of
    // appearing twice, and the oldest ones past kMaxRecentFiles drop off.
    std::erase_if(files, [&](const std::string& f) { return f == path; });
    files.insert(files.begin(), path);
    if (files.size() > kMaxRecentFiles) files.resize(kMaxRecentFiles);
}

}  // namespace audora
