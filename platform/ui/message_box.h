// Message boxes with the platform's button sets, icons and modality flags, answering
// with the platform's IDOK/IDYES/... codes. Backends: Qt (MakeQtMessageBox) and, for
// tests, ScriptedMessageBox (platform/ui/scripted_message_box.h).
#pragma once

#include <memory>
#include <string_view>

namespace platform {

// Buttons (the low four bits of the type).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// Default button.
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;
// Modality and placement.
inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;

// Answers; 0 means the box could not be shown.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The caption used when none is given, as the platform does.
inline constexpr std::string_view kDefaultCaption = "Error";

// An owner window, opaque here; the Qt backend takes a QWidget* (see qt_window.h).
struct NativeWindow;

// True when answer is one of the buttons of the box type (e.g. IDNO for MB_YESNO).
bool IsOfferedAnswer(unsigned type, int answer);
// The answer when the user closes the box with Escape or the close button: Cancel if
// offered, OK for a lone OK button, otherwise 0 (such boxes cannot be dismissed).
int EscapeAnswer(unsigned type);

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows the box modally and returns the chosen button; caption null means
    // kDefaultCaption. Returns 0 for an unknown button set or when no box can be shown.
    virtual int Show(NativeWindow* owner, std::string_view text, const char* caption, unsigned type) = 0;
};

// QMessageBox-based boxes; needs a QApplication. Without one the text is written to
// stderr and 0 is returned.
std::unique_ptr<IMessageBox> MakeQtMessageBox();

}  // namespace platform
