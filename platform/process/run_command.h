// Starts a program by its command line without waiting for it, the way the suite's
// programs start each other. The first token names the program: a quoted path stays
// whole, and so does an unquoted path with blanks when a file of that name exists.
// Windows-style paths ("C:\...\Audora.exe") are mapped to host paths; a trailing
// ".exe" is dropped when only the name without it exists. A name without a folder is
// looked up next to the running program, then along PATH. The rest of the line is
// split into arguments at blanks, with double quotes grouping.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::process {

// Results below 32 mean failure; anything above 31 means the program was started.
inline constexpr unsigned kRunOutOfResources = 0;
inline constexpr unsigned kRunFileNotFound = 2;
inline constexpr unsigned kRunPathNotFound = 3;
inline constexpr unsigned kRunAccessDenied = 5;
inline constexpr unsigned kRunBadFormat = 11;
inline constexpr unsigned kRunStarted = 33;

struct CommandLine {
    std::string written;  // the program as the line names it (first token, unquoted)
    std::string program;  // host path of the program, empty when none was found
    std::vector<std::string> args;
};

// Splits a command line; `exists` tells whether a host path names a regular file.
CommandLine ParseCommandLine(std::string_view line, const std::function<bool(const std::string&)>& exists);

// Starts the program detached (its own session, reaped at once, no zombie left) and
// returns kRunStarted, or a failure code below 32.
unsigned RunCommand(std::string_view commandLine);

}  // namespace platform::process
