/*
 * Table-driven tests cover three things: when a lock window holds, how the day before a date is
 * found, and how a television standard name maps to its code. IsLockInForce gets hand-built
 * LockBlocks and LocalTimes, and each case names itself in the failure message. Those cases
 * include windows that run past midnight into the next day, week or month. PreviousDay is checked
 * across month, year and leap-day boundaries, and StandardCodeFromName across prefixes, letter
 * case and an embedded zero.
 */
#include <gtest/gtest.h>

#include "tv/channels/lock_window.h"
#include "tv/channels/tv_standard.h"

namespace zem {
namespace {

// Every block comes out switched on (locked = 1), so each case tests only the window; the
// switched-off lock is built separately at the end of the first test.
LockBlock MakeLock(uint8_t type, uint8_t day, uint8_t hour, uint8_t minute, uint16_t length) {
    LockBlock l;
    l.type = type;
    l.day = day;
    l.hour = hour;
    l.minute = minute;
    l.length = length;
    l.locked = 1;
    return l;
}

// March 2024: the 1st is a Friday, the 10th a Sunday, the 31st a Sunday.
LocalTime At(int month, int day, int dayOfWeek, int hour, int minute) {
    // The year is fixed at 2024, and dayOfWeek is passed in rather than worked out. The comment
    // above fixes the numbering: Sunday is 1 (the 10th) and Saturday is 7.
    return LocalTime{2024, month, day, dayOfWeek, hour, minute};
}

// One row of the window table: the lock, the moment to test, the expected answer, and a label
// shown when the check fails.
struct LockCase {
    const char* what;
    LockBlock lock;
    LocalTime now;
    bool locked;
};

TEST(LockWindow, EachTypeWithAndWithoutWrapPastMidnight) {
    // 23:30 plus 60 minutes ends at 00:30 the next day. The 23:30 and 00:30 cases show that the
    // start is inside the window and the end is not.
    const LockBlock daily = MakeLock(kLockDaily, 0, 23, 30, 60);
    const LockBlock dailyPlain = MakeLock(kLockDaily, 0, 8, 0, 90);
    // Day 1 is Sunday, and 22:00 plus 180 minutes ends at 01:00 on Monday. A Sunday 00:30 lies
    // before the window, not in a wrapped part of it.
    const LockBlock weeklySun = MakeLock(kLockWeekly, 1, 22, 0, 180);
    const LockBlock weeklySat = MakeLock(kLockWeekly, 7, 23, 0, 120);
    const LockBlock monthly10 = MakeLock(kLockMonthly, 10, 23, 0, 120);
    // A wrapped part is found through the previous day's date. On 1 May that date is 30 April, so
    // a lock on day 31 cannot reach into it.
    const LockBlock monthly31 = MakeLock(kLockMonthly, 31, 23, 0, 120);
    // The length cases run from the end of this list. 1439 minutes from 00:00 still covers 23:58.
    // 60000 is held to at most a day, so a window starting at 12:00 still covers 11:58 the next
    // morning. A zero length never locks, even at its own start.
    const LockCase cases[] = {
        {"daily before window", daily, At(3, 10, 1, 23, 29), false},
        {"daily window start", daily, At(3, 10, 1, 23, 30), true},
        {"daily after midnight", daily, At(3, 11, 2, 0, 29), true},
        {"daily window end", daily, At(3, 11, 2, 0, 30), false},
        // Right after a restart past midnight the wrapped part still holds.
        {"daily after midnight, any day", daily, At(3, 1, 6, 0, 0), true},
        {"daily plain inside", dailyPlain, At(3, 5, 3, 9, 29), true},
        {"daily plain end", dailyPlain, At(3, 5, 3, 9, 30), false},
        {"daily plain before", dailyPlain, At(3, 5, 3, 7, 59), false},
        {"weekly Sunday 22:00", weeklySun, At(3, 10, 1, 22, 0), true},
        {"weekly Sunday 23:59", weeklySun, At(3, 10, 1, 23, 59), true},
        {"weekly Monday 00:59", weeklySun, At(3, 11, 2, 0, 59), true},
        {"weekly Monday 01:00", weeklySun, At(3, 11, 2, 1, 0), false},
        {"weekly Sunday 00:30 is not the day after", weeklySun, At(3, 10, 1, 0, 30), false},
        {"weekly Monday 22:30 is another day", weeklySun, At(3, 11, 2, 22, 30), false},
        {"weekly Saturday wraps into Sunday", weeklySat, At(3, 10, 1, 0, 30), true},
        {"monthly on its day", monthly10, At(3, 10, 1, 23, 10), true},
        {"monthly the day after", monthly10, At(3, 11, 2, 0, 30), true},
        {"monthly the day after, window over", monthly10, At(3, 11, 2, 1, 0), false},
        {"monthly another day", monthly10, At(3, 12, 3, 23, 10), false},
        {"day 31 in a 31-day month", monthly31, At(3, 31, 1, 23, 30), true},
        {"day 31 wraps into the 1st of the next month", monthly31, At(4, 1, 2, 0, 30), true},
        {"day 31 has no effect in April", monthly31, At(5, 1, 4, 0, 30), false},
        {"day 31 wraps from a 31st of December", monthly31, At(1, 1, 2, 0, 30), true},
        {"always", MakeLock(kLockAlways, 0, 0, 0, 0), At(3, 1, 6, 4, 4), true},
        {"unknown type", MakeLock(9, 0, 0, 0, 1439), At(3, 1, 6, 4, 4), false},
        {"full-day length", MakeLock(kLockDaily, 0, 0, 0, 1439), At(3, 1, 6, 23, 58), true},
        {"length beyond a day is held to one", MakeLock(kLockDaily, 0, 12, 0, 60000), At(3, 1, 6, 11, 58),
         true},
        {"zero length", MakeLock(kLockDaily, 0, 12, 0, 0), At(3, 1, 6, 12, 0), false},
    };
    for (const LockCase& c : cases) EXPECT_EQ(IsLockInForce(c.lock, c.now), c.locked) << c.what;

    LockBlock off = MakeLock(kLockAlways, 0, 0, 0, 0);
    off.locked = 0;
    // With locked cleared, even a kLockAlways block is not in force.
    EXPECT_FALSE(IsLockInForce(off, At(3, 1, 6, 0, 0)));
}

// Day and day of week come back through the reference arguments. Each row crosses a boundary:
// Sunday back to Saturday, 1 March back to 29 February in 2024 but to 28 February in 2023, and 1
// January back to 31 December with Monday (2) going to Sunday (1).
TEST(LockWindow, PreviousDayFollowsTheCalendar) {
    struct Case {
        LocalTime now;
        int day, dayOfWeek;
    } cases[] = {
        {At(3, 10, 1, 0, 0), 9, 7},
        {At(3, 1, 6, 0, 0), 29, 5},  // 2024 is a leap year
        {LocalTime{2023, 3, 1, 4, 0, 0}, 28, 3},
        {LocalTime{2024, 1, 1, 2, 0, 0}, 31, 1},
        {LocalTime{2024, 5, 1, 4, 0, 0}, 30, 3},
    };
    for (const Case& c : cases) {
        int day = 0, dow = 0;
        PreviousDay(c.now, day, dow);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(dow, c.dayOfWeek);
    }
}

// A name may match an entry on that entry's own length, so "PALMX" finds the four letters of PALM.
// Table order decides ties: "SECAMDK" is met before "SECAM", while plain "SECAM" fails the
// seven-letter entry and reaches code 9.
TEST(TvStandard, NamesAreComparedOverTheirOwnLengthInTableOrder) {
    struct Case {
        std::string name;
        int code;
    } cases[] = {
        {"NTSC", 1},     {"NTSCJ", 2},
        {"PALM", 3},     {"PALBG", 4},
        {"PALI", 5},     {"PALDK", 6},
        {"PALN", 7},     {"SECAMDK", 8},
        {"SECAM", 9},    {"PALMX", 3},                    // four characters compared
        {"SECAMDKX", 8},                                  // seven characters compared
        {"NTSCX", 0},                                     // "NTSC" needs its terminator
        {"PALBGX", 4},                                    // five characters, no terminator compared
        {"ntsc", 0},                                      // case matters
        {"", 0},         {std::string("NTSC\0J", 6), 1},  // the stored text ends at its zero
    };
    for (const Case& c : cases) EXPECT_EQ(StandardCodeFromName(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace zem
