/*
 * Implements the tuner profile interface on top of the platform's profile and path calls.
 * SettingsFilePath builds a full path under the system directory. GetInt, GetString and
 * WriteString pass only the bare settings file name, so finding that file is left to the profile
 * calls. ApplicationDirectory converts the shared application directory into host form.
 */
#include "tv/channels/platform_services.h"

#include <algorithm>
#include <vector>

#include "common/settings/app_dir.h"
#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

namespace zem {

namespace {
constexpr const char* kSettingsFile = "Zemtuvo.ini";
}

// A zero length means the call failed. A length of 4096 or more means the name did not fit in the
// buffer. In either case the bare file name is returned in place of a path.
std::string CProfileTunerProfile::SettingsFilePath() {
    char dir[4096];
    const unsigned length = platform::GetWindowsDirectoryA(dir, sizeof dir);
    if (length == 0 || length >= sizeof dir) return kSettingsFile;
    return std::string(dir, length) + "/" + kSettingsFile;
}

// The directory is the one also used to find the frequency table, converted by ToHost into a path
// the host can open.
std::string CProfileTunerProfile::ApplicationDirectory() {
    // FREQ.tbl and ChGroup.dta share the fall-back "C:\Zemtuvo".
    return platform::paths::ToHost(AppDirForFreqTable());
}

int CProfileTunerProfile::GetInt(const char* section, const char* key, int defaultValue) {
    return platform::GetPrivateProfileIntA(section, key, defaultValue, kSettingsFile);
}

std::string CProfileTunerProfile::GetString(const char* section, const char* key, const char* defaultValue,
                                            unsigned size) {
    // A size of 0 is raised to one byte. The buffer then still has room for the terminator, and
    // buffer.size() - 1 below cannot wrap.
    std::vector<char> buffer(size == 0 ? 1 : size, '\0');
    const unsigned length = platform::GetPrivateProfileStringA(
        section, key, defaultValue, buffer.data(), static_cast<unsigned>(buffer.size()), kSettingsFile);
    // The length is clamped to the buffer less its terminator, so a count larger than the buffer
    // never reads past it. For example, size 1 always gives an empty string.
    return std::string(buffer.data(), std::min<size_t>(length, buffer.size() - 1));
}

void CProfileTunerProfile::WriteString(const char* section, const char* key, const std::string& value) {
    platform::WritePrivateProfileStringA(section, key, value.c_str(), kSettingsFile);
}

}  // namespace zem
