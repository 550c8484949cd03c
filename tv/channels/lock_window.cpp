/*
 * Decides whether a lock is in force at a local time: always-locks always are, while daily, weekly
 * and monthly locks are a window starting at the lock's hour and minute, with a capped length,
 * that may run past midnight.
 */
#include "tv/channels/lock_window.h"

#include <algorithm>

namespace zem {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

void PreviousDay(const LocalTime& now, int& dayOfMonth, int& dayOfWeek) {
    // Day of week runs 1..7, so the day before 1 is 7; day 1 of March in a leap year gives
    // yesterday 29.
    dayOfMonth = now.day > 1 ? now.day - 1
                             : DaysInMonth(now.month == 1 ? now.year - 1 : now.year,
                                           now.month == 1 ? 12 : now.month - 1);
    dayOfWeek = now.dayOfWeek > 1 ? now.dayOfWeek - 1 : 7;
}

bool IsLockInForce(const LockBlock& lock, const LocalTime& now) {
    if (lock.locked == 0) return false;
    if (lock.type == kLockAlways) return true;
    if (lock.type != kLockMonthly && lock.type != kLockWeekly && lock.type != kLockDaily) return false;

    const int m = now.hour * 60 + now.minute;
    const int start = lock.hour * 60 + lock.minute;
    const int total = start + std::min<int>(lock.length, kMaxLockLength);
    const bool wraps = total >= 24 * 60;
    // A window from 22:00 (minute 1320) lasting 180 minutes reaches 1500, wraps, and ends at 60,
    // which is 01:00.
    const int end = wraps ? total - 24 * 60 : total;

    if (lock.type == kLockDaily) return wraps ? (m >= start || m < end) : (start <= m && m < end);

    int yesterdayOfMonth = 0;
    int yesterdayOfWeek = 0;
    PreviousDay(now, yesterdayOfMonth, yesterdayOfWeek);
    const bool monthly = lock.type == kLockMonthly;
    const int today = monthly ? now.day : now.dayOfWeek;
    const int yesterday = monthly ? yesterdayOfMonth : yesterdayOfWeek;
    if (lock.day == today) {
        if (wraps ? m >= start : (start <= m && m < end)) return true;
    }
    // For weekly and monthly locks the part after midnight belongs to the previous day, so it
    // counts only when yesterday is the lock day.
    return lock.day == yesterday && wraps && m < end;
}

}  // namespace zem
