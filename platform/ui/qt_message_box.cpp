/*
 * Shows message boxes with QMessageBox. The button bits pick a list of standard buttons paired
 * with answer codes, and the icon bits pick an icon. Show builds the box, sets its default and
 * escape buttons, modality and stay-on-top flag, runs it and maps the clicked button back to an
 * answer. Without a QApplication the text goes to stderr and 0 is returned.
 */
#include "platform/ui/message_box.h"
#include "platform/ui/qt_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int answer;
};

// Buttons are listed in the order they are added to the box; the default-button bits index into
// this list.
std::vector<ButtonChoice> ButtonsOf(unsigned type) {
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return {{QMessageBox::Ok, IDOK}};
        case MB_OKCANCEL:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT},
                    {QMessageBox::Retry, IDRETRY},
                    {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default:
            return {};
    }
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

class QtMessageBox final : public IMessageBox {
public:
    int Show(NativeWindow* owner, std::string_view text, const char* caption, unsigned type) override {
        const std::vector<ButtonChoice> buttons = ButtonsOf(type);
        // An unknown button set returns 0 before anything is shown or written.
        if (buttons.empty()) return 0;
        const std::string title = caption != nullptr ? std::string(caption) : std::string(kDefaultCaption);
        // A plain QCoreApplication cannot show widgets, so the instance must be a QApplication.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            std::fprintf(stderr, "%s: %.*s\n", title.c_str(), static_cast<int>(text.size()), text.data());
            return 0;
        }

        QMessageBox box(IconOf(type), QString::fromStdString(title),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                        QMessageBox::NoButton, FromNativeWindow(owner));
        for (const auto& choice : buttons) box.addButton(choice.button);
        // MB_DEFBUTTON2 (0x100) gives index 1; an index past the list, e.g. MB_DEFBUTTON3 on
        // MB_YESNO, falls back to the first button.
        const size_t defaultIndex = (type & MB_DEFMASK) >> 8;
        box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].button);
        // escape is 0 for sets without Cancel other than a lone OK, and then no escape button is
        // set here.
        const int escape = EscapeAnswer(type);
        for (const auto& choice : buttons) {
            if (choice.answer == escape) box.setEscapeButton(choice.button);
        }
        // System- and task-modal boxes block the whole program, with or without owner.
        if ((type & (MB_SYSTEMMODAL | MB_TASKMODAL)) != 0 || owner == nullptr) {
            box.setWindowModality(Qt::ApplicationModal);
        }
        if ((type & (MB_SYSTEMMODAL | MB_TOPMOST)) != 0) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

        box.exec();
        // clickedButton is null when the box closed without a button; otherwise it is matched
        // against each standard button to find the answer.
        QAbstractButton* clicked = box.clickedButton();
        for (const auto& choice : buttons) {
            if (clicked != nullptr && clicked == box.button(choice.button)) return choice.answer;
        }
        // Dismissed without a click (closed by the program, say at a termination signal):
        // the cautious answer, never Yes.
        if (escape != 0) return escape;
        // With no escape answer, No is chosen where it is offered, otherwise the first button,
        // e.g. IDABORT for MB_ABORTRETRYIGNORE.
        return IsOfferedAnswer(type, IDNO) ? IDNO : buttons.front().answer;
    }
};

}  // namespace

// The backend holds no state, so one instance can serve every box.
std::unique_ptr<IMessageBox> MakeQtMessageBox() {
    return std::make_unique<QtMessageBox>();
}

}  // namespace platform
