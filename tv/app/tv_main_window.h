// The TV program's top-level window as the other programs see it: titled
// "Veltronix TV Tuner", it comes to the front when a second instance starts and
// closes on request.
#pragma once

#include <QWidget>

#include "tv/app/tv_window_link.h"

namespace zem::tv {

class CTvMainWindow final : public QWidget, public ITvWindow {
public:
    explicit CTvMainWindow(platform::bus::IMessageBus& bus);

    void BringToFront() override;
    void CloseWindow() override;

private:
    CTvWindowLink m_link;
};

}  // namespace zem::tv
