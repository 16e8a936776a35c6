#include "core/text/DateTimeText.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "core/text/NumberFormat.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextConvert.hpp"

namespace kx {

namespace {

// Days from 1970-01-01 in the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    year = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
    month = static_cast<int32_t>(m);
    day = static_cast<int32_t>(d);
}

// Day count of 1899-12-30 (day 0 of the date type) from 1970-01-01.
constexpr int64_t kEpochOffset = -25569;
constexpr int64_t kMsPerDay = 86400000;
// Day numbers of 0001-01-01 and of 10000-01-01.
constexpr double kFirstDay = -693593.0;
constexpr double kEndDay = 2958466.0;

std::tm localNow(int32_t& millisecond) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    millisecond = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    if (millisecond < 0) millisecond += 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string zeroPad(int32_t v, int32_t width) {
    return IntToStrZeroPad(v, width);
}

// ---- Date and time scanning -----------------------------------------------------

struct Scanner {
    std::string_view s;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= s.size(); }
    void skipBlanks() {
        while (pos < s.size() && s[pos] == ' ')
            ++pos;
    }
    bool scanChar(char c) {
        skipBlanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Up to 9 digits; returns their count (0 when none).
    int scanNumber(int32_t& value) {
        skipBlanks();
        std::size_t start = pos;
        int64_t v = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 9) {
            v = v * 10 + (s[pos] - '0');
            ++pos;
        }
        value = static_cast<int32_t>(v);
        return static_cast<int>(pos - start);
    }
    // Case-insensitive match of a word; advances when it matches.
    bool scanWord(std::string_view word) {
        skipBlanks();
        if (word.empty() || s.size() - pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char a = s[pos + i], b = word[i];
            if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
            if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
            if (a != b) return false;
        }
        pos += word.size();
        return true;
    }
};

// Order of day, month and year in a date pattern: "MDY", "DMY" or "YMD".
std::string dateOrder(std::string_view pattern) {
    std::string order;
    for (char c : pattern) {
        char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        if ((u == 'D' || u == 'M' || u == 'Y') && order.find(u) == std::string::npos) order += u;
    }
    return order.size() == 3 ? order : "MDY";
}

int32_t currentYear() {
    int32_t ms = 0;
    return localNow(ms).tm_year + 1900;
}

bool scanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& date) {
    int32_t n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    const std::size_t start = sc.pos;
    digits[0] = sc.scanNumber(n[0]);
    if (digits[0] == 0 || !sc.scanChar(fs.DateSeparator)) {
        sc.pos = start;
        return false;
    }
    digits[1] = sc.scanNumber(n[1]);
    if (digits[1] == 0) {
        sc.pos = start;
        return false;
    }
    int count = 2;
    const std::size_t afterTwo = sc.pos;
    if (sc.scanChar(fs.DateSeparator)) {
        digits[2] = sc.scanNumber(n[2]);
        if (digits[2] == 0) {
            sc.pos = start;
            return false;
        }
        count = 3;
    } else {
        sc.pos = afterTwo;
    }
    const std::string order = dateOrder(fs.ShortDateFormat);
    int32_t year = 0, month = 0, day = 0, yearDigits = 4;
    if (count == 3) {
        for (int i = 0; i < 3; ++i) {
            if (order[i] == 'Y') {
                year = n[i];
                yearDigits = digits[i];
            } else if (order[i] == 'M') {
                month = n[i];
            } else {
                day = n[i];
            }
        }
    } else {
        // Two numbers: day and month in the order of the pattern, this year.
        const bool monthFirst = order.find('M') < order.find('D');
        month = monthFirst ? n[0] : n[1];
        day = monthFirst ? n[1] : n[0];
        year = currentYear();
    }
    if (year <= 99 && yearDigits <= 2) {
        int32_t pivot = currentYear() - fs.TwoDigitYearCenturyWindow;
        year += pivot / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && year < pivot) year += 100;
    }
    if (!TryEncodeDate(year, month, day, date)) {
        sc.pos = start;
        return false;
    }
    return true;
}

bool scanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& time) {
    const std::size_t start = sc.pos;
    int32_t hour = 0, minute = 0, second = 0;
    double fraction = 0;
    if (sc.scanNumber(hour) == 0) return false;
    if (sc.scanChar(fs.TimeSeparator)) {
        if (sc.scanNumber(minute) == 0) {
            sc.pos = start;
            return false;
        }
        if (sc.scanChar(fs.TimeSeparator)) {
            if (sc.scanNumber(second) == 0) {
                sc.pos = start;
                return false;
            }
            if (sc.pos < sc.s.size() &&
                (sc.s[sc.pos] == fs.DecimalSeparator || sc.s[sc.pos] == '.')) {
                ++sc.pos;
                double scale = 0.1;
                std::size_t first = sc.pos;
                while (sc.pos < sc.s.size() && sc.s[sc.pos] >= '0' && sc.s[sc.pos] <= '9') {
                    if (sc.pos - first < 9) fraction += (sc.s[sc.pos] - '0') * scale;
                    scale /= 10;
                    ++sc.pos;
                }
            }
        }
    }
    const std::size_t beforeMarker = sc.pos;
    int marker = 0;  // 1 AM, 2 PM
    if (sc.scanWord(fs.TimeAMString) || sc.scanWord("AM") || sc.scanWord("A")) {
        marker = 1;
    } else if (sc.scanWord(fs.TimePMString) || sc.scanWord("PM") || sc.scanWord("P")) {
        marker = 2;
    } else {
        sc.pos = beforeMarker;
    }
    if (marker != 0) {
        if (hour > 12 || hour == 0) {
            sc.pos = start;
            return false;
        }
        if (marker == 1 && hour == 12) hour = 0;
        if (marker == 2 && hour < 12) hour += 12;
    }
    int32_t ms = static_cast<int32_t>(std::lround(fraction * 1000));
    if (ms > 999) ms = 999;
    if (!TryEncodeTime(hour, minute, second, ms, time)) {
        sc.pos = start;
        return false;
    }
    return true;
}

// Whole part of a non-negative finite value as an integer.
int64_t wholePart(double v) {
    return static_cast<int64_t>(std::trunc(v));
}

// Shared body of the two clock writers: h, m, s and the fraction e.
std::string clockText(int64_t h, int64_t m, int64_t s, double e, int32_t decimals, bool showHours,
                      bool twelveHour, bool showSeconds) {
    std::string secondsPart;
    if (showSeconds) {
        secondsPart = ":" + zeroPad(static_cast<int32_t>(s), 2);
        if (decimals >= 1) {
            decimals = std::min(decimals, 17);
            std::string f = FormatReal(e, decimals + 2, decimals);
            secondsPart += f.substr(1);
        }
    }
    std::string text = zeroPad(static_cast<int32_t>(m), 2) + secondsPart;
    if (showHours) {
        int64_t shown = h;
        if (twelveHour) shown = h == 0 ? 12 : (h > 12 ? h % 12 : h);
        text = zeroPad(static_cast<int32_t>(shown), 2) + ":" + text;
        if (twelveHour) text += h > 11 ? " PM" : " AM";
    }
    return text;
}

// Values whose hours or minutes would not fit a 32-bit integer give no
// text.
constexpr double kClockLimit = 1e11;

}  // namespace

// ---- Calendar encoding -------------------------------------------------------

bool IsLeapYear(int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int32_t year, int32_t month, int32_t day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    date = static_cast<double>(daysFromCivil(year, month, day) - kEpochOffset);
    return true;
}

TDateTime EncodeDate(int32_t year, int32_t month, int32_t day) {
    TDateTime d = 0;
    if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

bool TryEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond,
                   TDateTime& time) {
    if (hour == 24 && minute == 0 && second == 0 && millisecond == 0) {
        time = 1.0;
        return true;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return false;
    time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / kMsPerDay;
    return true;
}

TDateTime EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond) {
    TDateTime t = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, t))
        throw EConvertError("Invalid argument to time encode");
    return t;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    const double t = std::fabs(time - std::trunc(time));
    return date < 0 ? date - t : date + t;
}

bool DecodeDateTime(TDateTime value, DateTimeParts& parts) {
    parts = DateTimeParts{};
    if (!std::isfinite(value) || value <= kFirstDay - 1 || value >= kEndDay) return false;
    int64_t day = static_cast<int64_t>(std::trunc(value));
    int64_t ms = std::llround(std::fabs(value - static_cast<double>(day)) * kMsPerDay);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        day += value < 0 ? -1 : 1;
    }
    if (day < kFirstDay || day >= kEndDay) return false;
    civilFromDays(day + kEpochOffset, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int32_t>(ms / 3600000);
    parts.minute = static_cast<int32_t>(ms / 60000 % 60);
    parts.second = static_cast<int32_t>(ms / 1000 % 60);
    parts.millisecond = static_cast<int32_t>(ms % 1000);
    parts.dayOfWeek = static_cast<int32_t>(((day % 7) + 7 + 6) % 7 + 1);
    return true;
}

TDateTime Now() {
    int32_t ms = 0;
    const std::tm tm = localNow(ms);
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), ms);
}

bool TryTextToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& settings) {
    Scanner sc{text, 0};
    TDateTime date = 0, time = 0;
    if (scanDate(sc, settings, date)) {
        sc.skipBlanks();
        if (sc.atEnd()) {
            value = date;
            return true;
        }
        if (scanTime(sc, settings, time)) {
            sc.skipBlanks();
            if (sc.atEnd()) {
                value = ComposeDateTime(date, time);
                return true;
            }
        }
    } else {
        sc.pos = 0;
        if (scanTime(sc, settings, time)) {
            sc.skipBlanks();
            if (sc.atEnd()) {
                value = time;
                return true;
            }
        }
    }
    value = kBlankDateTime;
    return false;
}

bool TryTextToDateTime(std::string_view text, TDateTime& value) {
    return TryTextToDateTime(text, value, processFormatSettings());
}

bool TryTextToDate(std::string_view text, TDateTime& value, const TFormatSettings& settings) {
    Scanner sc{text, 0};
    TDateTime date = 0;
    if (scanDate(sc, settings, date)) {
        sc.skipBlanks();
        if (sc.atEnd()) {
            value = date;
            return true;
        }
    }
    return false;
}

// ---- Clock and date texts ------------------------------------------------------

std::string SecondsToClockText(double seconds, int32_t decimals, bool showHours, bool twelveHour,
                               bool showSeconds) {
    double e = std::nearbyint(seconds * 100) / 100 + 0.05;
    if (e < 0) e += kSecondsPerDay;
    if (!std::isfinite(e) || e < 0 || e > kClockLimit) return {};
    int64_t h = 0;
    if (showHours) {
        h = wholePart(e / 3600);
        e -= 3600.0 * static_cast<double>(h);
    }
    const int64_t m = wholePart(e / 60);
    e -= 60.0 * static_cast<double>(m);
    const int64_t s = wholePart(e);
    e -= static_cast<double>(s);
    return clockText(h, m, s, e, decimals, showHours, twelveHour, showSeconds);
}

std::string SecondsToClockTextExact(double seconds, int32_t decimals, bool showHours,
                                    bool twelveHour, bool showSeconds) {
    constexpr double kHair = 1e-7;
    double e = seconds;
    if (e < 0) e += kSecondsPerDay;
    if (!std::isfinite(e) || e < 0 || e > kClockLimit) return {};
    int64_t h = 0;
    if (showHours) {
        h = wholePart((e + kHair) / 3600);
        e -= 3600.0 * static_cast<double>(h);
    }
    const int64_t m = wholePart((e + kHair) / 60);
    e -= 60.0 * static_cast<double>(m);
    const int64_t s = wholePart(e + kHair);
    e -= static_cast<double>(s);
    return clockText(h, m, s, e, decimals, showHours, twelveHour, showSeconds);
}

bool ClockTextToSeconds(std::string_view text, double& seconds, bool plainIsHours) {
    if (text.find(':') == std::string_view::npos) {
        double v = 0;
        const bool ok = TryStrToFloat(text, v, enUsFormatSettings());
        seconds = ok ? v : 0;
        if (!ok) return false;
        if (plainIsHours) seconds *= 3600;
        return true;
    }
    const bool pm = text.find_first_of("pP") != std::string_view::npos;
    // Three fields; further colons keep adding to the last one.
    float fields[3] = {0, 0, 0};
    int current = 0;
    double fraction = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            fields[current] = fields[current] * 10 + static_cast<float>(c - '0');
        } else if (c == ':') {
            if (current < 2) ++current;
        } else if (c == '.') {
            if (!TryStrToFloat(text.substr(i), fraction, enUsFormatSettings())) fraction = 0;
            break;
        }
    }
    if (pm) fields[0] += 12;
    if (current == 1)
        seconds = 60.0 * fields[0] + fields[1] + fraction;
    else
        seconds = 3600.0 * fields[0] + 60.0 * fields[1] + fields[2] + fraction;
    return true;
}

double SplitDaySeconds(double seconds, int32_t startDay, int32_t& day) {
    if (seconds >= 0 && seconds < kSecondsPerDay) {
        day = 0;
        return seconds;
    }
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) {
        day = 0;
        return seconds;
    }
    const double w = std::trunc(seconds / kSecondsPerDay);
    const double total = (startDay + w) / 7.0;
    day = static_cast<int32_t>(std::nearbyint((total - std::trunc(total)) * 7));
    return seconds - kSecondsPerDay * w;
}

double NowAsSeconds() {
    int32_t ms = 0;
    const std::tm tm = localNow(ms);
    const double today = EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return today * kSecondsPerDay + 3600.0 * tm.tm_hour + 60.0 * tm.tm_min + tm.tm_sec +
           ms / 1000.0;
}

std::string NowAsText(bool showDate, bool showTime, bool showMilliseconds) {
    int32_t ms = 0;
    const std::tm tm = localNow(ms);
    std::string text;
    if (showDate) {
        text += processFormatSettings().LongMonthNames[static_cast<std::size_t>(tm.tm_mon)];
        text += " " + zeroPad(tm.tm_mday, 2) + "," + IntToStrWidth(tm.tm_year + 1900, 5);
    }
    if (showTime) {
        text += " " + zeroPad(tm.tm_hour, 2) + ":" + zeroPad(tm.tm_min, 2) + ":" +
                zeroPad(tm.tm_sec, 2);
        if (showMilliseconds) text += "." + zeroPad(ms, 3);
    }
    return text;
}

std::string UtcOffsetText() {
    int32_t ms = 0;
    const std::tm tm = localNow(ms);
    const long offset = tm.tm_gmtoff;
    const long magnitude = offset < 0 ? -offset : offset;
    return std::string(offset < 0 ? "-" : "+") +
           zeroPad(static_cast<int32_t>(magnitude / 3600), 2) +
           zeroPad(static_cast<int32_t>(magnitude / 60 % 60), 2);
}

std::string DateTimeToTextMs(TDateTime dt) {
    DateTimeParts p;
    DecodeDateTime(dt, p);
    const TFormatSettings fs = processFormatSettings();
    return zeroPad(p.month, 2) + fs.DateSeparator + zeroPad(p.day, 2) + fs.DateSeparator +
           zeroPad(p.year, 4) + ", " + zeroPad(p.hour, 2) + fs.TimeSeparator +
           zeroPad(p.minute, 2) + fs.TimeSeparator + zeroPad(p.second, 2) + "." +
           zeroPad(p.millisecond, 3);
}

TDateTime TextToDateSkippingLead(std::string_view text) {
    std::size_t start = text.find_first_of("123456789");
    if (start == std::string_view::npos) return 0;
    Scanner sc{text.substr(start), 0};
    TDateTime date = 0;
    return scanDate(sc, processFormatSettings(), date) ? date : 0;
}

TDateTime CompactTextToDate(std::string_view text) {
    const int32_t year = TextToInteger(StringClass::Substring(text, 1, 4), 0);
    const int32_t month = TextToInteger(StringClass::Substring(text, 5, 2), 0);
    const int32_t day = TextToInteger(StringClass::Substring(text, 7, 2), 0);
    if (static_cast<uint16_t>(year) > 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
        return EncodeDate(static_cast<uint16_t>(year), month, day);
    return 0;
}

std::string DateTimeToMDYHMText(TDateTime value) {
    DateTimeParts p;
    DecodeDateTime(value, p);
    return zeroPad(p.month, 2) + "/" + zeroPad(p.day, 2) + "/" + zeroPad(p.year, 4) + " " +
           zeroPad(p.hour, 2) + ":" + zeroPad(p.minute, 2);
}

}  // namespace kx
