// Where the slicer keeps the guide file "EPGData.EPG": loaded from the application
// directory of the shared settings file, saved into the directory of the card
// family's other settings file ("Velt713x.ini") and then into our own.
#pragma once

#include "slicer/core/epg_table.h"

namespace slicer {

inline constexpr const char* kEpgFileName = "EPGData.EPG";
inline constexpr const char* kOtherSettingsFile = "Velt713x.ini";

// Clears the table and reads the file; a missing or short file leaves zeros.
// `today` is the local date: records dated over a year after it are freed.
void LoadEpgFile(CEpgTable& table, const CivilDate& today);
// Writes the table into each configured directory; a directory that cannot be
// written is skipped. Nothing is written when neither is configured.
void SaveEpgFile(const CEpgTable& table);

}  // namespace slicer
