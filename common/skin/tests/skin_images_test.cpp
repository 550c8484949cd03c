/*
 * Tests of CSkinImages, which takes images by id from a skin file and falls back to the built-in
 * image for each id it cannot use. Images are encoded in memory with Qt as PNG or 8-bit BMP,
 * written into a skin inside the fixture's private folders, then loaded for a list of ids. The
 * cases cover the built-in set, per-id replacement and fallback, unloadable skins, Reload keeping
 * the current images on failure, and the shell-file setting read through the redirected settings
 * folder.
 */
#include "common/skin/skin_images.h"

#include "common/settings/settings.h"
#include "common/skin/skin_ids.h"
#include "common/testing/temp_dir.h"

#include <QBuffer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <fstream>

namespace zem::skin {
namespace {

// Encodes a w×h image filled with one colour as PNG bytes through an in-memory QBuffer.
std::vector<uint8_t> Png(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// An 8-bit indexed image whose colour table has one entry holding the colour; fill(0) points every
// pixel at that entry before BMP encoding.
std::vector<uint8_t> Bmp(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable({color.rgb()});
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

// PrivateSuiteDirs points the settings, runtime and data folders into a fresh temporary folder for
// each test, so ReadShellFile sees no earlier setting and the skins written here are removed with
// the folder.
class SkinImagesTest : public ::testing::Test {
protected:
    std::string WriteSkin(const std::string& name, const std::vector<SkinEntry>& entries) {
        const std::string path = (m_dirs.root() / name).string();
        std::string error;
        EXPECT_TRUE(WriteSkinFile(path, entries, error)) << error;
        return path;
    }
    zem::testing::PrivateSuiteDirs m_dirs;
};

constexpr unsigned kFrameIds[] = {kFrameTop, kFrameBottom, kFrameSides};

TEST_F(SkinImagesTest, BuiltinSetHasEveryBitmapInItsSize) {
    for (const BitmapInfo& bitmap : kTvBitmaps) {
        const QImage image = BuiltinImage(bitmap.id);
        ASSERT_FALSE(image.isNull()) << bitmap.id;
        EXPECT_EQ(image.size(), QSize(bitmap.width, bitmap.height)) << bitmap.id;
    }
    EXPECT_TRUE(BuiltinImage(9999).isNull());
}

TEST_F(SkinImagesTest, SkinImagesReplaceBuiltinOnesIdById) {
    // 152 in the right size (PNG), 151 as an 8-bit BMP, 321 in a wrong size, and a
    // PNG for 152's neighbour that does not decode.
    const std::string path = WriteSkin("Red.skn", {{kFrameTop, Png(528, 30, Qt::red)},
                                                   {kFrameBottom, Bmp(528, 32, Qt::green)},
                                                   {kFrameSides, Png(40, 40, Qt::red)},
                                                   {kFrameHover, {1, 2, 3, 4}}});
    CSkinImages images;
    images.Load(path, kFrameIds);
    // Top and bottom are accepted in their given sizes, whether PNG or 8-bit indexed BMP.
    EXPECT_TRUE(images.FromSkin(kFrameTop));
    EXPECT_EQ(images.Image(kFrameTop).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(images.FromSkin(kFrameBottom));
    EXPECT_EQ(images.Image(kFrameBottom).pixelColor(0, 0), QColor(Qt::green));
    // Wrong size: the built-in image, so fixed rectangles still copy the right parts.
    EXPECT_FALSE(images.FromSkin(kFrameSides));
    EXPECT_EQ(images.Image(kFrameSides).size(), QSize(45, 362));
    // Undecodable and missing ids fall back too.
    const unsigned hover[] = {kFrameHover, kFramePressed};
    // A second Load on the same object, with a different id list.
    images.Load(path, hover);
    EXPECT_FALSE(images.FromSkin(kFrameHover));
    EXPECT_EQ(images.Image(kFrameHover).size(), QSize(528, 62));
    EXPECT_FALSE(images.FromSkin(kFramePressed));
    EXPECT_FALSE(images.Image(kFramePressed).isNull());
}

TEST_F(SkinImagesTest, UnloadableSkinGivesTheBuiltinLookAtCreation) {
    const std::string bad = (m_dirs.root() / "Broken.skn").string();
    // The file exists but holds plain text, not a container.
    std::ofstream(bad) << "not a skin";
    // "Default" names the built-in look, while lowercase "default" is taken as a path that does
    // not exist; a broken file and a missing file complete the four shells.
    for (const std::string& shell :
         {std::string("Default"), std::string("default"), bad, (m_dirs.root() / "Gone.skn").string()}) {
        CSkinImages images;
        images.Load(shell, kFrameIds);
        for (unsigned id : kFrameIds) {
            EXPECT_FALSE(images.FromSkin(id)) << shell;
            // Every listed id must equal the built-in image exactly, for each of the four shells.
            EXPECT_EQ(images.Image(id), BuiltinImage(id)) << shell;
        }
    }
}

TEST_F(SkinImagesTest, ReloadKeepsCurrentImagesWhenTheSkinFails) {
    const std::string red = WriteSkin("Red.skn", {{kFrameTop, Png(528, 30, Qt::red)}});
    CSkinImages images;
    images.Load(red, kFrameIds);
    ASSERT_TRUE(images.FromSkin(kFrameTop));
    // A failed Reload returns false and keeps the skin images already loaded.
    EXPECT_FALSE(images.Reload((m_dirs.root() / "Gone.skn").string(), kFrameIds));
    EXPECT_TRUE(images.FromSkin(kFrameTop));
    EXPECT_FALSE(images.Reload("default", kFrameIds));  // a path, not the built-in look
    EXPECT_TRUE(images.FromSkin(kFrameTop));
    // Only the exact name "Default" reloads the built-in look, and that reload reports success.
    EXPECT_TRUE(images.Reload("Default", kFrameIds));
    EXPECT_FALSE(images.FromSkin(kFrameTop));
    EXPECT_EQ(images.Image(kFrameTop), BuiltinImage(kFrameTop));
    EXPECT_TRUE(images.Reload(red, kFrameIds));
    EXPECT_TRUE(images.FromSkin(kFrameTop));
}

TEST_F(SkinImagesTest, ShellFileDefaultsToBuiltinAndIsReadVerbatim) {
    // The fresh settings folder has no shell file set, so the built-in name is returned.
    EXPECT_EQ(ReadShellFile(), "Default");
    WriteString("APPLICATION_INFO", "SHELL_FILE", "/opt/skins/Blue.skn");
    EXPECT_EQ(ReadShellFile(), "/opt/skins/Blue.skn");
}

TEST_F(SkinImagesTest, UnknownIdYieldsNullImage) {
    CSkinImages images;
    // Without any Load, even an id from the frame set yields a null image.
    EXPECT_TRUE(images.Image(152).isNull());
    EXPECT_FALSE(images.FromSkin(152));
}

}  // namespace
}  // namespace zem::skin
