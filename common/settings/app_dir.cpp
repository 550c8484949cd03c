/*
 * Every reader takes [APPLICATION_INFO] PATH_NAME from the settings file through ReadPathName,
 * each with its own literal fall-back, so readers differ only when the key is missing. HelpDir and
 * the importer read the PATH key instead, the importer with a 200-character buffer.
 */
#include "common/settings/app_dir.h"

#include "common/settings/settings.h"
#include "platform/paths/paths.h"

namespace zem {
namespace {

std::string ReadPathName(const char* fallBack) {
    return ReadString("APPLICATION_INFO", "PATH_NAME", fallBack);
}

constexpr const char* kProgramFiles = "C:\\Program Files\\Zemtuvo";

}  // namespace

std::string AppDirForChannelGroups() {
    return ReadPathName("C:\\Zemtuvo");
}
std::string AppDirForFreqTable() {
    return ReadPathName("C:\\Zemtuvo");
}
std::string AppDirForAlbum() {
    return ReadPathName("C:\\Zemtuvo");
}
std::string AppDirForFilePlayer() {
    return ReadPathName("C:\\Zemtuvo");
}
// The lower-case drive letter is kept: the tests expect this fall-back character for character.
std::string AppDirForMainFrame() {
    return ReadPathName("c:\\Zemtuvo");
}
std::string AppDirForTrayLauncher() {
    return ReadPathName("c:\\Zemtuvo");
}
std::string AppDirForEpgData() {
    return ReadPathName(kProgramFiles);
}
std::string AppDirForRecordFiles() {
    return ReadPathName(kProgramFiles);
}
std::string AppDirForStationCodes() {
    return ReadPathName("C:\\Program Files\\Radiq Tuner");
}
std::string AppDirForUninstaller() {
    // With no fall-back, a missing key yields an empty string.
    return ReadPathName("");
}

std::string HelpDir() {
    return ReadString("APPLICATION_INFO", "PATH", kProgramFiles);
}
std::string AppPathForIepgImporter() {
    return ReadString("APPLICATION_INFO", "PATH", kProgramFiles, 200);
}

std::string AppFile(const std::string& dir, const std::string& fileName) {
    // The separator is added whatever dir ends with, so an empty dir gives "\" followed by the
    // file name before mapping.
    return platform::paths::ToHost(dir + "\\" + fileName);
}

}  // namespace zem
