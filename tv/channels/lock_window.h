// Channel lock blocks and the question "is this lock in force at this moment".
#pragma once

#include <array>
#include <cstdint>

namespace zem {

enum LockType : uint8_t {
    kLockAlways = 1,
    kLockMonthly = 2,
    kLockWeekly = 3,
    kLockDaily = 4,
};

inline constexpr int kMaxLockLength = 1439;  // minutes

// The lock fields of a channel record, as the lock dialog edits them.
struct LockBlock {
    uint8_t type = 0;
    uint8_t day = 0;  // Monthly: 1-31; Weekly: 1 = Sunday ... 7 = Saturday
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint16_t length = 0;  // minutes
    std::array<char, 4> password{};
    uint8_t locked = 0;
    bool operator==(const LockBlock&) const = default;
};

struct LocalTime {
    int year = 2000;
    int month = 1;      // 1-12
    int day = 1;        // day of month, 1-31
    int dayOfWeek = 1;  // 1 = Sunday ... 7 = Saturday
    int hour = 0;
    int minute = 0;
    bool operator==(const LocalTime&) const = default;
};

// The day of month and day of week of the day before `now`, taken from the
// calendar, so a window that runs past midnight is still known after a restart.
void PreviousDay(const LocalTime& now, int& dayOfMonth, int& dayOfWeek);

// True when the lock is active and its window contains `now`. A window that runs
// past midnight covers the end of its own day and the start of the next.
bool IsLockInForce(const LockBlock& lock, const LocalTime& now);

}  // namespace zem
