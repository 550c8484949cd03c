/*
 * Runs the Qt implementation of IMessageBox for real. Each test schedules an action on the box
 * that Show opens, lets it run inside the modal loop, and checks both how the box was built and
 * which answer Show returns.
 */
#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

class QtMessageBoxTest : public ::testing::Test {
protected:
    // Acts on the box once it is shown, from inside its modal loop.
    static void WhenShown(std::function<void(QMessageBox&)> act) {
        // A zero-delay timer fires only once an event loop runs, which here is the box's modal
        // loop inside Show; the ASSERT returns from this lambda only.
        QTimer::singleShot(0, [act = std::move(act)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            act(*box);
        });
    }

    // argc and argv are members declared before m_app, so they are built first and outlive the
    // QApplication that refers to them.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[1] = {m_arg0};
    QApplication m_app{m_argc, m_argv};
    // Created after m_app, since Qt widgets need an existing QApplication.
    std::unique_ptr<IMessageBox> m_boxes = MakeQtMessageBox();
};

TEST_F(QtMessageBoxTest, ClickedButtonGivesItsAnswerAndTheFlagsShapeTheBox) {
    WhenShown([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Error");
        EXPECT_EQ(box.text(), "Close it now?");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::No));
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(m_boxes->Show(nullptr, "Close it now?", nullptr,
                            MB_YESNO | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_TOPMOST | MB_DEFBUTTON2),
              IDNO);
}

TEST_F(QtMessageBoxTest, EscapeGivesCancel) {
    WhenShown([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Zemtuvo");
        EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        box.reject();
    });
    EXPECT_EQ(m_boxes->Show(nullptr, "Are you sure to reset channel frequency?", "Zemtuvo", MB_OKCANCEL),
              IDCANCEL);
}

TEST_F(QtMessageBoxTest, AYesNoBoxDismissedWithoutAClickAnswersNo) {
    // done(0) matches no button, and for a yes-no box that must read as No.
    WhenShown([](QMessageBox& box) { box.done(0); });
    EXPECT_EQ(m_boxes->Show(nullptr, "Delete every file?", nullptr, MB_YESNO), IDNO);
}

TEST_F(QtMessageBoxTest, UnknownButtonSetShowsNothing) {
    EXPECT_EQ(m_boxes->Show(nullptr, "x", nullptr, 0x7), 0);
}

}  // namespace
}  // namespace platform
