/*
 * Backs the Select Skin dialog. Open reads the stored SHELL_FILE as the pending choice, lists a
 * default entry followed by the sorted skin files, selects the entry matching the stored file name
 * and loads the preview. Select turns an entry into a pending path and reloads the preview. Ok
 * writes the pending choice to the settings and then notifies the listener; nothing is written
 * before Ok.
 */
#include "tv/ui/skin_dialog/select_skin_model.h"

#include "common/settings/settings.h"
#include "common/skin/skin_ids.h"
#include "platform/paths/paths.h"
#include "platform/ui/string_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tv::ui {
namespace {

// String resource for the first entry's label; kDefaultSkin is used when it loads empty.
constexpr unsigned kDefaultEntryString = 57426;
constexpr unsigned kPreviewIds[] = {zem::skin::kFrameTop, zem::skin::kFrameBottom, zem::skin::kFrameSides};

// The name must be longer than its extension, so "skn" and a bare ".skn" are rejected; "Blue.SKN"
// lowercases to ".skn" and passes.
bool HasSkinExtension(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".skn";
}

}  // namespace

std::string SkinFileName(const std::string& storedPath) {
    // Cuts after the last backslash, slash or drive colon: "D:Blue.skn" gives "Blue.skn", and a
    // name with none is returned whole.
    const size_t cut = storedPath.find_last_of("\\/:");
    return cut == std::string::npos ? storedPath : storedPath.substr(cut + 1);
}

std::vector<std::string> ListSkinFiles(const std::string& hostFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (hostFolder.empty()) return names;
    // The error_code forms never throw: a missing folder or any read error ends the listing with
    // the names found so far.
    for (std::filesystem::directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Directories such as "Folder.skn" are excluded.
        if (HasSkinExtension(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    // Byte order, so case counts: "Blue.SKN" sorts before "Red.skn", and any capital sorts before
    // a lower-case initial.
    std::sort(names.begin(), names.end());
    return names;
}

CSelectSkinModel::CSelectSkinModel(std::string appDir) : m_appDir(std::move(appDir)) {}

void CSelectSkinModel::Open() {
    m_pending = zem::skin::ReadShellFile();
    std::string defaultName = platform::LoadString(kDefaultEntryString);
    if (defaultName.empty()) defaultName = zem::skin::kDefaultSkin;
    m_entries = {defaultName};
    for (std::string& name : ListSkinFiles(platform::paths::ToHost(m_appDir + "\\Skins")))
        m_entries.push_back(std::move(name));
    m_selected = 0;
    // Matching is by file name only, from entry 1, so a path in another folder still selects its
    // entry, and with duplicates the last wins. The stored value stays pending unchanged even when
    // nothing matches.
    if (m_pending != zem::skin::kDefaultSkin) {
        const std::string current = SkinFileName(m_pending);
        for (size_t i = 1; i < m_entries.size(); ++i)
            if (m_entries[i] == current) m_selected = static_cast<int>(i);
    }
    LoadPreview();
}

void CSelectSkinModel::Select(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return;
    m_selected = index;
    // Entry 0 stores kDefaultSkin, not the translated label shown in the list.
    m_pending = index == 0 ? std::string(zem::skin::kDefaultSkin)
                           : m_appDir + "\\Skins\\" + m_entries[static_cast<size_t>(index)];
    LoadPreview();
}

void CSelectSkinModel::LoadPreview() {
    m_preview.Load(m_pending, kPreviewIds);
}

void CSelectSkinModel::Ok(ISkinChangeListener& listener) {
    // Written before the listener reloads, so the settings already hold the choice when the
    // windows act on it.
    zem::WriteString("APPLICATION_INFO", "SHELL_FILE", m_pending);
    listener.ReloadSkin(m_pending);
    listener.NotifyAlbum();
}

}  // namespace tv::ui
