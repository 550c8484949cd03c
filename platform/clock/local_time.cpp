/*
 * Converts LocalTime to and from milliseconds since 1970-01-01 by treating local time as if it
 * were UTC on the proleptic Gregorian calendar; dayOfWeek is ignored on input and computed on
 * output.
 */
#include "platform/clock/local_time.h"

#include <chrono>

namespace platform {

namespace {
constexpr int64_t kMsPerDay = 86'400'000;

// Rounds toward negative infinity, unlike /: FloorDiv(-1, 12) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

int64_t LocalTimeToMs(const LocalTime& time) {
    using namespace std::chrono;
    // Normalise the month first; day overflow is carried by adding days.
    int64_t months = static_cast<int64_t>(time.year) * 12 + (time.month - 1);
    year_month_day first{year{static_cast<int>(FloorDiv(months, 12))},
                         month{static_cast<unsigned>(months - FloorDiv(months, 12) * 12 + 1)}, day{1}};
    // Day 32 of January lands on February 1.
    int64_t days = sys_days{first}.time_since_epoch().count() + (time.day - 1);
    return days * kMsPerDay + static_cast<int64_t>(time.hour) * 3'600'000 +
           static_cast<int64_t>(time.minute) * 60'000 + static_cast<int64_t>(time.second) * 1000 +
           time.milliseconds;
}

LocalTime LocalTimeFromMs(int64_t ms) {
    using namespace std::chrono;
    int64_t days = FloorDiv(ms, kMsPerDay);
    // Always 0..kMsPerDay-1: ms = -1 gives day -1 and 86399999, which is 1969-12-31 23:59:59.999.
    int64_t inDay = ms - days * kMsPerDay;
    sys_days date{std::chrono::days{days}};
    year_month_day ymd{date};
    LocalTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // c_encoding counts from 0 for Sunday, as the field does.
    t.dayOfWeek = static_cast<int>(weekday{date}.c_encoding());
    t.hour = static_cast<int>(inDay / 3'600'000);
    t.minute = static_cast<int>(inDay / 60'000 % 60);
    t.second = static_cast<int>(inDay / 1000 % 60);
    t.milliseconds = static_cast<int>(inDay % 1000);
    return t;
}

}  // namespace platform
