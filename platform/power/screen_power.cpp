/*
 * Keeps the screen awake through two mechanisms and records backend changes in a marker file, so a
 * later start can undo them. SaveAndSwitchOff first takes an inhibition, then restores any marker
 * a previous run left, reads the current settings, writes them to the marker and only then
 * switches the backend off. Restore reverses both and clears the flags, so the destructor's call
 * after an explicit one does nothing. Marker files are opened with O_NOFOLLOW and replaced by a
 * rename from a temporary file.
 */
#include "platform/power/screen_power.h"

#include "platform/paths/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <map>
#include <sstream>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kApplication = "Zemtuvo";
constexpr const char* kReason = "Watching TV";
// Longest time-out accepted from a marker: one day.
constexpr int kMaxTimeoutSeconds = 24 * 60 * 60;

// Markers are small; a larger file is not one.
constexpr std::size_t kMaxMarkerBytes = 4096;

// Files of the runtime folder are never opened through a link.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // The buffer is one byte over the limit, so an oversized file reads as text longer than
    // kMaxMarkerBytes, which ParsePowerMarker refuses.
    text.assign(kMaxMarkerBytes + 1, '\0');
    ssize_t n = 0;
    do n = read(fd, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n < 0) return false;
    text.resize(static_cast<std::size_t>(n));
    return true;
}

// Temp file and rename, so a crash never leaves half a marker.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The temporary file sits beside the marker, so the rename stays within one file system.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (close(fd) != 0 || !written) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

bool ParseInt(const std::string& s, int& value) {
    const char* end = s.data() + s.size();
    // ptr == end rejects trailing text: "600" parses, while "600s", " 600" and "" do not.
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string FormatPowerMarker(const ScreenPowerSettings& s) {
    return "monitorPowerOff=" + std::to_string(s.monitorPowerOff ? 1 : 0) +
           "\npowerOffTimeout=" + std::to_string(s.powerOffTimeoutSeconds) +
           "\nscreenBlanking=" + std::to_string(s.screenBlanking ? 1 : 0) + "\n";
}

std::optional<ScreenPowerSettings> ParsePowerMarker(const std::string& text) {
    if (text.size() > kMaxMarkerBytes) return std::nullopt;
    std::map<std::string, int> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        int v = 0;
        // The value is everything after the first '=', so "a=b=1" fails; a repeated key fails on
        // the next line.
        if (eq == std::string::npos || !ParseInt(line.substr(eq + 1), v)) return std::nullopt;
        if (!values.emplace(line.substr(0, eq), v).second) return std::nullopt;
    }
    const auto flag = [&](const char* key, bool& out) {
        const auto it = values.find(key);
        if (it == values.end() || (it->second != 0 && it->second != 1)) return false;
        out = it->second == 1;
        return true;
    };
    ScreenPowerSettings s;
    const auto timeout = values.find("powerOffTimeout");
    // Exactly three entries are allowed: with both flags and the time-out found, an extra unknown
    // key makes four and fails.
    if (values.size() != 3 || !flag("monitorPowerOff", s.monitorPowerOff) ||
        !flag("screenBlanking", s.screenBlanking) || timeout == values.end() || timeout->second < 0 ||
        timeout->second > kMaxTimeoutSeconds)
        return std::nullopt;
    s.powerOffTimeoutSeconds = timeout->second;
    return s;
}

CScreenPower::CScreenPower(IScreenSaverInhibitor* inhibitor, IScreenPowerBackend* backend,
                           std::filesystem::path marker)
    : m_inhibitor(inhibitor), m_backend(backend), m_marker(std::move(marker)) {}

CScreenPower::~CScreenPower() {
    Restore();
}

bool CScreenPower::RecoverFromMarker(IScreenPowerBackend& backend, const std::filesystem::path& marker) {
    std::string text;
    if (!ReadFile(marker, text)) return false;
    const std::optional<ScreenPowerSettings> saved = ParsePowerMarker(text);
    std::error_code ec;
    if (!saved) {
        // Unreadable: nothing can be restored from it, and keeping it would only fail again.
        std::filesystem::remove(marker, ec);
        return false;
    }
    if (!backend.Write(*saved)) return false;  // keep the marker for the next try
    std::filesystem::remove(marker, ec);
    return true;
}

bool CScreenPower::SaveAndSwitchOff() {
    if (m_inhibitor != nullptr && !m_inhibited)
        m_inhibited = m_inhibitor->Inhibit(kApplication, kReason, m_cookie);
    if (m_backend != nullptr && !m_saved) {
        // Restoring first matters: after a crash the backend still reads as off. That would equal
        // `off` below, nothing would be saved, and the old settings would be lost.
        RecoverFromMarker(*m_backend, m_marker);
        ScreenPowerSettings current;
        const ScreenPowerSettings off{false, 0, false};
        // The marker goes first: a crash after the change still finds what to restore.
        if (m_backend->Read(current) && current != off &&
            WriteFileAtomically(m_marker, FormatPowerMarker(current))) {
            if (m_backend->Write(off)) {
                m_saved = current;
            } else {
                std::error_code ec;
                std::filesystem::remove(m_marker, ec);
            }
        }
    }
    return m_inhibited || m_saved.has_value();
}

void CScreenPower::Restore() {
    if (m_inhibited) {
        m_inhibitor->UnInhibit(m_cookie);
        // The flag is cleared whatever UnInhibit returns, so a second Restore does not repeat the
        // call.
        m_inhibited = false;
    }
    if (m_saved) {
        if (m_backend->Write(*m_saved)) {
            std::error_code ec;
            std::filesystem::remove(m_marker, ec);
        }
        // On failure the marker stays, and the next start restores from it.
        m_saved.reset();
    }
}

std::filesystem::path DefaultPowerMarkerPath() {
    // A refused runtime folder gives no marker, and so no change to restore later.
    const std::string dir = paths::PrepareRuntimeDir();
    // An empty path makes both marker reads and writes fail, so SaveAndSwitchOff leaves the
    // backend unchanged.
    if (dir.empty()) return {};
    return std::filesystem::path(dir) / "screen_power.saved";
}

}  // namespace platform
