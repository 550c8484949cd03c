// How a program talks to another: look the receiver's window up afresh, and if it
// exists send (wait for its handler) or post the message; otherwise do nothing, or
// start the program by its command line. Nothing is queued for a program that is
// not running, and nobody waits for a program it started.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "common/ids/ids.h"
#include "platform/bus/message_bus.h"

namespace zem::messaging {

enum class How { Send, Post };

enum class Outcome {
    Delivered,    // the receiver exists and got the message
    NotRunning,   // no receiver; nothing was done
    Started,      // no receiver; the program was started
    StartFailed,  // no receiver; the command line could not be run
};

struct Delivery {
    Outcome outcome = Outcome::NotRunning;
    std::intptr_t result = 0;  // the handler's result of a send
    unsigned runCode = 0;      // the run-command result when a start was tried
};

// Starts a program by command line; results above 31 mean started.
using Starter = std::function<unsigned(std::string_view commandLine)>;

// True when a window with this identity exists.
bool IsRunning(platform::bus::IMessageBus& bus, const ids::WindowId& program);

// Delivers the message when the receiver runs; otherwise does nothing.
Delivery Notify(platform::bus::IMessageBus& bus, const ids::WindowId& to, How how, unsigned msg,
                std::uintptr_t wParam, std::intptr_t lParam);

// Delivers the message when the receiver runs; otherwise starts it by the command line
// (the message is not delivered to the program it started).
Delivery NotifyOrStart(platform::bus::IMessageBus& bus, const ids::WindowId& to, How how, unsigned msg,
                       std::uintptr_t wParam, std::intptr_t lParam, std::string_view commandLine,
                       const Starter& start = {});

}  // namespace zem::messaging
