// Calendar arithmetic for the VBI generator: day numbers, Modified Julian Dates,
// weekdays and the local-time offset of a station.
#pragma once

#include <cstdint>
#include <optional>

#include "vcard/vbi/vbi_station.h"

namespace zem::vcard {

// Days since 1970-01-01 of a Gregorian date (proleptic, negative before 1970).
int64_t DaysFromCivil(int year, int month, int day);
// The inverse of DaysFromCivil.
VbiDateTime CivilFromDays(int64_t days);
// Seconds since 1970-01-01 00:00 of a wall-clock time (no zone applied).
int64_t SecondsOf(const VbiDateTime& t);
VbiDateTime DateTimeOf(int64_t seconds);
// Modified Julian Date of a day number (MJD 40587 = 1970-01-01).
inline int64_t MjdOfDays(int64_t days) {
    return days + 40587;
}
// 0 = Sunday ... 6 = Saturday.
int WeekdayOfDays(int64_t days);
// Central European summer time in force at a UTC instant (seconds since 1970).
bool IsCentralEuropeanSummerTime(int64_t utcSeconds);
// UTC seconds of a local wall-clock time under the given rule (unset = Central
// European time with summer time).
int64_t LocalToUtc(const VbiDateTime& local, std::optional<int> fixedOffsetMinutes);
// Offset local - UTC in minutes at a UTC instant.
int UtcOffsetMinutesAt(int64_t utcSeconds, std::optional<int> fixedOffsetMinutes);

}  // namespace zem::vcard
