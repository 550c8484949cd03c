/*
 * Reads the wall clock as local time and moves tm's 1900-based year and 0-based month and weekday
 * into LocalTime's fields, which start at 1.
 */
#include <ctime>

#include "tv/channels/tuner_services.h"

namespace zem {

LocalTime SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.dayOfWeek = tm.tm_wday + 1;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    return t;
}

}  // namespace zem
