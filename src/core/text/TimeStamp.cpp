#include "core/text/TimeStamp.hpp"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "core/text/FormatSettings.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

constexpr int64_t kUsPerMinute = kMicroSecondsPerMinute;
constexpr int32_t kDateTimeOriginDay = 693594;  // day number of 1899-12-30
constexpr int32_t kUnixEpochDay = 719163;       // day number of 1970-01-01

// 32-bit arithmetic that wraps instead of overflowing.
int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
int32_t wrapAdd(int32_t a, int64_t b) {
    return wrap(static_cast<int64_t>(a) + b);
}

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Rounds to the nearest integer, ties to even; NaN gives 0 and values
// beyond the 64-bit range are clamped, so a bad real never traps.
int64_t roundToInt64(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    if (r >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int64_t truncToInt64(double v) {
    return roundToInt64(std::trunc(v));
}

bool isLeapYear(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int64_t y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
    month = static_cast<int32_t>(m);
    day = static_cast<int32_t>(d);
}

TVmTimeStamp normalised(TVmTimeStamp s) {
    NormalizeTimeStamp(s);
    return s;
}

// Seconds since 1970-01-01 00:00 of a stamp read as a UTC instant (floor of
// the microseconds), and the microseconds within that second.
int64_t unixSecondsOf(const TVmTimeStamp& stamp, int64_t& microWithinSecond) {
    const int64_t total =
        TimeStampTotalMicroSeconds(stamp) - static_cast<int64_t>(kUnixEpochMinutes) * kUsPerMinute;
    const int64_t secs = floorDiv(total, 1000000);
    microWithinSecond = total - secs * 1000000;
    return secs;
}

// UTC offset of the local zone at a UTC instant, and whether it is daylight time.
long localOffsetAt(int64_t unixSeconds, bool* isDst = nullptr) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    if (isDst) *isDst = tm.tm_isdst > 0;
    return tm.tm_gmtoff;
}

}  // namespace

void NormalizeTimeStamp(TVmTimeStamp& s) {
    const int64_t q = floorDiv(s.MicroSeconds, kUsPerMinute);
    s.Minutes = wrapAdd(s.Minutes, q);
    s.MicroSeconds = static_cast<int32_t>(s.MicroSeconds - q * kUsPerMinute);
}

TVmTimeStamp MakeTimeStamp(int32_t minutes, int32_t microSeconds) {
    return normalised(TVmTimeStamp{microSeconds, minutes});
}

TVmTimeStamp ZeroTimeStamp() {
    return TVmTimeStamp{0, 0};
}

TVmTimeStamp UnsetTimeStamp() {
    return TVmTimeStamp{kUnsetTimeStampField, kUnsetTimeStampField};
}

bool TimeStampIsZero(const TVmTimeStamp& s) {
    return s.Minutes == 0 && s.MicroSeconds == 0;
}

bool TimeStampIsUnset(const TVmTimeStamp& s) {
    return s.Minutes == kUnsetTimeStampField && s.MicroSeconds == kUnsetTimeStampField;
}

int32_t DateToTimeStampMinutes(int32_t year, int32_t month, int32_t day, int32_t hour,
                               int32_t minute) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month)) {
        throw EConvertError("Invalid argument to date encode");
    }
    const int64_t dayNumber = daysFromCivil(year, month, day) + kUnixEpochDay;
    return wrap(dayNumber * 1440 + static_cast<int64_t>(hour) * 60 + minute);
}

int32_t ComposeMicroSeconds(int32_t second, int32_t millisecond, int32_t microsecond) {
    return wrap(static_cast<int64_t>(second) * 1000000 + static_cast<int64_t>(millisecond) * 1000 +
                microsecond);
}

TVmTimeStamp MakeTimeStampFromParts(int32_t year, int32_t month, int32_t day, int32_t hour,
                                    int32_t minute, int32_t second, int32_t millisecond,
                                    int32_t microsecond) {
    return MakeTimeStamp(DateToTimeStampMinutes(year, month, day, hour, minute),
                         ComposeMicroSeconds(second, millisecond, microsecond));
}

TVmTimeStamp MakeTimeStampFromDateAndSeconds(int32_t year, int32_t month, int32_t day, int32_t hour,
                                             int32_t minute, double seconds) {
    return MakeTimeStamp(DateToTimeStampMinutes(year, month, day, hour, minute),
                         wrap(roundToInt64(seconds * 1000000.0)));
}

TVmTimeStamp TimeStampAdd(const TVmTimeStamp& a, const TVmTimeStamp& b) {
    TVmTimeStamp r{wrapAdd(a.MicroSeconds, b.MicroSeconds), wrapAdd(a.Minutes, b.Minutes)};
    return normalised(r);
}

TVmTimeStamp TimeStampSubtract(const TVmTimeStamp& a, const TVmTimeStamp& b) {
    TVmTimeStamp r{wrapAdd(a.MicroSeconds, -static_cast<int64_t>(b.MicroSeconds)),
                   wrapAdd(a.Minutes, -static_cast<int64_t>(b.Minutes))};
    return normalised(r);
}

TVmTimeStamp TimeStampAddMicroSeconds(const TVmTimeStamp& stamp, int64_t us) {
    const int64_t q = floorDiv(us, kUsPerMinute);
    TVmTimeStamp r{wrapAdd(stamp.MicroSeconds, us - q * kUsPerMinute), wrapAdd(stamp.Minutes, q)};
    return normalised(r);
}

TVmTimeStamp TimeStampSubtractMicroSeconds(const TVmTimeStamp& stamp, int64_t us) {
    if (us == std::numeric_limits<int64_t>::min()) {
        return TimeStampAddMicroSeconds(TimeStampAddMicroSeconds(stamp, 1),
                                        std::numeric_limits<int64_t>::max());
    }
    return TimeStampAddMicroSeconds(stamp, -us);
}

TVmTimeStamp TimeStampAddSeconds(const TVmTimeStamp& stamp, double s) {
    if (s < 0) return TimeStampSubtractSeconds(stamp, std::fabs(s));
    const int64_t m = truncToInt64(s / 60.0);
    TVmTimeStamp r{
        wrapAdd(stamp.MicroSeconds, roundToInt64((s - 60.0 * static_cast<double>(m)) * 1000000.0)),
        wrapAdd(stamp.Minutes, m)};
    return normalised(r);
}

TVmTimeStamp TimeStampSubtractSeconds(const TVmTimeStamp& stamp, double s) {
    if (s < 0) return TimeStampAddSeconds(stamp, std::fabs(s));
    const int64_t m = truncToInt64(s / 60.0);
    TVmTimeStamp r{
        wrapAdd(stamp.MicroSeconds, -roundToInt64((s - 60.0 * static_cast<double>(m)) * 1000000.0)),
        wrapAdd(stamp.Minutes, -m)};
    return normalised(r);
}

TVmTimeStamp TimeStampAddSecondsAndMicroSeconds(const TVmTimeStamp& stamp, uint32_t seconds,
                                                int32_t microSeconds) {
    TVmTimeStamp r = stamp;
    r.Minutes = wrapAdd(r.Minutes, seconds / 60u);
    // Formed signed and wide: a negative count moves the stamp back.
    const int64_t us = static_cast<int64_t>(seconds % 60u) * 1000000 + microSeconds;
    return TimeStampAddMicroSeconds(r, us);
}

TVmTimeStamp TimeStampAddMinutesAndMicroSeconds(const TVmTimeStamp& stamp, int32_t minutes,
                                                int32_t microSeconds) {
    TVmTimeStamp r = stamp;
    r.Minutes = wrapAdd(r.Minutes, minutes);
    return TimeStampAddMicroSeconds(r, microSeconds);
}

void SplitMicroSeconds(int64_t us, int32_t& minutes, int32_t& remainder) {
    const int64_t q = floorDiv(us, kUsPerMinute);
    minutes = wrap(q);
    remainder = static_cast<int32_t>(us - q * kUsPerMinute);
}

TVmTimeStamp TimeStampMultiply(const TVmTimeStamp& stamp, uint16_t factor) {
    int32_t q = 0, r = 0;
    SplitMicroSeconds(static_cast<int64_t>(stamp.MicroSeconds) * factor, q, r);
    return TVmTimeStamp{r, wrap(static_cast<int64_t>(stamp.Minutes) * factor + q)};
}

int64_t TimeStampTotalMicroSeconds(const TVmTimeStamp& s) {
    return static_cast<int64_t>(s.Minutes) * kUsPerMinute + s.MicroSeconds;
}

int64_t TimeStampDivide(const TVmTimeStamp& a, const TVmTimeStamp& b) {
    const int64_t d = TimeStampTotalMicroSeconds(b);
    if (d == 0) return 0;
    return TimeStampTotalMicroSeconds(a) / d;
}

int CompareTimeStamps(const TVmTimeStamp& a, const TVmTimeStamp& b) {
    if (a.Minutes == b.Minutes) {
        return a.MicroSeconds < b.MicroSeconds ? -1 : a.MicroSeconds > b.MicroSeconds ? 1 : 0;
    }
    const TVmTimeStamp x = normalised(a), y = normalised(b);
    if (x.Minutes != y.Minutes) return x.Minutes < y.Minutes ? -1 : 1;
    return x.MicroSeconds < y.MicroSeconds ? -1 : x.MicroSeconds > y.MicroSeconds ? 1 : 0;
}

int64_t TimeStampDiffMicroSeconds(const TVmTimeStamp& a, const TVmTimeStamp& b) {
    const int32_t dm = wrapAdd(a.Minutes, -static_cast<int64_t>(b.Minutes));
    return static_cast<int64_t>(dm) * kUsPerMinute +
           (static_cast<int64_t>(a.MicroSeconds) - b.MicroSeconds);
}

int32_t TimeStampDiffParts(const TVmTimeStamp& a, const TVmTimeStamp& b, int32_t& minutes) {
    const int32_t dm = wrapAdd(a.Minutes, -static_cast<int64_t>(b.Minutes));
    const int64_t du = static_cast<int64_t>(a.MicroSeconds) - b.MicroSeconds;
    if (dm > -30 && dm < 30) {
        minutes = 0;
        return wrap(static_cast<int64_t>(dm) * kUsPerMinute + du);
    }
    minutes = dm;
    return wrap(du);
}

double TimeStampDiffSeconds(const TVmTimeStamp& a, const TVmTimeStamp& b) {
    int32_t minutes = 0;
    const int32_t us = TimeStampDiffParts(a, b, minutes);
    return static_cast<double>(minutes) * 60.0 + static_cast<double>(us) / 1000000.0;
}

int32_t TimeStampDiffMicroSecondsClamped(const TVmTimeStamp& a, const TVmTimeStamp& b,
                                         bool& overflow) {
    constexpr int64_t kMax = 2147483647;
    const int32_t dm = wrapAdd(a.Minutes, -static_cast<int64_t>(b.Minutes));
    const int64_t du = static_cast<int64_t>(a.MicroSeconds) - b.MicroSeconds;
    int64_t r;
    if (dm > 35) {
        overflow = true;
        return static_cast<int32_t>(kMax);
    } else if (dm < -35) {
        overflow = true;
        return static_cast<int32_t>(-kMax);
    }
    r = static_cast<int64_t>(dm) * kUsPerMinute + du;
    overflow = r > kMax || r < -kMax;
    if (r > kMax) r = kMax;
    if (r < -kMax) r = -kMax;
    return static_cast<int32_t>(r);
}

bool TimeStampElapsedAtLeast(const TVmTimeStamp& now, const TVmTimeStamp& start, int64_t us) {
    return TimeStampIsUnset(start) || TimeStampDiffMicroSeconds(now, start) >= us;
}

bool TimeStampReached(const TVmTimeStamp& now, const TVmTimeStamp& start,
                      const TVmTimeStamp& interval) {
    return TimeStampIsUnset(start) || CompareTimeStamps(now, TimeStampAdd(start, interval)) >= 0;
}

double TimeStampToSeconds(const TVmTimeStamp& s) {
    return static_cast<double>(s.Minutes) * 60.0 + static_cast<double>(s.MicroSeconds) / 1000000.0;
}

TVmTimeStamp SecondsToTimeStamp(double s) {
    const int64_t m = truncToInt64(s) / 60;
    return TVmTimeStamp{wrap(roundToInt64((s - 60.0 * static_cast<double>(m)) * 1000000.0)),
                        wrap(m)};
}

TVmTimeStamp SecondsToTimeStampOrZero(double s) {
    if (!(s >= 5e-7)) return ZeroTimeStamp();
    return SecondsToTimeStamp(s);
}

int32_t SecondsToMicroSecondsClamped(float s) {
    if (s > 2000.0f) return 2000000000;
    if (s < -2000.0f) return -2000000000;
    if (std::isnan(s)) return 0;
    return static_cast<int32_t>(std::floor(static_cast<double>(s) * 1000000.0));
}

int64_t MicroSecondsToFractionOfSecond(int32_t us, uint32_t timeBase) {
    return roundToInt64(static_cast<double>(us % 1000000) / 1000000.0 *
                        static_cast<double>(timeBase));
}

void TimeStampDecode(const TVmTimeStamp& stamp, int32_t& day, int32_t& hour, int32_t& minute,
                     double& seconds) {
    const TVmTimeStamp s = normalised(stamp);
    day = s.Minutes / 1440;
    const int32_t r = s.Minutes % 1440;
    hour = r / 60;
    minute = r - 60 * hour;
    seconds = static_cast<double>(s.MicroSeconds) / 1000000.0;
}

double TimeStampToDateTime(const TVmTimeStamp& stamp) {
    int32_t day, hour, minute;
    double seconds;
    TimeStampDecode(stamp, day, hour, minute, seconds);
    return static_cast<double>(day - kDateTimeOriginDay) +
           (hour * 3600.0 + minute * 60.0 + seconds) / 86400.0;
}

TVmTimeStamp DateTimeToVmTimeStamp(double t) {
    const double d = std::trunc(t);
    const double f = t - d;
    const double fm = f * 1440.0;
    const int64_t minutes = (truncToInt64(d) + kDateTimeOriginDay) * 1440 + truncToInt64(fm);
    return TVmTimeStamp{wrap(roundToInt64((fm - std::trunc(fm)) * 60000000.0)), wrap(minutes)};
}

void TimeStampDecodeDateTime(const TVmTimeStamp& stamp, int32_t& year, int32_t& month, int32_t& day,
                             int32_t& hour, int32_t& minute, int32_t& second,
                             int32_t& millisecond) {
    const TVmTimeStamp s = normalised(stamp);
    // Whole milliseconds since day 0, rounded to the nearest; a carry may
    // roll over into the next minute, hour or day.
    const int64_t ms = static_cast<int64_t>(s.Minutes) * 60000 + (s.MicroSeconds + 500) / 1000;
    const int64_t dayNumber = floorDiv(ms, 86400000);
    int64_t msOfDay = ms - dayNumber * 86400000;
    civilFromDays(dayNumber - kUnixEpochDay, year, month, day);
    hour = static_cast<int32_t>(msOfDay / 3600000);
    msOfDay %= 3600000;
    minute = static_cast<int32_t>(msOfDay / 60000);
    msOfDay %= 60000;
    second = static_cast<int32_t>(msOfDay / 1000);
    millisecond = static_cast<int32_t>(msOfDay % 1000);
}

TVmTimeStamp TimeStampUTCToLocal(const TVmTimeStamp& stamp) {
    int64_t micro = 0;
    const int64_t secs = unixSecondsOf(stamp, micro);
    return TimeStampAddMicroSeconds(stamp, static_cast<int64_t>(localOffsetAt(secs)) * 1000000);
}

TVmTimeStamp TimeStampLocalToUTC(const TVmTimeStamp& stamp, bool forceDaylight) {
    int64_t micro = 0;
    const int64_t local = unixSecondsOf(stamp, micro);  // wall-clock seconds read as UTC
    // The offsets in force a day either side cover any clock change near the
    // wall time; each offset that maps back onto the wall time is a valid reading.
    struct Candidate {
        long offset;
        bool dst;
    };
    Candidate candidates[3];
    const int64_t probes[3] = {local - 86400, local, local + 86400};
    for (int i = 0; i < 3; ++i)
        candidates[i].offset = localOffsetAt(probes[i], &candidates[i].dst);
    bool found = false, foundDst = false;
    long chosen = 0;
    long standard = candidates[1].offset;
    for (const Candidate& c : candidates) {
        if (!c.dst) standard = c.offset;
    }
    for (const Candidate& c : candidates) {
        bool dst = false;
        if (localOffsetAt(local - c.offset, &dst) != c.offset) continue;
        if (!found || (forceDaylight ? (dst && !foundDst) : (!dst && foundDst))) {
            chosen = c.offset;
            foundDst = dst;
            found = true;
        }
    }
    if (!found) chosen = standard;
    return TimeStampAddMicroSeconds(stamp, -static_cast<int64_t>(chosen) * 1000000);
}

TVmTimeStamp TimeStampNowUTC() {
    const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    TVmTimeStamp r{0, kUnixEpochMinutes};
    return TimeStampAddMicroSeconds(r, us);
}

int32_t TimeStampToUnixSeconds(const TVmTimeStamp& stamp) {
    if (TimeStampIsUnset(stamp)) return 0;
    int32_t day, hour, minute;
    double seconds;
    TimeStampDecode(stamp, day, hour, minute, seconds);
    return wrap((static_cast<int64_t>(day) - kUnixEpochDay) * 86400 + hour * 3600 + minute * 60 +
                truncToInt64(seconds));
}

TVmTimeStamp UnixSecondsToTimeStamp(uint32_t n, double fraction) {
    const int64_t day = n / 86400u;
    const int64_t r = n % 86400u;
    return TVmTimeStamp{wrap(roundToInt64((static_cast<double>(r % 60) + fraction) * 1000000.0)),
                        wrap((day + kUnixEpochDay) * 1440 + r / 60)};
}

void TimeStampToUnixMilliseconds48(const TVmTimeStamp& stamp, uint32_t& low, uint16_t& high) {
    if (TimeStampIsUnset(stamp)) {
        low = 0;
        high = 0;
        return;
    }
    // The whole seconds are already in the Unix seconds; only the milliseconds
    // within the second add, taken from the integer count so that no rounding
    // of a real loses one.
    const TVmTimeStamp n = normalised(stamp);
    const int64_t ms = static_cast<int64_t>(TimeStampToUnixSeconds(stamp)) * 1000 +
                       (n.MicroSeconds % 1000000) / 1000;
    const uint64_t u = static_cast<uint64_t>(ms);
    low = static_cast<uint32_t>(u & 0xFFFFFFFFu);
    high = static_cast<uint16_t>((u >> 32) & 0xFFFFu);
}

TVmTimeStamp TimeStampTimeOfDay(const TVmTimeStamp& stamp) {
    if (stamp.Minutes >= kCalendarDateMinutes) {
        return TVmTimeStamp{stamp.MicroSeconds, stamp.Minutes % 1440};
    }
    return stamp;
}

double TimeStampTimeOfDaySeconds(const TVmTimeStamp& stamp) {
    return TimeStampToSeconds(TimeStampTimeOfDay(stamp));
}

std::string TimeStampToCompactText(const TVmTimeStamp& stamp, bool separated, bool withTime,
                                   bool withMilliseconds) {
    int32_t y, mo, d, h, mi, s, ms;
    TimeStampDecodeDateTime(stamp, y, mo, d, h, mi, s, ms);
    const char* sep = separated ? "-" : "";
    char buf[96];
    int n = std::snprintf(buf, sizeof buf, "%d%s%02d%s%02d", y, sep, mo, sep, d);
    std::string text(buf, static_cast<std::size_t>(n));
    if (withTime) {
        n = std::snprintf(buf, sizeof buf, "%s%02d%s%02d%s%02d", sep, h, sep, mi, sep, s);
        text.append(buf, static_cast<std::size_t>(n));
    }
    if (withMilliseconds) {
        n = std::snprintf(buf, sizeof buf, "%s%03d", sep, ms);
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

namespace {

struct StampParts {
    int32_t year, month, day, hour, minute, second, millisecond, dayOfWeek;
};

StampParts partsOf(const TVmTimeStamp& stamp) {
    StampParts p{};
    TimeStampDecodeDateTime(stamp, p.year, p.month, p.day, p.hour, p.minute, p.second,
                            p.millisecond);
    const int64_t dayNumber = daysFromCivil(p.year, p.month, p.day) + kUnixEpochDay;
    p.dayOfWeek = static_cast<int32_t>(((dayNumber % 7) + 7) % 7) + 1;  // 1 = Sunday
    return p;
}

std::string padded(int64_t v, int width) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    return std::string(buf, static_cast<std::size_t>(n));
}

bool startsWithNoCase(const std::string& s, std::size_t at, const char* word) {
    return textutil::startsWithNoCase(std::string_view(s).substr(at), word);
}

bool usesTwelveHours(const std::string& pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '"' || pattern[i] == '\'') {
            const char q = pattern[i];
            while (++i < pattern.size() && pattern[i] != q) {
            }
            continue;
        }
        if (startsWithNoCase(pattern, i, "am/pm") || startsWithNoCase(pattern, i, "a/p") ||
            startsWithNoCase(pattern, i, "ampm")) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string FormatTimeStamp(const std::string& pattern, const TVmTimeStamp& stamp,
                            const TFormatSettings& fs) {
    const StampParts p = partsOf(stamp);
    const bool twelve = usesTwelveHours(pattern);
    std::string out;
    bool afterHour = false;  // an "m" right after an hour field means minutes
    std::size_t i = 0;
    const auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && textutil::lowerChar(pattern[i + n]) == c) {
            ++n;
        }
        return n;
    };
    while (i < pattern.size()) {
        const char raw = pattern[i];
        const char c = textutil::lowerChar(raw);
        if (raw == '"' || raw == '\'') {
            std::size_t j = i + 1;
            while (j < pattern.size() && pattern[j] != raw)
                out += pattern[j++];
            i = j < pattern.size() ? j + 1 : j;
            continue;
        }
        if (startsWithNoCase(pattern, i, "am/pm")) {
            const bool upper = std::isupper(static_cast<unsigned char>(raw));
            out += p.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (startsWithNoCase(pattern, i, "a/p")) {
            const bool upper = std::isupper(static_cast<unsigned char>(raw));
            out += p.hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
            continue;
        }
        if (startsWithNoCase(pattern, i, "ampm")) {
            out += p.hour < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        std::size_t n = 0;
        switch (c) {
            case 'd':
                n = run('d');
                if (n == 1)
                    out += std::to_string(p.day);
                else if (n == 2)
                    out += padded(p.day, 2);
                else if (n == 3)
                    out += fs.ShortDayNames[static_cast<std::size_t>(p.dayOfWeek - 1)];
                else
                    out += fs.LongDayNames[static_cast<std::size_t>(p.dayOfWeek - 1)];
                afterHour = false;
                break;
            case 'm':
                n = run('m');
                if (afterHour && n <= 2) {
                    out += n == 1 ? std::to_string(p.minute) : padded(p.minute, 2);
                } else if (n == 1) {
                    out += std::to_string(p.month);
                } else if (n == 2) {
                    out += padded(p.month, 2);
                } else if (n == 3) {
                    out += fs.ShortMonthNames[static_cast<std::size_t>(p.month - 1)];
                } else {
                    out += fs.LongMonthNames[static_cast<std::size_t>(p.month - 1)];
                }
                afterHour = false;
                break;
            case 'y':
                n = run('y');
                out += n <= 2 ? padded(p.year % 100, 2) : padded(p.year, 4);
                afterHour = false;
                break;
            case 'h': {
                n = run('h');
                int32_t h = p.hour;
                if (twelve) {
                    h %= 12;
                    if (h == 0) h = 12;
                }
                out += n == 1 ? std::to_string(h) : padded(h, 2);
                afterHour = true;
                break;
            }
            case 'n':
                n = run('n');
                out += n == 1 ? std::to_string(p.minute) : padded(p.minute, 2);
                afterHour = false;
                break;
            case 's':
                n = run('s');
                out += n == 1 ? std::to_string(p.second) : padded(p.second, 2);
                afterHour = false;
                break;
            case 'z':
                n = run('z');
                out += n == 1 ? std::to_string(p.millisecond) : padded(p.millisecond, 3);
                afterHour = false;
                break;
            case '/':
                n = 1;
                out += fs.DateSeparator;
                break;
            case ':':
                n = 1;
                out += fs.TimeSeparator;
                break;
            default:
                n = 1;
                out += raw;
                break;
        }
        i += n;
    }
    return out;
}

std::string TimeStampToDateText(const TVmTimeStamp& stamp) {
    if (TimeStampIsUnset(stamp)) return std::string();
    const TFormatSettings fs = processFormatSettings();
    return FormatTimeStamp(fs.ShortDateFormat, stamp, fs);
}

std::string TimeStampToDateTimeText(const TVmTimeStamp& stamp) {
    if (TimeStampIsUnset(stamp)) return std::string();
    const TFormatSettings fs = processFormatSettings();
    std::string text = FormatTimeStamp(fs.ShortDateFormat, stamp, fs);
    const StampParts p = partsOf(stamp);
    if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0) {
        text += ' ';
        text += FormatTimeStamp(fs.LongTimeFormat, stamp, fs);
    }
    return text;
}

std::string TimeStampToText(const TVmTimeStamp& stamp, bool asLocal, bool withZone) {
    if (TimeStampIsUnset(stamp)) return std::string();
    std::string text = TimeStampToDateTimeText(asLocal ? TimeStampUTCToLocal(stamp) : stamp);
    if (withZone) {
        if (asLocal) {
            int64_t micro = 0;
            const std::time_t t = static_cast<std::time_t>(unixSecondsOf(stamp, micro));
            std::tm tm{};
            const char* zone = localtime_r(&t, &tm) && tm.tm_zone ? tm.tm_zone : "";
            text += std::string(" (") + zone + ")";
        } else {
            text += " (UTC)";
        }
    }
    return text;
}

}  // namespace kx
