/*
 * Checks IsOfferedAnswer and EscapeAnswer against each button set. It then drives
 * ScriptedMessageBox through a normal script and through each kind of mismatch it must report.
 */
#include "platform/ui/message_box.h"
#include "platform/ui/scripted_message_box.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MessageBoxTest, OfferedAndEscapeAnswersPerButtonSet) {
    // Each case gives a button set, the answers it offers and its escape answer; 0 stands for no
    // escape answer, which the abort-retry-ignore and yes-no sets get.
    const struct {
        unsigned type;
        std::vector<int> offered;
        int escape;
    } cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, {IDOK}, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_TOPMOST, {IDYES, IDNO}, 0},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL},
        {0x6, {}, 0},
    };
    for (const auto& c : cases) {
        // Every answer from 0 through one past IDNO is tried, so answers belonging to other sets
        // must be refused too. The icon, modality and default-button flags in some cases must not
        // change the result.
        for (int answer = 0; answer <= IDNO + 1; ++answer) {
            bool offered = std::find(c.offered.begin(), c.offered.end(), answer) != c.offered.end();
            EXPECT_EQ(IsOfferedAnswer(c.type, answer), offered) << std::hex << c.type << " " << answer;
        }
        EXPECT_EQ(EscapeAnswer(c.type), c.escape) << std::hex << c.type;
    }
}

TEST(ScriptedMessageBoxTest, AnswersInOrderAndRecordsWhatWasShown) {
    ScriptedMessageBox boxes;
    // Answer chains, so one statement scripts both boxes in order; only the first box must contain
    // a given text.
    boxes.Answer(IDNO, "Close it now?").Answer(IDOK);
    EXPECT_EQ(boxes.Show(nullptr, "Really?\nClose it now?", "Zemtuvo", MB_YESNO | MB_TOPMOST), IDNO);
    EXPECT_EQ(boxes.Show(nullptr, "Out of range!", nullptr, MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Zemtuvo");
    EXPECT_EQ(boxes.Shown()[0].type, MB_YESNO | MB_TOPMOST);
    EXPECT_EQ(boxes.Shown()[1].text, "Out of range!");
    EXPECT_EQ(boxes.Shown()[1].caption, "Error");
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
}

TEST(ScriptedMessageBoxTest, FailsTheTestOnEveryScriptMismatch) {
    // Each block must produce a nonfatal failure whose message contains the given text. The last
    // block fails only when its ScriptedMessageBox is destroyed at the closing brace.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBox boxes;
            EXPECT_EQ(boxes.Show(nullptr, "surprise", nullptr, MB_YESNO), IDNO);
        },
        "unexpected message box \"surprise\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBox boxes;
            boxes.Answer(IDYES);
            boxes.Show(nullptr, "Out of range!", nullptr, MB_OK);
        },
        "answer 6 is not a button");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBox boxes;
            boxes.Answer(IDOK, "disk possibly full");
            boxes.Show(nullptr, "Out of range!", nullptr, MB_OK);
        },
        "does not contain \"disk possibly full\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBox boxes;
            boxes.Answer(IDOK, "never");
        },
        "expected message box never shown");
}

}  // namespace
}  // namespace platform
