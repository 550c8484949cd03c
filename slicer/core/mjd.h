// Modified Julian Date (day 0 = 17 November 1858) to a Gregorian calendar date.
#pragma once

#include <cstdint>

#include "slicer/core/slicer_types.h"

namespace slicer {

inline CivilDate DateFromMjd(std::uint32_t mjd) {
    // Days since 1970-01-01, then the proleptic Gregorian civil-from-days conversion.
    const long long z = static_cast<long long>(mjd) - 40587 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return CivilDate{static_cast<int>(year), static_cast<unsigned>(month), static_cast<unsigned>(day)};
}

}  // namespace slicer
