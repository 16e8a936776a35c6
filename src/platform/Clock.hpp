#pragma once
// High-resolution clocks of the platform layer: a monotonic microsecond
// counter for measuring intervals, and the local wall-clock date and time in
// the day-count form that time stamps of rows and records use.
#include <cstdint>

namespace kx::platform {

// Microseconds since an arbitrary fixed point; never goes backwards, not
// affected by changes of the wall clock.
int64_t monotonicMicroseconds();

// Milliseconds on the same monotonic scale.
int64_t monotonicMilliseconds();

// The local date and time now as days since 1899-12-30 00:00 with the time of
// day as the fraction (the classic date-time double).
double localNowAsDateTime();

// Converts seconds since the Unix epoch (UTC) into the local date-time double.
double unixSecondsToLocalDateTime(int64_t seconds, int32_t microseconds);

}  // namespace kx::platform
