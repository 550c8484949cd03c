/*
 * Converts between Gregorian dates, day numbers and seconds counted from 1970-01-01, and applies
 * the station's time rule: a fixed offset, or Central European time whose summer-time bounds are
 * found through DaysFromCivil and WeekdayOfDays.
 */
#include "vcard/vbi/vbi_time.h"

namespace zem::vcard {

namespace {
constexpr int64_t kDay = 86400;

// Rounds toward negative infinity for positive b, e.g. FloorDiv(-1, 400) = -400 / 400 = -1 where
// plain division gives 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return (a >= 0 ? a : a - b + 1) / b;
}

// UTC second at which summer time starts or ends in a year: last Sunday of the
// month at 01:00 UTC.
int64_t LastSundayOneUtc(int year, int month) {
    // Day 1 of the following month minus one is the last day; stepping back by its weekday (0 =
    // Sunday) reaches the last Sunday.
    const int64_t lastDay = DaysFromCivil(year, month + 1, 1) - 1;
    const int64_t sunday = lastDay - WeekdayOfDays(lastDay);
    return sunday * kDay + 3600;
}
}  // namespace

int64_t DaysFromCivil(int year, int month, int day) {
    // Shifted year starting in March, so that the leap day ends a year.
    int64_t y = year;
    int m = month;
    while (m > 12) {
        m -= 12;
        ++y;
    }
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // March is 0 and February 11, so (153 * mp + 2) / 5 counts the days before the month. Worked:
    // 1970-01-01 gives y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and 4 * 146097 + 135080
    // - 719468 = 0.
    const int64_t mp = (m + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

VbiDateTime CivilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    VbiDateTime t;
    t.m_day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.m_month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.m_year = static_cast<int>(yoe + era * 400 + (t.m_month <= 2 ? 1 : 0));
    return t;
}

int64_t SecondsOf(const VbiDateTime& t) {
    return DaysFromCivil(t.m_year, t.m_month, t.m_day) * kDay + t.m_hour * 3600 + t.m_minute * 60 +
           t.m_second;
}

VbiDateTime DateTimeOf(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, kDay);
    const int64_t rest = seconds - days * kDay;
    VbiDateTime t = CivilFromDays(days);
    t.m_hour = static_cast<int>(rest / 3600);
    t.m_minute = static_cast<int>(rest / 60 % 60);
    t.m_second = static_cast<int>(rest % 60);
    return t;
}

// days % 7 is negative before 1970; adding 11 keeps it positive, e.g. day -1 gives 10 % 7 = 3, a
// Wednesday.
int WeekdayOfDays(int64_t days) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 11) % 7);
}

bool IsCentralEuropeanSummerTime(int64_t utcSeconds) {
    const int year = DateTimeOf(utcSeconds).m_year;
    return utcSeconds >= LastSundayOneUtc(year, 3) && utcSeconds < LastSundayOneUtc(year, 10);
}

int UtcOffsetMinutesAt(int64_t utcSeconds, std::optional<int> fixedOffsetMinutes) {
    if (fixedOffsetMinutes) return *fixedOffsetMinutes;
    return IsCentralEuropeanSummerTime(utcSeconds) ? 120 : 60;
}

int64_t LocalToUtc(const VbiDateTime& local, std::optional<int> fixedOffsetMinutes) {
    const int64_t wall = SecondsOf(local);
    if (fixedOffsetMinutes) return wall - int64_t{*fixedOffsetMinutes} * 60;
    // Try winter time first; in the hour repeated in autumn the winter reading wins.
    const int64_t winter = wall - 3600;
    // On the spring change day local 02:30 gives a winter candidate of 01:30 UTC, already summer
    // time, so 00:30 UTC is returned; in autumn the same local time yields 01:30 UTC.
    if (!IsCentralEuropeanSummerTime(winter)) return winter;
    return wall - 7200;
}

}  // namespace zem::vcard
