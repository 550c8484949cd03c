// The built-in set and the shipped skin as the programs will load them.
#include "common/skin/skin_container.h"
#include "common/skin/skin_ids.h"
#include "common/skin/skin_images.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace zem::skin {
namespace {

TEST(Artwork, ShippedSkinHoldsEveryIdInItsSizeWithItsOwnLook) {
    const std::filesystem::path path =
        std::filesystem::path(std::getenv("ZEM_BIN_DIR")).parent_path() / "share/zemtuvo/Skins/Graphite.skn";
    CSkinContainer skin;
    std::string error;
    ASSERT_TRUE(skin.LoadFile(path.string(), error)) << error;
    for (const BitmapInfo& bitmap : kTvBitmaps) {
        const QImage image = DecodeImage(skin, bitmap.id, QSize(bitmap.width, bitmap.height));
        ASSERT_FALSE(image.isNull()) << bitmap.id;
        if (bitmap.skinnable) {
            EXPECT_NE(image, BuiltinImage(bitmap.id)) << bitmap.id;
        }
    }
}

TEST(Artwork, StateImagesDifferOnlyWhereButtonsAre) {
    // The focus and pressed faces share the normal face's background, so copying a
    // button rectangle out of them never brings stray pixels along.
    const QImage normal = BuiltinImage(kRightFace[0].normal);
    const QImage focus = BuiltinImage(kRightFace[0].focus);
    const QImage pressed = BuiltinImage(kRightFace[0].pressed);
    // A point on the face outside every button, and one inside Setup (289, 38, 311, 59).
    EXPECT_EQ(normal.pixel(3, 5), focus.pixel(3, 5));
    EXPECT_EQ(normal.pixel(3, 5), pressed.pixel(3, 5));
    const QRect setup(289 - 257, 38, 22, 21);
    EXPECT_NE(normal.copy(setup), focus.copy(setup));
    EXPECT_NE(normal.copy(setup), pressed.copy(setup));
}

TEST(Artwork, DisplayWindowsAreBlackForThePanelTexts) {
    // The panel writes its texts on an opaque black background.
    const QImage left = BuiltinImage(kLeftFmNormal);
    EXPECT_EQ(left.pixelColor(100, 30), QColor(Qt::black));
    const QImage right = BuiltinImage(kRightFace[0].normal);
    EXPECT_EQ(right.pixelColor(300 - 257, 20), QColor(Qt::black));
}

}  // namespace
}  // namespace zem::skin
