/*
 * CTvMainWindow is a plain black 640x480 window bearing the TV program's title and registered on
 * the message bus. A failed registration only prints a warning. Its bus link uses BringToFront and
 * CloseWindow.
 */
#include "tv/app/tv_main_window.h"

#include <cstdio>

#include "common/ids/ids.h"

namespace zem::tv {

CTvMainWindow::CTvMainWindow(platform::bus::IMessageBus& bus) : m_link(bus, *this) {
    setWindowTitle(ids::kTvProgram.title);
    setStyleSheet("background: black;");
    resize(640, 480);
    if (!m_link.Register())
        std::fprintf(stderr, "Zemtuvo: the window cannot be registered on the message bus.\n");
}

void CTvMainWindow::BringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void CTvMainWindow::CloseWindow() {
    close();
}

}  // namespace zem::tv
