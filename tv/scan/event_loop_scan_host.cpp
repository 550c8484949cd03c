/*
 * Pumping uses Qt's processEvents and waiting uses a thread sleep; a zero or negative wait returns
 * at once.
 */
#include "tv/scan/event_loop_scan_host.h"

#include <QCoreApplication>
#include <QThread>

namespace zem {

void CEventLoopScanHost::PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CEventLoopScanHost::Wait(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace zem
