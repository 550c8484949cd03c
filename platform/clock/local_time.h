// Conversions between LocalTime and milliseconds since 1970-01-01 in local time.
#pragma once

#include "platform/clock/clock.h"

#include <cstdint>

namespace platform {

// Fields out of range are carried into the next larger unit.
int64_t LocalTimeToMs(const LocalTime& time);
LocalTime LocalTimeFromMs(int64_t ms);

}  // namespace platform
