// The dialog widget offscreen: list, selection and preview drawing.
#include "tv/ui/skin_dialog/select_skin_dialog.h"

#include "tv/ui/skin_dialog/tests/skin_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>

namespace tv::ui {
namespace {

// Does nothing; the test never presses OK.
class NullListener : public ISkinChangeListener {
public:
    void ReloadSkin(const std::string&) override {}
    void NotifyAlbum() override {}
};

using SelectSkinDialogTest = testing::SkinFolderTest;

TEST_F(SelectSkinDialogTest, ListFollowsTheModelAndPreviewShowsTheChosenSkin) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    // A QApplication must exist before any widget is built; argc is taken by reference and must
    // outlive it.
    QApplication app(argc, argv);
    AddSkin("Red.skn", Qt::red);
    CSelectSkinModel model(m_appDir);
    NullListener listener;
    CSelectSkinDialog dialog(model, listener);
    EXPECT_EQ(dialog.windowTitle(), "Select Skin");
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->itemText(0), "Default");
    // The index change emits currentIndexChanged, which the dialog routes to the model's Select.
    dialog.List()->setCurrentIndex(1);
    EXPECT_EQ(model.PendingChoice(), m_appDir + "\\Skins\\Red.skn");

    // Same size as the preview widget: 264 x 211 plus the 1-pixel margin each side.
    QImage canvas(266, 213, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    PaintSkinPreview(p, model.Preview(), QPoint(1, 1));
    p.end();
    // (100, 5) lies in the top bar, rows 1 to 15. (130, 100) lies between the side bars and
    // between top and bottom, where nothing is drawn.
    EXPECT_EQ(canvas.pixelColor(100, 5), QColor(Qt::red));      // top bar, half size
    EXPECT_NE(canvas.pixelColor(100, 200), QColor(Qt::black));  // bottom bar drawn
    EXPECT_NE(canvas.pixelColor(5, 100), QColor(Qt::black));    // left side bar
    EXPECT_EQ(canvas.pixelColor(130, 100), QColor(Qt::black));  // the video area stays empty
}

}  // namespace
}  // namespace tv::ui
