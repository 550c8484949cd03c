// The application directory, [APPLICATION_INFO] PATH_NAME, as each reader reads
// it. The installer writes the key; every reader has its own fall-back for a
// missing key, and these differ on purpose: readers keep looking where they
// always looked. The values are stored (Windows-style) paths without a trailing
// backslash; AppFile() joins one with a file name and maps it to a host path.
#pragma once

#include <string>

namespace zem {

// "C:\Zemtuvo"
std::string AppDirForChannelGroups();
std::string AppDirForFreqTable();
std::string AppDirForAlbum();
std::string AppDirForFilePlayer();
// "c:\Zemtuvo"
std::string AppDirForMainFrame();
std::string AppDirForTrayLauncher();
// "C:\Program Files\Zemtuvo"
std::string AppDirForEpgData();
std::string AppDirForRecordFiles();
// "C:\Program Files\Radiq Tuner"
std::string AppDirForStationCodes();
// "" (no fall-back)
std::string AppDirForUninstaller();

// [APPLICATION_INFO] PATH: the folder of the help pages and of the iEPG importer's
// files, "C:\Program Files\Zemtuvo" when missing; the importer reads it into 200.
std::string HelpDir();
std::string AppPathForIepgImporter();

// dir + "\" + fileName as a host path (empty when the path cannot be mapped).
std::string AppFile(const std::string& dir, const std::string& fileName);

}  // namespace zem
