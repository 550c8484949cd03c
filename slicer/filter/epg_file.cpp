/*
 * Builds the guide file's path from the application directory named in a settings file. The table
 * is loaded from the shared settings file's directory, with a fixed fallback directory, and saved
 * into the directories of both settings files.
 */
#include "slicer/filter/epg_file.h"

#include "common/settings/app_dir.h"
#include "common/settings/settings.h"

#include <string>

namespace slicer {
namespace {

constexpr const char* kLoadFallBack = "C:\\Program Files\\Radiq Tuner";

std::string EpgPath(const char* settingsFile, const char* fallBack) {
    const std::string dir =
        zem::ReadString("APPLICATION_INFO", "PATH_NAME", fallBack, zem::kPathSize, settingsFile);
    if (dir.empty()) return {};
    return zem::AppFile(dir, kEpgFileName);
}

}  // namespace

void LoadEpgFile(CEpgTable& table, const CivilDate& today) {
    const std::string path = EpgPath(zem::kSettingsFile, kLoadFallBack);
    if (path.empty()) {
        table.Clear();
        return;
    }
    table.Load(path, today);  // clears first; a missing file loads as an empty table
}

void SaveEpgFile(const CEpgTable& table) {
    for (const char* settingsFile : {kOtherSettingsFile, zem::kSettingsFile}) {
        // With an empty fallback, an unset entry yields no path and that directory is skipped.
        const std::string path = EpgPath(settingsFile, "");
        if (!path.empty()) table.Save(path);
    }
}

}  // namespace slicer
