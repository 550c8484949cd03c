// The TV program's string table: texts by numeric id (names and tool tips from 57344,
// messages from 61926), kept in data/strings/zemtuvo.strings and compiled in.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text of id, or empty when the table has no such id.
std::string LoadString(unsigned id);
// The platform-shaped form: copies at most size-1 characters and a terminator;
// returns the number of characters copied (0 for an unknown id or no buffer).
int LoadStringA(unsigned id, char* buffer, int size);

// Parses the string-table format (see data/strings/zemtuvo.strings). Malformed lines
// and repeated ids are described in errors (with line numbers) and skipped; the
// first text of a repeated id is kept.
std::map<unsigned, std::string> ParseStringTable(std::string_view source, std::vector<std::string>& errors);

}  // namespace platform
