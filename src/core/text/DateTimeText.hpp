#pragma once
// Dates and times: the platform's date type, calendar encoding, and the
// clock and date texts of logs, reports and file headers.
//
// A TDateTime is a double of days since 1899-12-30 00:00; its fraction is
// the time of day. For dates before that day the integer part is negative
// and the fraction still counts forward from midnight by its magnitude
// (-1.25 is 1899-12-29 06:00), as the platform's date type does.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/FormatSettings.hpp"

namespace kx {

using TDateTime = double;

// The blank date-time that failed date reads give.
inline constexpr TDateTime kBlankDateTime = -693594.0;
inline constexpr double kSecondsPerDay = 86400.0;

// ---- Calendar encoding -------------------------------------------------------

bool IsLeapYear(int32_t year);
int32_t DaysInMonth(int32_t year, int32_t month);
// False when the parts do not form a date of the years 1..9999.
bool TryEncodeDate(int32_t year, int32_t month, int32_t day, TDateTime& date);
// As TryEncodeDate; raises EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int32_t year, int32_t month, int32_t day);
// hour 0..23, minute 0..59, second 0..59, millisecond 0..999 (hour 24 only
// with the rest 0).
bool TryEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond,
                   TDateTime& time);
// As TryEncodeTime; raises EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond);
// Date plus time of day with the sign rule of the date type.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

struct DateTimeParts {
    int32_t year = 0, month = 0, day = 0;
    int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
    int32_t dayOfWeek = 0;  // 1 = Sunday .. 7 = Saturday
};
// Calendar parts of a date-time, rounded to the millisecond. A value outside
// the years 1..9999 (or not finite) gives false and zero parts.
bool DecodeDateTime(TDateTime value, DateTimeParts& parts);

// The current local date and time.
TDateTime Now();

// Date and time in the process-wide settings: the date in the order of the
// short date format (day, month and year numbers separated by the date
// separator; a missing year is the current one; a two-digit year falls in
// the century window), optionally followed by a time h[:mm[:ss[.zzz]]]
// with the time separator and an optional AM/PM marker; or a time alone.
// On failure the value is the blank date and the result false.
bool TryTextToDateTime(std::string_view text, TDateTime& value);
bool TryTextToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& settings);
// The date alone, in the short date format order; trailing text after the
// date fails.
bool TryTextToDate(std::string_view text, TDateTime& value, const TFormatSettings& settings);

// ---- Clock and date texts ------------------------------------------------------

// Seconds of a day as "hh:mm:ss": the value is rounded to hundredths and
// 0.05 s added (so whole seconds never show one less); a negative value is
// taken from the end of the day; without showHours the minutes run past 59;
// twelveHour writes 12 for hour 0 and appends " AM" or " PM"; decimals >= 1
// append the fraction of the second. A value that cannot be shown gives "".
std::string SecondsToClockText(double seconds, int32_t decimals, bool showHours, bool twelveHour,
                               bool showSeconds);
// The same without rounding to hundredths; a value a hair below a whole
// second counts as that second.
std::string SecondsToClockTextExact(double seconds, int32_t decimals, bool showHours,
                                    bool twelveHour, bool showSeconds);
// "h:m:s.f", "m:s.f" or a plain number (hours with plainIsHours, else
// seconds); false when a plain number does not read.
bool ClockTextToSeconds(std::string_view text, double& seconds, bool plainIsHours);
// Seconds within a day and the weekday counter of the day they fall on.
double SplitDaySeconds(double seconds, int32_t startDay, int32_t& day);
double NowAsSeconds();
// "December 16, 2026 13:56:56.123", parts as asked.
std::string NowAsText(bool showDate, bool showTime, bool showMilliseconds);
// Offset of local time from UTC now: "-0600", "+0530", "+0000".
std::string UtcOffsetText();
// "mm/dd/yyyy, hh:mm:ss.zzz" with the separators of the process-wide
// settings.
std::string DateTimeToTextMs(TDateTime dt);
// The date at the start of the text after anything before its first digit
// 1-9; 0 when no date reads.
TDateTime TextToDateSkippingLead(std::string_view text);
// "yyyymmdd"; 0 for a year up to 1900, or a month or day out of 1..12 and
// 1..31; raises EConvertError for a day beyond its month.
TDateTime CompactTextToDate(std::string_view text);
// "mm/dd/yyyy hh:nn", seconds dropped.
std::string DateTimeToMDYHMText(TDateTime value);

}  // namespace kx
