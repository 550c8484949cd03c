/*
 * Formats step errors and writes dated entries to an append-mode log file, with every file
 * operation under one mutex. FormatStepError prints into a 512-byte buffer, so snprintf cuts
 * longer lines short. The default clock reads local time with localtime_r.
 */
#include "soundrec/log/audora_log.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace audora {

std::string FormatStepError(const char* className, const char* step, int error, const std::string& text) {
    char line[512];
    std::snprintf(line, sizeof line, "%s::%s -- %d : %s", className, step, error, text.c_str());
    return line;
}

AudoraLog::AudoraLog()
    : m_clock([] {
          const std::time_t now = std::time(nullptr);
          std::tm local{};
          localtime_r(&now, &local);
          return local;
      }) {}

bool AudoraLog::Open(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_file.reset(std::fopen(path.c_str(), "a+"));
    if (!m_file) return false;
    m_path = path;
    return true;
}

void AudoraLog::Write(const std::string& text) {
    std::lock_guard lock(m_mutex);
    if (!m_file) return;
    std::FILE* f = m_file.get();
    std::fseek(f, 0, SEEK_END);
    // The size is checked before each entry, so one entry can push the file past kMaxBytes. In the
    // test, a first entry of about 80 bytes plus a 5120-byte entry leaves the file over 5120, so
    // the next Write empties the file before writing.
    if (std::ftell(f) > kMaxBytes) {
        // The stdio buffer is flushed before truncating, so pending bytes are not written after
        // the file has been emptied.
        std::fflush(f);
        if (ftruncate(fileno(f), 0) != 0) return;
        std::fseek(f, 0, SEEK_SET);
    }
    const std::tm t = m_clock();
    // struct tm counts years from 1900 and months from 0, so tm_year 124 prints as 2024 and tm_mon
    // 2 prints as 03.
    std::fprintf(f, "%04d/%02d/%02d %02d:%02d\n%s\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                 t.tm_min, text.c_str());
    std::fflush(f);
}

void AudoraLog::Close() {
    std::lock_guard lock(m_mutex);
    if (!m_file) return;
    std::fseek(m_file.get(), 0, SEEK_END);
    // A file opened with "a+" is created even if nothing is written; it is removed only when it is
    // still zero bytes long at Close.
    const bool empty = std::ftell(m_file.get()) == 0;
    m_file.reset();
    std::error_code ec;
    if (empty) std::filesystem::remove(m_path, ec);
}

}  // namespace audora
