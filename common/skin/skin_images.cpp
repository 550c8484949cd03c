/*
 * Supplies face images by bitmap id from the built-in container, parsed once from compiled-in
 * bytes, and from a skin file opened through its stored SHELL_FILE path, decoding each with
 * QImage. CSkinImages fills a map that first takes each id's built-in image. The skin's image
 * replaces it only when it decodes to exactly the built-in size.
 */
#include "common/skin/skin_images.h"

#include "common/settings/settings.h"
#include "data/artwork/builtin_skin.h"
#include "platform/paths/paths.h"

namespace zem::skin {
namespace {

const CSkinContainer& BuiltinContainer() {
    // Parsed once: the built-in set is constant data compiled into the program.
    static const CSkinContainer container = [] {
        CSkinContainer c;
        std::string error;
        const std::span<const uint8_t> bytes = data::BuiltinSkinBytes();
        // A parse error is not reported; the container then stays empty and every BuiltinImage is
        // null.
        c.Parse(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
        return c;
    }();
    return container;
}

QImage Decode(std::span<const uint8_t> bytes) {
    // The cap exists because loadFromData takes an int length.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return {};
    QImage image;
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
    return image;
}

}  // namespace

std::string ReadShellFile() {
    return ReadString("APPLICATION_INFO", "SHELL_FILE", kDefaultSkin);
}

bool OpenSkin(const std::string& shellFile, CSkinContainer& container, std::string& error) {
    // An exact, case-sensitive match: "default" would be treated as a path.
    if (shellFile == kDefaultSkin) {
        error = "the built-in look is chosen";
        return false;
    }
    const std::string host = platform::paths::ToHost(shellFile);
    if (host.empty()) {
        error = "cannot map " + shellFile + " to a file";
        return false;
    }
    return container.LoadFile(host, error);
}

QImage BuiltinImage(unsigned id) {
    return Decode(BuiltinContainer().Find(id));
}

QImage DecodeImage(const CSkinContainer& container, unsigned id, QSize wanted) {
    QImage image = Decode(container.Find(id));
    // A null QImage has size 0x0, which is still a valid QSize, so Fill never takes a skin image
    // for an id the built-in set lacks.
    if (image.isNull() || (wanted.isValid() && image.size() != wanted)) return {};
    return image;
}

void CSkinImages::Load(const std::string& shellFile, std::span<const unsigned> ids) {
    CSkinContainer skin;
    std::string error;
    const bool opened = OpenSkin(shellFile, skin, error);
    // The open error is dropped and the built-in images are used instead.
    Fill(opened ? &skin : nullptr, ids);
}

bool CSkinImages::Reload(const std::string& shellFile, std::span<const unsigned> ids) {
    CSkinContainer skin;
    std::string error;
    const bool builtin = shellFile == kDefaultSkin;
    // Returning before Fill leaves m_images exactly as it was.
    if (!builtin && !OpenSkin(shellFile, skin, error)) return false;
    Fill(builtin ? nullptr : &skin, ids);
    return true;
}

void CSkinImages::LoadBuiltin(std::span<const unsigned> ids) {
    Fill(nullptr, ids);
}

void CSkinImages::Fill(const CSkinContainer* skin, std::span<const unsigned> ids) {
    for (unsigned id : ids) {
        Slot slot;
        slot.image = BuiltinImage(id);
        if (skin != nullptr) {
            QImage fromSkin = DecodeImage(*skin, id, slot.image.size());
            if (!fromSkin.isNull()) {
                slot.image = std::move(fromSkin);
                slot.fromSkin = true;
            }
        }
        // Only the listed ids are replaced; ids filled by earlier calls keep their images.
        m_images[id] = std::move(slot);
    }
}

const QImage& CSkinImages::Image(unsigned id) const {
    // A static null image gives callers a reference that stays valid for an unknown id.
    static const QImage kNull;
    auto it = m_images.find(id);
    return it == m_images.end() ? kNull : it->second.image;
}

bool CSkinImages::FromSkin(unsigned id) const {
    auto it = m_images.find(id);
    return it != m_images.end() && it->second.fromSkin;
}

}  // namespace zem::skin
