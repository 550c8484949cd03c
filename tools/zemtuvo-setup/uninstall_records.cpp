/*
 * Writes two uninstall shell scripts into the application directory, then records the application
 * directory and the two quoted script paths as string values in the machine registry store. Each
 * script starts with the same preamble: a shell-quoted prefix assignment, then the shared code
 * that reads the installed-files list and defines remove(). Its own body follows the preamble.
 * Both scripts are written before any registry value is set, and the first failure ends the work.
 */
#include "tools/zemtuvo-setup/uninstall_records.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "platform/registry/registry.h"
#include "uninstall/records.h"

namespace zem::setup {
namespace {

// The shell's single-quoted form of any text.
std::string Quoted(const std::string& text) {
    // Each single quote becomes '\'' (close the quote, an escaped quote, reopen). For example,
    // it's becomes 'it'\''s', and empty text becomes ''.
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Reads the list into $files; removes the named files found in it under the prefix.
constexpr const char* kRemoveListed = R"(list="$prefix/share/zemtuvo/installed-files"
if [ ! -f "$list" ]; then
    echo "$0: no list of installed files in $list; nothing removed" >&2
    exit 1
fi
files=$(cat -- "$list")
status=0
remove() {
    case "$1" in "$prefix"/*) ;; *) return ;; esac
    case "$1" in */../*|*/./*) return ;; esac
    if [ -L "$1" ] || [ -f "$1" ]; then rm -f -- "$1" || status=1; fi
}
)";

// Each path is matched against $files wrapped in newlines, so it matches only as a whole line of
// the list and never as part of a longer path. The script then deletes itself and exits with the
// status remove() left.
constexpr const char* kCardScript = R"(# Removes the virtual card: its driver library and its tools.
for file in "$prefix/lib/zemtuvo/libzemvelt.so" "$prefix/bin/velt-remote" "$prefix/bin/vbi-gen"; do
    case "
$files
" in *"
$file
"*) remove "$file" ;; esac
done
rm -f -- "$0"
exit $status
)";

// A failed read, such as one with no input, counts as no. For each listed path under the prefix,
// parent folders are removed upward with rmdir until one is not empty or the prefix is reached.
// The ${dir#"$prefix"/} test ends the climb once dir is no longer below the prefix.
constexpr const char* kSuiteScript = R"(# Removes every file the installation put under the prefix, then the folders left empty.
if [ "$1" != "-y" ]; then
    printf 'Remove the suite installed under %s? [y/N] ' "$prefix"
    read -r answer || answer=
    case "$answer" in y|Y|yes|Yes) ;; *) exit 1 ;; esac
fi
while IFS= read -r file; do remove "$file"; done <<EOF
$files
EOF
while IFS= read -r file; do
    case "$file" in "$prefix"/*) ;; *) continue ;; esac
    dir=$(dirname -- "$file")
    while [ "$dir" != "$prefix" ] && [ "${dir#"$prefix"/}" != "$dir" ]; do
        rmdir -- "$dir" 2>/dev/null || break
        dir=$(dirname -- "$dir")
    done
done <<EOF
$files
EOF
rm -f -- "$0"
exit $status
)";

bool WriteScript(const std::string& path, const std::string& prefix, const char* body) {
    // The script is built under a ".new" name and renamed into place, so an existing script is
    // replaced in one step.
    const std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << "#!/bin/sh\nprefix=" << Quoted(prefix) << "\n" << kRemoveListed << body;
        if (!out.flush()) return false;
    }
    // The mode is made executable before the rename, so the final name never points to a
    // non-executable script. If either step fails, the temporary file is removed.
    if (chmod(tmp.c_str(), 0755) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// Creates or opens the key under HKEY_LOCAL_MACHINE with write access. The size passed includes
// the terminating null, and the key is closed whether or not the write succeeded.
bool SetMachineString(const std::string& keyPath, const char* name, const std::string& value) {
    using namespace platform;
    HKEY key = 0;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

}  // namespace

// Returns an empty string, or a message naming the first step that failed. No later step is
// attempted after a failure.
std::string WriteUninstallRecords(const std::string& appDir, const std::string& prefix) {
    using namespace zem::uninstall;
    const std::string card = appDir + "/" + kCardUninstallScript;
    const std::string suite = appDir + "/" + kSuiteUninstallScript;
    if (!WriteScript(card, prefix, kCardScript)) return "cannot write " + card;
    if (!WriteScript(suite, prefix, kSuiteScript)) return "cannot write " + suite;
    const std::string root = std::string(kUninstallRoot) + "\\";
    // The uninstall commands are the script paths in double quotes, so a folder name with blanks
    // stays one path.
    if (!SetMachineString(kMakerKey, kApplicationPathValue, appDir) ||
        !SetMachineString(root + kProductUninstallKey, kUninstallValue, "\"" + card + "\"") ||
        !SetMachineString(root + kSuiteUninstallKey, kUninstallValue, "\"" + suite + "\""))
        return "cannot write the registry store";
    return {};
}

}  // namespace zem::setup
