#pragma once
// Number and date format settings, and the strict text-to-number
// conversions that read with them.
//
// The program never asks the C or C++ locale how to write or read a number:
// every formatter and reader of the code base takes its separators from a
// TFormatSettings record. There are two records:
//  - the process-wide record (processFormatSettings), which the display
//    formatters follow. It starts as the "en-US" record whatever the
//    machine's locale, so numbers written to files, scripts and protocols
//    use "." unless the user interface deliberately changes the record;
//  - the private "en-US" record (enUsFormatSettings), which never changes.
//
// The process-wide record may be read from any thread. It is replaced as a
// whole by setProcessFormatSettings (the user-interface language settings
// do that); the two separators are also kept in atomics so that the hot
// number readers and writers need no lock.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Exception.hpp"

namespace kx {

// The platform's conversion error: a text that a strict conversion cannot
// read, or arguments that do not form a date or a time.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    // Date and time patterns: d, dd, m or M, mm or MM, yy, yyyy; h, hh, n or
    // nn (minutes), s, ss, z, zzz; "AM/PM" and "AMPM".
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongDateFormat = "dddd, MMMM d, yyyy";
    std::string ShortTimeFormat = "h:mm AMPM";
    std::string LongTimeFormat = "h:mm:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string CurrencyString = "$";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    // A two-digit year is taken within this many years of the current year.
    int TwoDigitYearCenturyWindow = 50;
};

// A copy of the process-wide record.
TFormatSettings processFormatSettings();
// Replaces the process-wide record.
void setProcessFormatSettings(const TFormatSettings& settings);
// The two separators of the process-wide record, read without a lock.
char processDecimalSeparator();
char processThousandSeparator();

// The private "en-US" record: "." and ",", month-first dates. Never changes.
const TFormatSettings& enUsFormatSettings();

// Replaces the process-wide record for the life of the object and restores
// the previous one afterwards (tests and scoped user-interface changes).
class ScopedFormatSettings {
  public:
    explicit ScopedFormatSettings(const TFormatSettings& settings);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

  private:
    TFormatSettings saved_;
};

// Strict integer conversion: blanks (code 32 and below) before the number
// are skipped, then an optional sign and either decimal digits or a
// hexadecimal number written with "$", "x", "X", "0x" or "0X"; nothing may
// follow. The value must fit a signed 32-bit integer (hexadecimal: 8
// digits, read as a 32-bit pattern).
bool TryStrToInt(std::string_view text, int32_t& value);
// As TryStrToInt; raises EConvertError "'<text>' is not a valid integer
// value" when the text does not read.
int32_t StrToInt(std::string_view text);
bool TryStrToInt64(std::string_view text, int64_t& value);

// Strict real conversion with the decimal separator of the given settings:
// blanks around the number are allowed, then an optional sign, digits with
// at most one decimal separator (at least one digit in all), and an optional
// exponent "E" or "e" with an optional sign and at least one digit. Values
// beyond the range of a double do not read; values below it read as 0.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings);
// The same with the process-wide decimal separator.
bool TryStrToFloat(std::string_view text, double& value);
// As TryStrToFloat; raises EConvertError "'<text>' is not a valid floating
// point value".
double StrToFloat(std::string_view text, const TFormatSettings& settings);
double StrToFloat(std::string_view text);

// Reads a decimal real from a clean digit pattern: the digits before and
// after the decimal point (either may be empty) and a decimal exponent.
// Returns false on overflow past the double range; underflow gives 0.
// Correctly rounded; used by every real reader of the code base.
bool decimalDigitsToDouble(std::string_view intDigits, std::string_view fracDigits,
                           int64_t exponent, bool negative, double& value);

}  // namespace kx
