/*
 * Tests the main window on a real QApplication. Helpers find the five bitmap buttons by tooltip
 * and the Recent Files menu by its title. One test drives each button through enabled, down and
 * focus states and checks that what it paints matches its cached look. Other tests check the
 * Record button's centre colours, and check that SetButtons, SetRecentFiles,
 * SetFileCommandsEnabled and SetSaveEnabled change what the widgets show. The fixture declares the
 * application before the window, so the application is built first and destroyed last, as Qt
 * widgets require.
 */
#include "soundrec/app/audora_window.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QSlider>

#include <gtest/gtest.h>

#include "soundrec/app/audora_controller.h"
#include "soundrec/app/bitmap_button.h"

namespace audora {
namespace {

class WindowTest : public ::testing::Test {
protected:
    // Matches the tooltip exactly and returns the first hit, or null.
    // SetButtonsFollowsTheController dereferences the result directly, leaning on the first test's
    // check that all five tooltips exist.
    CBitmapButton* ButtonWithTip(const QString& tip) {
        for (auto* b : m_window.findChildren<CBitmapButton*>())
            if (b->toolTip() == tip) return b;
        return nullptr;
    }
    // The menu is found by its visible title, so renaming that title makes this return null.
    QMenu* RecentMenu() {
        for (auto* m : m_window.findChildren<QMenu*>())
            if (m->title() == "Recent Files") return m;
        return nullptr;
    }
    // What the widget puts on screen, in one format for comparing.
    static QImage Rendered(CBitmapButton& b) {
        // Both images are converted to RGB32 so that QImage equality compares pixels and not
        // differing pixel formats.
        return b.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QImage Cached(const CBitmapButton& b, CBitmapButton::Look look) {
        return b.LookPixmap(look).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // QApplication holds on to argc and argv, so they are members declared before m_app and live
    // as long as it does.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[1] = {m_arg0};
    QApplication m_app{m_argc, m_argv};
    // Declared after m_app, so the window is constructed after the application and destroyed
    // before it.
    CAudoraWindow m_window;
};

TEST_F(WindowTest, FiveBitmapButtonsCarryTheirTooltips) {
    // Exactly five: any other CBitmapButton created under the window makes this fail.
    EXPECT_EQ(m_window.findChildren<CBitmapButton*>().size(), 5);
    for (const char* tip : {"Play", "Stop", "Record", "Seek To Start", "Seek To End"})
        EXPECT_NE(ButtonWithTip(tip), nullptr) << tip;
}

TEST_F(WindowTest, EachButtonShowsTheLookOfItsState) {
    // The window is shown and made active so that setFocus on a button really gives it focus.
    m_window.show();
    QApplication::setActiveWindow(&m_window);
    for (auto* b : m_window.findChildren<CBitmapButton*>()) {
        SCOPED_TRACE(b->toolTip().toStdString());
        struct Case {
            const char* name;
            bool enabled, down, focused;
            CBitmapButton::Look look;
        };
        // The rows set a precedence: disabled beats pushed, and pushed beats focused. For example,
        // "disabled wins over pushed" sets down but expects kDisabled.
        const Case cases[] = {
            {"normal", true, false, false, CBitmapButton::kNormal},
            {"focused", true, false, true, CBitmapButton::kFocused},
            {"pushed", true, true, false, CBitmapButton::kPushed},
            {"pushed wins over focus", true, true, true, CBitmapButton::kPushed},
            {"disabled", false, false, false, CBitmapButton::kDisabled},
            {"disabled wins over pushed", false, true, false, CBitmapButton::kDisabled},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            b->setEnabled(c.enabled);
            // Focus first: losing focus lets a pushed button up.
            if (c.focused)
                b->setFocus();
            else
                b->clearFocus();
            b->setDown(c.down);
            EXPECT_EQ(b->CurrentLook(), c.look);
            // What the widget paints must be pixel for pixel the cached pixmap for the expected
            // look.
            EXPECT_EQ(Rendered(*b), Cached(*b, c.look));
        }
        // The last case leaves the button disabled, so it is set enabled and up again before the
        // next button.
        b->setDown(false);
        b->setEnabled(true);
    }
}

TEST_F(WindowTest, TheFourLooksDifferWhereTheyShouldAndRecordIsRed) {
    CBitmapButton* record = ButtonWithTip("Record");
    ASSERT_NE(record, nullptr);
    const QImage looks[] = {Cached(*record, CBitmapButton::kNormal), Cached(*record, CBitmapButton::kPushed),
                            Cached(*record, CBitmapButton::kFocused),
                            Cached(*record, CBitmapButton::kDisabled)};
    // Compares all six pairs among the four looks, so any two looks that come out the same fail.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(looks[i], looks[j]) << i << " vs " << j;
    // The colour checks sample the pixel at the centre of the image. A normal Record dot needs red
    // above 150 and green below 60; the disabled dot's red and green must lie within 20 of each
    // other.
    const QPoint centre(looks[0].width() / 2, looks[0].height() / 2);
    const QColor dot = looks[CBitmapButton::kNormal].pixelColor(centre);
    EXPECT_GT(dot.red(), 150);
    EXPECT_LT(dot.green(), 60);
    const QColor grey = looks[CBitmapButton::kDisabled].pixelColor(centre);
    EXPECT_LT(std::abs(grey.red() - grey.green()), 20) << "the disabled dot is grey, not red";
}

TEST_F(WindowTest, SetButtonsFollowsTheController) {
    // A mixed pattern, so a button that followed another button's flag would show up. Stop is also
    // checked to look disabled, not just to be disabled.
    ButtonStates states;
    states.m_play = true;
    states.m_stop = false;
    states.m_record = true;
    states.m_start = false;
    states.m_end = true;
    m_window.SetButtons(states);
    EXPECT_TRUE(ButtonWithTip("Play")->isEnabled());
    EXPECT_FALSE(ButtonWithTip("Stop")->isEnabled());
    EXPECT_TRUE(ButtonWithTip("Record")->isEnabled());
    EXPECT_FALSE(ButtonWithTip("Seek To Start")->isEnabled());
    EXPECT_TRUE(ButtonWithTip("Seek To End")->isEnabled());
    EXPECT_EQ(ButtonWithTip("Stop")->CurrentLook(), CBitmapButton::kDisabled);
}

TEST_F(WindowTest, RecentFileEntriesCarryCommandNumbersInOrder) {
    QMenu* recent = RecentMenu();
    ASSERT_NE(recent, nullptr);
    // Four paths go in. Each action's data is kRecentFileCommand plus its index; for example, the
    // entry for c.wav carries kRecentFileCommand + 2. The text only has to end with the file name,
    // so something may come before it.
    m_window.SetRecentFiles({"C:\\a.wav", "C:\\b.wav", "C:\\c.wav", "C:\\d.wav"});
    const auto actions = recent->actions();
    ASSERT_EQ(actions.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actions[i]->data().toUInt(), kRecentFileCommand + static_cast<unsigned>(i));
        EXPECT_TRUE(actions[i]->text().endsWith(QString("%1.wav").arg(QChar('a' + i)))) << i;
    }
    EXPECT_TRUE(recent->isEnabled());
    // An empty list removes every entry and disables the menu.
    m_window.SetRecentFiles({});
    EXPECT_TRUE(recent->actions().isEmpty());
    EXPECT_FALSE(recent->isEnabled());
}

TEST_F(WindowTest, AnIdleWindowOffersNoSaveNorSliderAndHasRoomForItsTitle) {
    m_window.show();
    ASSERT_NE(m_window.findChild<QSlider*>(), nullptr);
    EXPECT_FALSE(m_window.findChild<QSlider*>()->isEnabled());
    QAction* save = nullptr;
    // Matches the text with its mnemonic ampersand. If several actions match, the last one found
    // is used.
    for (QAction* a : m_window.findChildren<QAction*>())
        if (a->text() == "&Save") save = a;
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    // Turning on the file commands alone must leave Save off; only SetSaveEnabled turns it on.
    m_window.SetFileCommandsEnabled(true);
    EXPECT_FALSE(save->isEnabled()) << "Save follows only a recording waiting for it";
    m_window.SetSaveEnabled(true);
    EXPECT_TRUE(save->isEnabled());
    // The window must be more than 100 pixels wider than its title text in the window's own font.
    EXPECT_GT(m_window.width(), m_window.fontMetrics().horizontalAdvance(m_window.windowTitle()) + 100);
}

}  // namespace
}  // namespace audora
