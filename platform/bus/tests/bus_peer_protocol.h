// Messages understood by the bus test peer (zem_bus_peer), shared by the tests and
// the benchmark.
#pragma once

namespace platform::bus::peer {

inline constexpr const char* kCallerTitle = "zem bus test caller";

inline constexpr unsigned kEcho = 1;          // returns wParam + lParam; wParam must be 0-100
inline constexpr unsigned kSleep = 2;         // sleeps wParam milliseconds, returns 1
inline constexpr unsigned kCallBack = 3;      // sends kEcho(wParam, 0) to kCallerTitle, returns that + 1000
inline constexpr unsigned kTally = 4;         // counts one
inline constexpr unsigned kReadTally = 5;     // returns the count
inline constexpr unsigned kOnMainThread = 6;  // returns 1 when the handler runs on the main thread
inline constexpr unsigned kQuit = 7;          // ends the peer after answering
inline constexpr unsigned kModal = 9;         // runs a nested event loop (as a modal dialog) for wParam ms
inline constexpr unsigned kPid = 8;           // returns the peer's process id

}  // namespace platform::bus::peer
