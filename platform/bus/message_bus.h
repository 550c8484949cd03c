// The message bus between the suite's programs: top-level window identities that
// other processes find by title or class, and numbered messages with two 32-bit
// parameters, either sent (the sender waits for the handler's result) or posted
// (the sender goes on at once). A message to a window that does not exist is a no-op.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::bus {

// Names one window found on the bus; 0 means "no window". A handle stays valid while
// the window exists; a message to a handle whose window has gone is a no-op.
using WindowHandle = std::uint64_t;
inline constexpr WindowHandle kNoWindow = 0;

using Handler = std::function<std::intptr_t(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)>;

// Accepted parameters of one message. A message with at least one range registered
// reaches the handler only when one of its ranges holds; otherwise it is refused
// (a send returns 0) and the receiver goes on as before.
struct ParamRange {
    unsigned msg;
    std::uint32_t wParamMin;
    std::uint32_t wParamMax;
    std::int32_t lParamMin;
    std::int32_t lParamMax;
};

// A top-level window identity. An empty title or class is not part of the identity;
// at least one of them must be given.
struct WindowDesc {
    std::string className;
    std::string title;
    Handler handler;
    std::vector<ParamRange> accepted;
};

// Keeps a window registered; destroying it (or Reset) removes the window from the bus.
class Registration {
public:
    Registration() = default;
    explicit Registration(std::function<void()> release) : m_release(std::move(release)) {}
    ~Registration() { Reset(); }
    Registration(Registration&& other) noexcept : m_release(std::move(other.m_release)) {
        other.m_release = nullptr;
    }
    Registration& operator=(Registration&& other) noexcept {
        if (this != &other) {
            Reset();
            m_release = std::move(other.m_release);
            other.m_release = nullptr;
        }
        return *this;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    explicit operator bool() const { return static_cast<bool>(m_release); }
    void Reset() {
        if (m_release) {
            auto release = std::move(m_release);
            m_release = nullptr;
            release();
        }
    }

private:
    std::function<void()> m_release;
};

class IMessageBus {
public:
    virtual ~IMessageBus() = default;

    // Registers a window identity; an empty Registration means it could not be registered.
    // When several windows share an identity, the first registered one receives.
    virtual Registration RegisterWindow(WindowDesc desc) = 0;

    // Finds a window by exact class and/or title (null or empty: not compared; both
    // null: nothing is found). Returns kNoWindow when there is none.
    virtual WindowHandle FindWindowA(const char* className, const char* title) = 0;

    // Waits for the receiver's handler and returns its result; 0 when there is no
    // receiver, the parameters do not fit in 32 bits or the receiver refused them.
    virtual std::intptr_t SendMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                                       std::intptr_t lParam) = 0;

    // Queues the message for the receiver and returns at once; false when there is no
    // receiver or the parameters do not fit in 32 bits.
    virtual bool PostMessageA(WindowHandle window, unsigned msg, std::uintptr_t wParam,
                              std::intptr_t lParam) = 0;
};

// True when both parameters fit the protocol's 32-bit integers.
bool ParamsFit(std::uintptr_t wParam, std::intptr_t lParam);

// True when the message may reach a handler registered with these ranges.
bool Accepts(const std::vector<ParamRange>& accepted, unsigned msg, std::uintptr_t wParam,
             std::intptr_t lParam);

// The parameter these ranges refuse: "wParam" when no range of the message holds it,
// else "lParam"; nullptr when the message may reach the handler.
const char* RefusedParameter(const std::vector<ParamRange>& accepted, unsigned msg, std::uintptr_t wParam,
                             std::intptr_t lParam);

// The bus of this process. Programs install the session bus at start; until a bus is
// installed, a process-local bus is used (so logic tests need no set-up).
IMessageBus& Bus();

// Installs the bus that Bus() returns; nullptr goes back to the process-local bus.
// The bus must outlive its installation.
void InstallBus(IMessageBus* bus);

}  // namespace platform::bus
