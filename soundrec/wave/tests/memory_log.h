// A program log that keeps its lines for tests to inspect.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "soundrec/log/program_log.h"

namespace audora::testing {

class MemoryLog : public IProgramLog {
public:
    // Write and Lines share a mutex, so a test can read the lines while another thread is still
    // logging.
    void Write(const std::string& text) override {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(text);
    }
    // Returns a copy, so callers can go through the lines without holding the lock.
    std::vector<std::string> Lines() {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    // A substring search over a snapshot of the lines; it is false when nothing has been logged.
    bool Contains(const std::string& part) {
        for (const auto& line : Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace audora::testing
