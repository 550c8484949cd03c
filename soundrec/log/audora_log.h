// The recorder's log file: dated entries, emptied once it passes 5120 bytes, removed
// at exit when nothing was written.
#pragma once

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "soundrec/log/program_log.h"

namespace audora {

class AudoraLog : public IProgramLog {
public:
    static constexpr long kMaxBytes = 5120;
    using Clock = std::function<std::tm()>;  // local time

    AudoraLog();
    explicit AudoraLog(Clock clock) : m_clock(std::move(clock)) {}
    ~AudoraLog() override { Close(); }
    AudoraLog(const AudoraLog&) = delete;
    AudoraLog& operator=(const AudoraLog&) = delete;

    bool Open(const std::string& path);
    void Write(const std::string& text) override;
    // Closes the file and deletes it when it is empty.
    void Close();

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    Clock m_clock;
    std::string m_path;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::mutex m_mutex;  // the recording worker logs too
};

}  // namespace audora
