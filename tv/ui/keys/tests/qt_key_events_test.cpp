// Qt keys to virtual keys, and a held key under the window system's auto-repeat.
#include "tv/ui/keys/qt_key_events.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>

#include "tv/ui/keys/key_codes.h"
#include "tv/ui/keys/key_handler.h"
#include "tv/ui/keys/testing/fake_key_host.h"

namespace tv::ui {
namespace {

TEST(QtKeyEvents, MapsTheKeysOfTheKeyTable) {
    struct Row {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        unsigned expected;
    };
    const Row rows[] = {
        {Qt::Key_0, Qt::NoModifier, vk::k0},
        {Qt::Key_7, Qt::NoModifier, vk::k0 + 7},
        {Qt::Key_0, Qt::KeypadModifier, vk::kNumpad0},
        {Qt::Key_9, Qt::KeypadModifier, vk::kNumpad0 + 9},
        {Qt::Key_A, Qt::NoModifier, vk::kA},
        {Qt::Key_V, Qt::ShiftModifier, vk::kV},
        {Qt::Key_Escape, Qt::NoModifier, vk::kEscape},
        {Qt::Key_Left, Qt::NoModifier, vk::kLeft},
        {Qt::Key_Up, Qt::KeypadModifier, vk::kUp},
        {Qt::Key_Right, Qt::NoModifier, vk::kRight},
        {Qt::Key_Down, Qt::NoModifier, vk::kDown},
        {Qt::Key_F1, Qt::NoModifier, vk::kF1},
        {Qt::Key_F6, Qt::NoModifier, vk::kF6},
        {Qt::Key_Enter, Qt::KeypadModifier, vk::kReturn},
        {Qt::Key_Space, Qt::NoModifier, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(VirtualKeyOf(row.qtKey, row.modifiers), row.expected) << std::hex << row.qtKey;
}

TEST(QtKeyEvents, AutoRepeatReleasesAreNotKeyUps) {
    // Key events take the application's keyboard device, which the application frees.
    int argc = 1;
    char name[] = "zem_keys_qt_test";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    testing::FakeKeyHost host;
    CKeyHandler keys(host);
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        const QKeyEvent event(type, Qt::Key_Right, Qt::NoModifier, QString(), autoRepeat);
        EXPECT_TRUE(ForwardKeyEvent(keys, event));
    };
    // Right held for three repeats, as X11 delivers it: the volume steps once, on the
    // first press; the fourth press (counter 3) steps again.
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Volume +1", "Osd 1", "Volume +1", "Osd 1"}));
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(keys.RepeatCount(), 0);

    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(ForwardKeyEvent(keys, shift));
}

}  // namespace
}  // namespace tv::ui
