// The Select Skin dialog's behaviour: the list of skins in the application
// directory's "Skins" folder, the preview of the frame of the entry chosen, and
// the choice written to [APPLICATION_INFO] SHELL_FILE on OK.
#pragma once

#include "common/skin/skin_images.h"

#include <QImage>

#include <string>
#include <vector>

namespace tv::ui {

// What OK asks of the rest of the program.
class ISkinChangeListener {
public:
    virtual ~ISkinChangeListener() = default;
    // The main window reloads its frame images and the control panel its skinnable
    // images from shellFile (each keeps its images when the skin cannot be opened).
    virtual void ReloadSkin(const std::string& shellFile) = 0;
    // Posts message 1129 (0, 0) to the album window, if one exists.
    virtual void NotifyAlbum() = 0;
};

class CSelectSkinModel {
public:
    // appDir: [APPLICATION_INFO] PATH_NAME as stored (the dialog reads it with "" as default).
    explicit CSelectSkinModel(std::string appDir);

    // Reads SHELL_FILE, lists the skins, selects the entry of the current choice
    // ("Default" when its file name is not listed) and loads the preview.
    void Open();
    // Makes entry index the pending choice and previews it; out-of-range indexes are ignored.
    void Select(int index);
    // Writes the pending choice and tells the listener; Cancel needs no call.
    void Ok(ISkinChangeListener& listener);

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }
    const std::string& PendingChoice() const { return m_pending; }
    // Frame images for the preview: top bar 152, bottom bar 151, side bars 321. A skin
    // that cannot be opened previews the built-in look, which is what the windows will show.
    const zem::skin::CSkinImages& Preview() const { return m_preview; }

private:
    void LoadPreview();

    std::string m_appDir;
    std::vector<std::string> m_entries;
    int m_selected = 0;
    std::string m_pending;
    zem::skin::CSkinImages m_preview;
};

// The file name with extension of a stored path ("C:\a\Blue.skn" gives "Blue.skn").
std::string SkinFileName(const std::string& storedPath);
// The names of the *.skn files (extension in any letter case) in a host folder, sorted.
std::vector<std::string> ListSkinFiles(const std::string& hostFolder);

}  // namespace tv::ui
