#include "core/text/TimeStamp.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/text/FormatSettings.hpp"

namespace kx {
namespace {

TVmTimeStamp ts(int32_t minutes, int32_t micro) {
    return TVmTimeStamp{micro, minutes};
}

void expectStamp(const TVmTimeStamp& s, int32_t minutes, int32_t micro) {
    EXPECT_EQ(s.Minutes, minutes);
    EXPECT_EQ(s.MicroSeconds, micro);
}

TEST(TimeStamp, NormaliseTakesTheFloorOfTheMinutes) {
    struct Case {
        int32_t min, us, wantMin, wantUs;
    };
    const Case cases[] = {{5, 61000000, 6, 1000000},
                          {5, -1, 4, 59999999},
                          {5, -60000000, 4, 0},
                          {5, -120000000, 3, 0},
                          {5, 59999999, 5, 59999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.us);
        expectStamp(MakeTimeStamp(c.min, c.us), c.wantMin, c.wantUs);
    }
}

TEST(TimeStamp, CalendarOrigins) {
    EXPECT_EQ(DateToTimeStampMinutes(1, 1, 1, 0, 0), 1440);
    EXPECT_EQ(DateToTimeStampMinutes(1899, 12, 30, 0, 0), kDateTimeOriginMinutes);
    EXPECT_EQ(DateToTimeStampMinutes(1970, 1, 1, 0, 0), kUnixEpochMinutes);
    EXPECT_EQ(DateToTimeStampMinutes(1970, 1, 1, 2, 3), kUnixEpochMinutes + 123);
    EXPECT_EQ(DateToTimeStampMinutes(2000, 3, 1, 0, 0) - DateToTimeStampMinutes(2000, 2, 28, 0, 0),
              2 * 1440);
    EXPECT_THROW(DateToTimeStampMinutes(2023, 2, 29, 0, 0), EConvertError);
    EXPECT_THROW(DateToTimeStampMinutes(1900, 2, 29, 0, 0), EConvertError);
    EXPECT_THROW(DateToTimeStampMinutes(2024, 13, 1, 0, 0), EConvertError);
    EXPECT_THROW(DateToTimeStampMinutes(0, 1, 1, 0, 0), EConvertError);
    expectStamp(MakeTimeStampFromParts(1970, 1, 1, 0, 0, 75, 2, 3), kUnixEpochMinutes + 1,
                15002003);
    expectStamp(MakeTimeStampFromDateAndSeconds(1970, 1, 1, 0, 0, 1.0000015), kUnixEpochMinutes,
                1000002);  // 1,000,001.5 rounds to even
}

TEST(TimeStamp, UnsetAndZero) {
    EXPECT_TRUE(TimeStampIsZero(ZeroTimeStamp()));
    EXPECT_FALSE(TimeStampIsZero(ts(0, 1)));
    EXPECT_TRUE(TimeStampIsUnset(UnsetTimeStamp()));
    EXPECT_FALSE(TimeStampIsUnset(ts(-10000, 0)));
}

// Adding a negative duration gives the earlier instant; a count formed as
// unsigned would jump about 71 minutes ahead instead.
TEST(TimeStamp, NegativeMicrosecondAddsStepBackAcrossMinuteBoundaries) {
    struct Case {
        TVmTimeStamp start;
        int64_t us;
        int32_t wantMin, wantUs;
    };
    const Case cases[] = {
        {ts(10, 0), -1, 9, 59999999},
        {ts(10, 500000), -1000000, 9, 59500000},
        {ts(10, 30000000), -150000000, 8, 0},
        {ts(10, 30000000), -30000000, 10, 0},
        {ts(0, 0), -60000001, -2, 59999999},
        {ts(10, 59999999), 1, 11, 0},
        {ts(10, 0), 4294967295LL, 81, 34967295},  // every unsigned 32-bit count still works
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.us);
        expectStamp(TimeStampAddMicroSeconds(c.start, c.us), c.wantMin, c.wantUs);
        expectStamp(TimeStampSubtractMicroSeconds(c.start, -c.us), c.wantMin, c.wantUs);
    }
    expectStamp(TimeStampAddSecondsAndMicroSeconds(ts(10, 500000), 0, -1000000), 9, 59500000);
    expectStamp(TimeStampAddSecondsAndMicroSeconds(ts(10, 0), 61, -2000000), 10, 59000000);
    expectStamp(TimeStampAddSecondsAndMicroSeconds(ts(10, 0), 125, 3), 12, 5000003);
    expectStamp(TimeStampAddMinutesAndMicroSeconds(ts(10, 0), 2, -1), 11, 59999999);
    expectStamp(TimeStampAddMinutesAndMicroSeconds(ts(10, 0), -2, 1), 8, 1);
}

TEST(TimeStamp, SecondsArithmetic) {
    expectStamp(TimeStampAddSeconds(ts(10, 0), -1.5), 9, 58500000);
    expectStamp(TimeStampAddSeconds(ts(10, 0), 61.25), 11, 1250000);
    expectStamp(TimeStampSubtractSeconds(ts(10, 0), 61.25), 8, 58750000);
    expectStamp(TimeStampSubtractSeconds(ts(10, 0), -0.5), 10, 500000);
    expectStamp(TimeStampAdd(ts(1, 59000000), ts(2, 2000000)), 4, 1000000);
    expectStamp(TimeStampSubtract(ts(1, 0), ts(0, 1)), 0, 59999999);
    expectStamp(TimeStampMultiply(ts(1, 40000000), 3), 5, 0);
    expectStamp(TimeStampMultiply(ts(2, 59999999), 1000), 2999, 59999000);
}

TEST(TimeStamp, TotalsAndDivision) {
    EXPECT_EQ(TimeStampTotalMicroSeconds(ts(-1, 30000000)), -30000000);
    EXPECT_EQ(TimeStampDivide(ts(10, 0), ts(0, 30000000)), 20);
    EXPECT_EQ(TimeStampDivide(ts(10, 0), ZeroTimeStamp()), 0);
    EXPECT_EQ(TimeStampDivide(ts(10, 0), ts(1, -60000000)), 0);  // total 0 but not the zero stamp
    int32_t m = 0, r = 0;
    SplitMicroSeconds(150000001, m, r);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(r, 30000001);
}

TEST(TimeStamp, CompareAndDifferences) {
    EXPECT_EQ(CompareTimeStamps(ts(1, 60000000), ts(2, 0)), 0);
    EXPECT_EQ(CompareTimeStamps(ts(1, 5), ts(1, 6)), -1);
    EXPECT_EQ(CompareTimeStamps(ts(3, 0), ts(2, 59999999)), 1);
    EXPECT_EQ(CompareTimeStamps(ts(2, -1), ts(1, 59999998)), 1);

    EXPECT_EQ(TimeStampDiffMicroSeconds(ts(100, 0), ts(0, 1)), 5999999999LL);
    int32_t minutes = -1;
    EXPECT_EQ(TimeStampDiffParts(ts(29, 5), ts(0, 0), minutes), 1740000005);
    EXPECT_EQ(minutes, 0);
    EXPECT_EQ(TimeStampDiffParts(ts(30, 5), ts(0, 7), minutes), -2);
    EXPECT_EQ(minutes, 30);
    EXPECT_DOUBLE_EQ(TimeStampDiffSeconds(ts(30, 5), ts(0, 0)), 1800.000005);

    struct Clamp {
        TVmTimeStamp a;
        int32_t want;
        bool overflow;
    };
    const Clamp clamps[] = {
        {ts(34, 59999999), 2099999999, false},    {ts(35, 47483647), 2147483647, false},
        {ts(35, 47483648), 2147483647, true},     {ts(36, 0), 2147483647, true},
        {ts(-35, -47483647), -2147483647, false}, {ts(-35, -47483648), -2147483647, true},
        {ts(-40, 0), -2147483647, true},
    };
    for (const Clamp& c : clamps) {
        bool overflow = !c.overflow;
        EXPECT_EQ(TimeStampDiffMicroSecondsClamped(c.a, ZeroTimeStamp(), overflow), c.want)
            << c.a.Minutes << " " << c.a.MicroSeconds;
        EXPECT_EQ(overflow, c.overflow);
    }

    EXPECT_TRUE(TimeStampElapsedAtLeast(ts(0, 0), UnsetTimeStamp(), 1000));
    EXPECT_TRUE(TimeStampElapsedAtLeast(ts(1, 0), ts(0, 59999000), 1000));
    EXPECT_FALSE(TimeStampElapsedAtLeast(ts(1, 0), ts(0, 59999001), 1000));
    EXPECT_TRUE(TimeStampReached(ts(0, 0), UnsetTimeStamp(), ts(5, 0)));
    EXPECT_TRUE(TimeStampReached(ts(5, 10), ts(0, 10), ts(5, 0)));
    EXPECT_FALSE(TimeStampReached(ts(5, 9), ts(0, 10), ts(5, 0)));
}

TEST(TimeStamp, SecondConversions) {
    EXPECT_DOUBLE_EQ(TimeStampToSeconds(ts(2, 500000)), 120.5);
    expectStamp(SecondsToTimeStamp(-90.5), -1, -30500000);
    expectStamp(SecondsToTimeStamp(125.25), 2, 5250000);
    EXPECT_TRUE(TimeStampIsZero(SecondsToTimeStampOrZero(4e-7)));
    EXPECT_TRUE(TimeStampIsZero(SecondsToTimeStampOrZero(-3)));
    expectStamp(SecondsToTimeStampOrZero(6e-7), 0, 1);
    EXPECT_EQ(SecondsToMicroSecondsClamped(2500.0f), 2000000000);
    EXPECT_EQ(SecondsToMicroSecondsClamped(-2500.0f), -2000000000);
    EXPECT_EQ(SecondsToMicroSecondsClamped(0.25f), 250000);
    EXPECT_EQ(MicroSecondsToFractionOfSecond(1250000, 1000000), 250000);
    EXPECT_EQ(MicroSecondsToFractionOfSecond(16667, 60), 1);
}

TEST(TimeStamp, DateTimeAndUnixTimes) {
    const int32_t day = kDateTimeOriginMinutes;
    EXPECT_DOUBLE_EQ(TimeStampToDateTime(ts(day + 360, 0)), 0.25);
    expectStamp(DateTimeToVmTimeStamp(0.25), day + 360, 0);
    expectStamp(DateTimeToVmTimeStamp(1.5), day + 1440 + 720, 0);
    EXPECT_DOUBLE_EQ(TimeStampToDateTime(ZeroTimeStamp()), -693594.0);

    const TVmTimeStamp halfSecond = ts(kUnixEpochMinutes, 500000);
    EXPECT_EQ(TimeStampToUnixSeconds(halfSecond), 0);
    uint32_t low = 1;
    uint16_t high = 1;
    TimeStampToUnixMilliseconds48(halfSecond, low, high);
    EXPECT_EQ(low, 500u);
    EXPECT_EQ(high, 0u);
    // Whole seconds count once: 00:00:30.5 is 30,500 ms.
    TimeStampToUnixMilliseconds48(ts(kUnixEpochMinutes, 30500000), low, high);
    EXPECT_EQ(low, 30500u);
    // 2^32 ms after the epoch needs the high word.
    const TVmTimeStamp far = TimeStampAddMicroSeconds(ts(kUnixEpochMinutes, 0), 4294967296000LL);
    TimeStampToUnixMilliseconds48(far, low, high);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 1u);
    TimeStampToUnixMilliseconds48(UnsetTimeStamp(), low, high);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(TimeStampToUnixSeconds(UnsetTimeStamp()), 0);

    const TVmTimeStamp u = UnixSecondsToTimeStamp(86400 + 61, 0.25);
    expectStamp(u, kUnixEpochMinutes + 1441, 1250000);
    EXPECT_EQ(TimeStampToUnixSeconds(u), 86461);
}

TEST(TimeStamp, DecodeAndCompactText) {
    const TVmTimeStamp s = MakeTimeStampFromParts(2024, 2, 29, 13, 5, 7, 89, 600);
    int32_t y, mo, d, h, mi, se, ms;
    TimeStampDecodeDateTime(s, y, mo, d, h, mi, se, ms);
    EXPECT_EQ((std::vector<int32_t>{y, mo, d, h, mi, se, ms}),
              (std::vector<int32_t>{2024, 2, 29, 13, 5, 7, 90}));
    EXPECT_EQ(TimeStampToCompactText(s, true, true, true), "2024-02-29-13-05-07-090");
    EXPECT_EQ(TimeStampToCompactText(s, false, false, false), "20240229");
    EXPECT_EQ(TimeStampToCompactText(s, false, true, false), "20240229130507");
    EXPECT_EQ(TimeStampToCompactText(s, true, false, true), "2024-02-29-090");
    // Rounding the milliseconds carries into the next day.
    const TVmTimeStamp late = MakeTimeStampFromParts(1999, 12, 31, 23, 59, 59, 999, 700);
    EXPECT_EQ(TimeStampToCompactText(late, true, true, true), "2000-01-01-00-00-00-000");

    int32_t dd, hh, mm;
    double sec;
    TimeStampDecode(ts(2 * 1440 + 14 * 60 + 7, 1500000), dd, hh, mm, sec);
    EXPECT_EQ(dd, 2);
    EXPECT_EQ(hh, 14);
    EXPECT_EQ(mm, 7);
    EXPECT_DOUBLE_EQ(sec, 1.5);
}

TEST(TimeStamp, TimeOfDay) {
    const TVmTimeStamp dated = MakeTimeStampFromParts(2024, 6, 1, 14, 7, 3, 0, 0);
    expectStamp(TimeStampTimeOfDay(dated), 847, 3000000);
    EXPECT_DOUBLE_EQ(TimeStampTimeOfDaySeconds(dated), 847 * 60 + 3.0);
    expectStamp(TimeStampTimeOfDay(ts(100000, 5)), 100000, 5);
}

class TimeZoneGuard {
  public:
    explicit TimeZoneGuard(const char* tz) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZoneGuard() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    bool had_ = false;
    std::string old_;
};

TEST(TimeStamp, LocalTimeZoneConversions) {
    TimeZoneGuard tz("EST5EDT,M3.2.0,M11.1.0");
    const auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return MakeTimeStampFromParts(y, mo, d, h, mi, s, 0, 250);
    };
    EXPECT_EQ(TimeStampUTCToLocal(at(2024, 7, 1, 12, 0, 0)), at(2024, 7, 1, 8, 0, 0));
    EXPECT_EQ(TimeStampUTCToLocal(at(2024, 1, 15, 12, 0, 0)), at(2024, 1, 15, 7, 0, 0));
    EXPECT_EQ(TimeStampLocalToUTC(at(2024, 7, 1, 8, 0, 0), false), at(2024, 7, 1, 12, 0, 0));
    EXPECT_EQ(TimeStampLocalToUTC(at(2024, 1, 15, 7, 0, 0), true), at(2024, 1, 15, 12, 0, 0));
    // 01:30 occurs twice on the day clocks fall back.
    EXPECT_EQ(TimeStampLocalToUTC(at(2024, 11, 3, 1, 30, 0), true), at(2024, 11, 3, 5, 30, 0));
    EXPECT_EQ(TimeStampLocalToUTC(at(2024, 11, 3, 1, 30, 0), false), at(2024, 11, 3, 6, 30, 0));
    // 02:30 does not exist on the day clocks spring forward: standard offset.
    EXPECT_EQ(TimeStampLocalToUTC(at(2024, 3, 10, 2, 30, 0), false), at(2024, 3, 10, 7, 30, 0));
}

TEST(TimeStamp, TextsFollowTheProcessFormatSettings) {
    const TVmTimeStamp afternoon = MakeTimeStampFromParts(2024, 2, 9, 13, 5, 7, 0, 0);
    const TVmTimeStamp midnight = MakeTimeStampFromParts(2024, 2, 9, 0, 0, 0, 0, 0);
    {
        ScopedFormatSettings en(enUsFormatSettings());
        EXPECT_EQ(TimeStampToDateText(afternoon), "2/9/2024");
        EXPECT_EQ(TimeStampToDateTimeText(afternoon), "2/9/2024 1:05:07 PM");
        EXPECT_EQ(TimeStampToDateTimeText(midnight), "2/9/2024");
        EXPECT_EQ(TimeStampToText(afternoon, false, true), "2/9/2024 1:05:07 PM (UTC)");
        EXPECT_EQ(TimeStampToText(afternoon, false, false), "2/9/2024 1:05:07 PM");
        for (const auto& text :
             {TimeStampToDateText(UnsetTimeStamp()), TimeStampToDateTimeText(UnsetTimeStamp()),
              TimeStampToText(UnsetTimeStamp(), true, true)}) {
            EXPECT_EQ(text, "");
        }
    }
    TFormatSettings de = enUsFormatSettings();
    de.DateSeparator = '.';
    de.ShortDateFormat = "dd/MM/yyyy";
    de.LongTimeFormat = "hh:mm:ss";
    {
        ScopedFormatSettings scoped(de);
        EXPECT_EQ(TimeStampToDateTimeText(afternoon), "09.02.2024 13:05:07");
    }
    EXPECT_EQ(FormatTimeStamp("dddd d mmm yy 'at' h:nn:ss.zzz am/pm", afternoon, de),
              "Friday 9 Feb 24 at 1:05:07.000 pm");

    TimeZoneGuard tz("EST5EDT,M3.2.0,M11.1.0");
    ScopedFormatSettings en(enUsFormatSettings());
    EXPECT_EQ(TimeStampToText(afternoon, true, true), "2/9/2024 8:05:07 AM (EST)");
}

TEST(TimeStamp, NowIsTheSystemClockInUtc) {
    // std::time may read a coarser clock than the system clock, so both
    // bounds come from the system clock itself.
    using namespace std::chrono;
    const auto unixSeconds = [] {
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    };
    const int64_t before = unixSeconds();
    const int32_t now = TimeStampToUnixSeconds(TimeStampNowUTC());
    const int64_t after = unixSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace kx
