#pragma once
// The system's exact time value: whole minutes plus microseconds within the
// minute. It serves as an instant (minutes counted from day 0 of the day
// numbering in which 0001-01-01 is day 1, proleptic Gregorian) and as a
// duration. Field arithmetic wraps at 32 bits unless a function says otherwise.
#include <cstdint>
#include <string>

#include "platform/Exception.hpp"

namespace kx {

struct TFormatSettings;

struct TVmTimeStamp {
    int32_t MicroSeconds = 0;  // 0..59,999,999 when normalised
    int32_t Minutes = 0;

    friend bool operator==(const TVmTimeStamp&, const TVmTimeStamp&) = default;
};

// Raised for a calendar date that does not exist.
class EInvalidDate : public Exception {
  public:
    using Exception::Exception;
};

inline constexpr int32_t kMicroSecondsPerMinute = 60000000;
inline constexpr int32_t kUnsetTimeStampField = -10000;
// Minute of 1899-12-30 00:00, the origin of the platform date-time (days as a real).
inline constexpr int32_t kDateTimeOriginMinutes = 998775360;
// Minute of 1970-01-01 00:00.
inline constexpr int32_t kUnixEpochMinutes = 1035594720;
// Stamps at or above this many minutes (36,500 days) carry a calendar date.
inline constexpr int32_t kCalendarDateMinutes = 52560000;

// ---- construction and tests ----
void NormalizeTimeStamp(TVmTimeStamp& stamp);
TVmTimeStamp MakeTimeStamp(int32_t minutes, int32_t microSeconds);
TVmTimeStamp ZeroTimeStamp();
TVmTimeStamp UnsetTimeStamp();
bool TimeStampIsZero(const TVmTimeStamp& stamp);
bool TimeStampIsUnset(const TVmTimeStamp& stamp);
// Day number of the date (0001-01-01 = 1) * 1440 + hour * 60 + minute;
// raises EConvertError (core/FormatSettings.hpp) for a date that does not
// exist (years 1..9999).
int32_t DateToTimeStampMinutes(int32_t year, int32_t month, int32_t day, int32_t hour,
                               int32_t minute);
int32_t ComposeMicroSeconds(int32_t second, int32_t millisecond, int32_t microsecond);
TVmTimeStamp MakeTimeStampFromParts(int32_t year, int32_t month, int32_t day, int32_t hour,
                                    int32_t minute, int32_t second, int32_t millisecond,
                                    int32_t microsecond);
TVmTimeStamp MakeTimeStampFromDateAndSeconds(int32_t year, int32_t month, int32_t day, int32_t hour,
                                             int32_t minute, double seconds);

// ---- arithmetic (results normalised) ----
TVmTimeStamp TimeStampAdd(const TVmTimeStamp& a, const TVmTimeStamp& b);
TVmTimeStamp TimeStampSubtract(const TVmTimeStamp& a, const TVmTimeStamp& b);
// Signed and 64 bits wide: a negative count gives the earlier instant, also
// across minute boundaries (any unsigned 32-bit count is accepted as well).
TVmTimeStamp TimeStampAddMicroSeconds(const TVmTimeStamp& stamp, int64_t microSeconds);
TVmTimeStamp TimeStampSubtractMicroSeconds(const TVmTimeStamp& stamp, int64_t microSeconds);
TVmTimeStamp TimeStampAddSeconds(const TVmTimeStamp& stamp, double seconds);
TVmTimeStamp TimeStampSubtractSeconds(const TVmTimeStamp& stamp, double seconds);
// Adds seconds plus a signed microsecond count; microSeconds may be negative
// and larger than a second in either direction.
TVmTimeStamp TimeStampAddSecondsAndMicroSeconds(const TVmTimeStamp& stamp, uint32_t seconds,
                                                int32_t microSeconds);
TVmTimeStamp TimeStampAddMinutesAndMicroSeconds(const TVmTimeStamp& stamp, int32_t minutes,
                                                int32_t microSeconds);
TVmTimeStamp TimeStampMultiply(const TVmTimeStamp& stamp, uint16_t factor);
// Whole minutes and remaining microseconds (0..59,999,999) of a count.
void SplitMicroSeconds(int64_t microSeconds, int32_t& minutes, int32_t& remainder);
int64_t TimeStampTotalMicroSeconds(const TVmTimeStamp& stamp);
// Truncating quotient of the two totals; 0 when the divisor's total is 0.
int64_t TimeStampDivide(const TVmTimeStamp& a, const TVmTimeStamp& b);

// ---- comparison and differences ----
int CompareTimeStamps(const TVmTimeStamp& a, const TVmTimeStamp& b);
int64_t TimeStampDiffMicroSeconds(const TVmTimeStamp& a, const TVmTimeStamp& b);
// Under 30 minutes apart: minutes = 0 and the whole difference in microseconds;
// else minutes = the minute difference and the result the microsecond difference.
int32_t TimeStampDiffParts(const TVmTimeStamp& a, const TVmTimeStamp& b, int32_t& minutes);
double TimeStampDiffSeconds(const TVmTimeStamp& a, const TVmTimeStamp& b);
// Difference in microseconds clamped to +-2,147,483,647; overflow tells whether it was.
int32_t TimeStampDiffMicroSecondsClamped(const TVmTimeStamp& a, const TVmTimeStamp& b,
                                         bool& overflow);
bool TimeStampElapsedAtLeast(const TVmTimeStamp& now, const TVmTimeStamp& start,
                             int64_t microSeconds);
bool TimeStampReached(const TVmTimeStamp& now, const TVmTimeStamp& start,
                      const TVmTimeStamp& interval);

// ---- conversions ----
double TimeStampToSeconds(const TVmTimeStamp& stamp);
// Not normalised: a negative count gives negative microseconds.
TVmTimeStamp SecondsToTimeStamp(double seconds);
// The zero stamp below 5e-7 s (also for every negative count).
TVmTimeStamp SecondsToTimeStampOrZero(double seconds);
int32_t SecondsToMicroSecondsClamped(float seconds);
// Fraction-of-second count of a synchrophasor time stamp.
int64_t MicroSecondsToFractionOfSecond(int32_t microSeconds, uint32_t timeBase);
void TimeStampDecode(const TVmTimeStamp& stamp, int32_t& day, int32_t& hour, int32_t& minute,
                     double& seconds);
// Platform date-time: days since 1899-12-30 as a real.
double TimeStampToDateTime(const TVmTimeStamp& stamp);
// Not normalised (rounding can give 60,000,000 microseconds).
TVmTimeStamp DateTimeToVmTimeStamp(double dateTime);
// Calendar parts, the milliseconds rounded to the nearest.
void TimeStampDecodeDateTime(const TVmTimeStamp& stamp, int32_t& year, int32_t& month, int32_t& day,
                             int32_t& hour, int32_t& minute, int32_t& second, int32_t& millisecond);
// Conversions between UTC and the process's local time zone (TZ).
TVmTimeStamp TimeStampUTCToLocal(const TVmTimeStamp& stamp);
// A local time that occurs twice is taken as daylight time when forceDaylight,
// else as standard time; a local time skipped by a clock change uses the
// standard offset.
TVmTimeStamp TimeStampLocalToUTC(const TVmTimeStamp& stamp, bool forceDaylight);
TVmTimeStamp TimeStampNowUTC();
// 0 for the unset stamp.
int32_t TimeStampToUnixSeconds(const TVmTimeStamp& stamp);
// Not normalised.
TVmTimeStamp UnixSecondsToTimeStamp(uint32_t unixSeconds, double fraction);
// The 48-bit millisecond time of DNP3; both 0 for the unset stamp.
void TimeStampToUnixMilliseconds48(const TVmTimeStamp& stamp, uint32_t& low, uint16_t& high);
TVmTimeStamp TimeStampTimeOfDay(const TVmTimeStamp& stamp);
double TimeStampTimeOfDaySeconds(const TVmTimeStamp& stamp);

// ---- texts (empty for the unset stamp) ----
// The date in the short date format of the process-wide format settings.
std::string TimeStampToDateText(const TVmTimeStamp& stamp);
// Short date and long time format of the process-wide settings; the time is
// left out at midnight exactly.
std::string TimeStampToDateTimeText(const TVmTimeStamp& stamp);
// The stamp (UTC) as date and time text, converted to local time when
// asLocal; withZone appends " (" + the local zone's name + ")", or " (UTC)".
std::string TimeStampToText(const TVmTimeStamp& stamp, bool asLocal, bool withZone);
// Formats a stamp with a date-time pattern of the format settings: d dd ddd
// dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn,
// s ss, z zzz, AM/PM am/pm A/P AMPM, "/" and ":" for the separators, quoted
// text as it stands. Letters are read without regard to case.
std::string FormatTimeStamp(const std::string& pattern, const TVmTimeStamp& stamp,
                            const TFormatSettings& settings);
// year, month and day (two digits each), optionally hour, minute, second
// (two digits) and millisecond (three digits), joined by "-" when separated.
std::string TimeStampToCompactText(const TVmTimeStamp& stamp, bool separated, bool withTime,
                                   bool withMilliseconds);

}  // namespace kx
