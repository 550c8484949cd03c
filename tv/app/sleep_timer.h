// The sleep time of [APPLICATION_INFO] SleepTime: the program closes this many seconds
// after its start. Checked from the frame's 100 ms timer on the tick count.
#pragma once

#include <cstdint>

namespace zem::tv {

class CSleepTimer {
public:
    enum class Action { None, Close, Cancelled };

    // seconds 0 (or less) leaves the timer off.
    void Start(int seconds, uint32_t nowTick);
    // Once the elapsed time has reached the sleep time (a late tick included), the
    // program closes, or, while input is suspended (a scan or modal operation runs),
    // the sleep time is dropped instead.
    Action Check(uint32_t nowTick, bool inputSuspended);
    // A click on the control panel keeps the program open.
    void Clear() { m_nSeconds = 0; }
    // Starting an FM recording through the sound recorder extends a set sleep time.
    void Extend(int seconds);
    int Seconds() const { return m_nSeconds; }
    bool Active() const { return m_nSeconds > 0; }

private:
    int m_nSeconds = 0;
    uint32_t m_startTick = 0;
};

}  // namespace zem::tv
