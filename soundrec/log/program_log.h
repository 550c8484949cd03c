// Where the recorder's parts report failures: one line of text per entry.
#pragma once

#include <string>

namespace audora {

class IProgramLog {
public:
    virtual ~IProgramLog() = default;
    virtual void Write(const std::string& text) = 0;
};

// Formats a device or file error as "%s::%s -- %d : %s" (class, step, error number, error text).
std::string FormatStepError(const char* className, const char* step, int error, const std::string& text);

}  // namespace audora
