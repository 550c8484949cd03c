// Face images by bitmap id, taken from the skin named by [APPLICATION_INFO]
// SHELL_FILE, with the built-in image for every id the skin lacks, cannot decode
// or holds in a size other than the built-in one (drawing copies fixed rectangles
// out of each image, so a wrong size would show the wrong parts).
#pragma once

#include "common/skin/skin_container.h"

#include <QImage>

#include <map>
#include <span>
#include <string>

namespace zem::skin {

// SHELL_FILE's value for the built-in look, compared case-sensitively.
inline constexpr const char* kDefaultSkin = "Default";

// The SHELL_FILE value as stored in the settings file ("Default" when missing).
std::string ReadShellFile();

// Opens the skin named by a stored SHELL_FILE path (mapped to a host path).
// False for "Default", a path that cannot be mapped, or an unreadable or malformed file.
bool OpenSkin(const std::string& shellFile, CSkinContainer& container, std::string& error);

// The built-in image of id; a null image when the built-in set has none.
QImage BuiltinImage(unsigned id);
// The image id of the container, when it decodes to the size wanted (any size when
// wanted is empty); otherwise a null image.
QImage DecodeImage(const CSkinContainer& container, unsigned id, QSize wanted);

class CSkinImages {
public:
    // At window creation: every id from the skin, else built-in; an unloadable
    // skin silently gives the built-in set.
    void Load(const std::string& shellFile, std::span<const unsigned> ids);
    // After a change of skin: when the skin cannot be opened, the current images stay
    // and false is returned; otherwise the images are replaced as Load does.
    bool Reload(const std::string& shellFile, std::span<const unsigned> ids);
    // Images that never come from a skin.
    void LoadBuiltin(std::span<const unsigned> ids);

    // A null image for an id that was never loaded.
    const QImage& Image(unsigned id) const;
    // True when id came from the skin rather than the built-in set.
    bool FromSkin(unsigned id) const;

private:
    void Fill(const CSkinContainer* skin, std::span<const unsigned> ids);

    struct Slot {
        QImage image;
        bool fromSkin = false;
    };
    std::map<unsigned, Slot> m_images;
};

}  // namespace zem::skin
