// The user's data folder, the application directory every program of the suite sees.
// The installed tree holds read-only shipped data; the files the programs change
// live in the user's folder, seeded from the shipped copies only when missing, so
// installing again never touches them.
#pragma once

#include <string>

namespace zem::setup {

// $ZEMTUVO_DATA_DIR, else $XDG_DATA_HOME/zemtuvo, else ~/.local/share/zemtuvo.
std::string UserDataDir();

// True for the files the programs write (channel table, groups, station codes,
// guide, schedule): the user's own copy, never replaced once there.
bool IsUserFile(const std::string& name);

// Brings `dataDir` up to date from the shipped tree: creates it, copies each shipped
// user file that is missing there, and links the rest of the shipped data (skins,
// help pages) that is missing, so it is read from the installed tree. Existing files
// are never replaced. Returns an empty string, or what could not be done.
std::string SeedUserData(const std::string& shippedDir, const std::string& dataDir);

}  // namespace zem::setup
