/*
 * Puts back a default handler in two places: a registry string value and the [Default
 * Applications] section of a mimeapps.list file. The file is read whole, parsed, changed in one
 * key and serialized. A sibling temporary file is then renamed over it, so readers see either the
 * old content or the new.
 */
#include "uninstall/audio_cd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile/ini_document.h"
#include "platform/registry/registry.h"
#include "uninstall/records.h"

namespace zem::uninstall {

// At least one character must come before the suffix, so "a.desktop" passes and ".desktop" fails;
// the allowed characters exclude slashes and spaces.
bool IsDesktopFileId(std::string_view text) {
    constexpr std::string_view kSuffix = ".desktop";
    if (text.size() <= kSuffix.size() || !text.ends_with(kSuffix)) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

bool SetDefaultApplication(const std::string& mimeAppsList, std::string_view mimeType, std::string_view desktopId) {
    std::string before;
    // A missing or unreadable file parses as empty, so the section and key get created.
    if (std::ifstream in(mimeAppsList, std::ios::binary); in) {
        std::ostringstream text;
        text << in.rdbuf();
        before = text.str();
    }
    platform::IniDocument doc = platform::IniDocument::Parse(before);
    if (!doc.Set("Default Applications", mimeType, desktopId)) return false;

    const std::filesystem::path target(mimeAppsList);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    // The temporary file sits in the target's folder, so the rename stays on one file system and
    // replaces the file in one step.
    std::string tmp = (target.parent_path() / ".mimeapps.list.XXXXXX").string();
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const std::string text = doc.Serialize();
    // mkostemp creates the file readable by its owner only; this sets mode 0644 instead.
    bool ok = fchmod(fd, 0644) == 0;
    // write may store fewer bytes than asked, and a return of zero or less ends the loop as a
    // failure.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    // close is evaluated first, so the descriptor is released even after an earlier failure.
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), mimeAppsList.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

void SetAudioCdPlayCommand(const std::string& command) {
    using namespace platform;
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAudioCdCommandKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    // The size counts the terminating NUL.
    RegSetValueExA(key, nullptr, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>(command.size() + 1));
    RegCloseKey(key);
}

}  // namespace zem::uninstall
