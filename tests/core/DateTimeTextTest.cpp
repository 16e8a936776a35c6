#include "core/text/DateTimeText.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "core/text/FormatSettings.hpp"

namespace kx {
namespace {

TEST(Calendar, EncodeDecodeRoundTrip) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2024, 1, 15), 45306);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_THROW(EncodeTime(24, 0, 1, 0), EConvertError);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);

    for (TDateTime day : {-693593.0, -1.0, 0.0, 45306.0, 2958465.0}) {
        for (TDateTime time : {0.0, 0.25, 0.999988425925926}) {
            DateTimeParts p;
            const TDateTime dt = ComposeDateTime(day, time);
            ASSERT_TRUE(DecodeDateTime(dt, p)) << dt;
            EXPECT_EQ(EncodeDate(p.year, p.month, p.day), day);
            EXPECT_NEAR(EncodeTime(p.hour, p.minute, p.second, p.millisecond), time, 1e-9);
        }
    }
    DateTimeParts p;
    ASSERT_TRUE(DecodeDateTime(-1.25, p));
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    EXPECT_EQ(p.dayOfWeek, 6);  // 1899-12-29 was a Friday
    ASSERT_TRUE(DecodeDateTime(EncodeDate(2024, 3, 5) + 0.99999999999, p));
    EXPECT_EQ(p.day, 6);
    EXPECT_EQ(p.hour, 0);
    EXPECT_FALSE(DecodeDateTime(std::nan(""), p));
    EXPECT_FALSE(DecodeDateTime(1e12, p));
    EXPECT_EQ(p.year, 0);
}

TEST(TryTextToDateTime, ProcessFormatAndFailures) {
    TDateTime v = 0;
    ASSERT_TRUE(TryTextToDateTime("03/07/2024 14:05", v));
    EXPECT_NEAR(v, EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 0, 0), 1e-9);
    ASSERT_TRUE(TryTextToDateTime(" 3/7/2024 2:05:30 PM ", v));
    EXPECT_NEAR(v, EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 30, 0), 1e-9);
    ASSERT_TRUE(TryTextToDateTime("12/31/1999", v));
    EXPECT_EQ(v, EncodeDate(1999, 12, 31));
    ASSERT_TRUE(TryTextToDateTime("12:00 am", v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(TryTextToDateTime("01/02/2024 03:04:05.250", v));
    EXPECT_NEAR(v, EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5, 250), 1e-9);
    for (const char* bad : {"", "abc", "13/01/2024", "02/30/2024", "1/2/2024 25:00", "1/2/2024 x",
                            "1/2/2024 13:00 PM", "1//2024"}) {
        v = 5;
        EXPECT_FALSE(TryTextToDateTime(bad, v)) << bad;
        EXPECT_EQ(v, kBlankDateTime) << bad;
    }
    TFormatSettings german;
    german.DateSeparator = '.';
    german.ShortDateFormat = "dd.MM.yyyy";
    ScopedFormatSettings scoped(german);
    ASSERT_TRUE(TryTextToDateTime("07.03.2024 14:05", v));
    EXPECT_NEAR(v, EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 0, 0), 1e-9);
    // The fixed month-first form still reads with explicit settings.
    ASSERT_TRUE(TryTextToDateTime("03/07/2024", v, enUsFormatSettings()));
    EXPECT_EQ(v, EncodeDate(2024, 3, 7));
}

TEST(TryTextToDateTime, TwoDigitYearsUseTheCenturyWindow) {
    TDateTime v = 0;
    ASSERT_TRUE(TryTextToDate("1/2/05", v, enUsFormatSettings()));
    DateTimeParts p;
    DecodeDateTime(v, p);
    DateTimeParts now;
    DecodeDateTime(Now(), now);
    EXPECT_LE(std::abs(p.year - now.year), 50);
    EXPECT_EQ(p.year % 100, 5);
}

TEST(MDYHMText, RoundTripsThroughTheReader) {
    const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 59, 0);
    EXPECT_EQ(DateTimeToMDYHMText(dt), "03/05/2024 07:08");
    TDateTime back = 0;
    ASSERT_TRUE(TryTextToDateTime(DateTimeToMDYHMText(dt), back, enUsFormatSettings()));
    EXPECT_NEAR(back, EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 0, 0), 1e-9);
    EXPECT_EQ(DateTimeToTextMs(dt + EncodeTime(0, 0, 0, 42)), "03/05/2024, 07:08:59.042");
}

TEST(ClockText, Writers) {
    struct Case {
        double seconds;
        int32_t decimals;
        bool hours, twelve, secs;
        const char* text;
    };
    const Case cases[] = {
        {3725, 0, true, false, true, "01:02:05"},    {3725, 0, true, true, true, "01:02:05 AM"},
        {46800, 0, true, true, true, "01:00:00 PM"}, {0, 0, true, true, true, "12:00:00 AM"},
        {43200, 0, true, true, true, "12:00:00 PM"}, {-60, 0, true, false, true, "23:59:00"},
        {3725, 0, false, false, true, "62:05"},      {3725, 0, true, false, false, "01:02"},
        {59.92, 1, true, false, true, "00:00:59.0"}, {1.25, 1, true, false, true, "00:00:01.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondsToClockText(c.seconds, c.decimals, c.hours, c.twelve, c.secs), c.text)
            << c.seconds;
    EXPECT_EQ(SecondsToClockTextExact(3725.25, 2, true, false, true), "01:02:05.25");
    EXPECT_EQ(SecondsToClockTextExact(3724.99999999, 0, true, false, true), "01:02:05");
    EXPECT_EQ(SecondsToClockText(std::nan(""), 0, true, false, true), "");
    EXPECT_EQ(SecondsToClockText(1e300, 0, true, false, true), "");
}

TEST(ClockText, Reader) {
    struct Case {
        const char* text;
        bool plainIsHours;
        bool ok;
        double seconds;
    };
    const Case cases[] = {
        {"1:30:15.5", false, true, 5415.5}, {"2:30", false, true, 150},
        {"2:30 pm", false, true, 870},      {"1:00:00 PM", false, true, 46800},
        {"1.5", true, true, 5400},          {"90", false, true, 90},
        {"abc", false, false, 0},           {"1:2:3:4:5", false, true, 3600 + 120 + 345},
    };
    for (const auto& c : cases) {
        double s = -1;
        EXPECT_EQ(ClockTextToSeconds(c.text, s, c.plainIsHours), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(s, c.seconds) << c.text;
    }
}

TEST(SplitDaySeconds, DayCounter) {
    int32_t day = -1;
    EXPECT_EQ(SplitDaySeconds(90000, 3, day), 3600);
    EXPECT_EQ(day, 4);
    EXPECT_EQ(SplitDaySeconds(3600, 3, day), 3600);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(SplitDaySeconds(-100, 3, day), -100);
    EXPECT_EQ(day, 3);
    EXPECT_EQ(SplitDaySeconds(86400 * 6 + 5, 3, day), 5);
    EXPECT_EQ(day, 2);
}

TEST(CompactTextToDate, ValidatesParts) {
    EXPECT_EQ(CompactTextToDate("20240115"), EncodeDate(2024, 1, 15));
    EXPECT_EQ(CompactTextToDate("18991231"), 0);
    EXPECT_EQ(CompactTextToDate("20241301"), 0);
    EXPECT_EQ(CompactTextToDate("2024"), 0);
    EXPECT_THROW(CompactTextToDate("20230230"), EConvertError);
}

TEST(TextToDateSkippingLead, SkipsToTheFirstDigit) {
    EXPECT_EQ(TextToDateSkippingLead("Case of 3/7/2024 rev 2"), EncodeDate(2024, 3, 7));
    EXPECT_EQ(TextToDateSkippingLead("no date here"), 0);
    EXPECT_EQ(TextToDateSkippingLead(""), 0);
    EXPECT_EQ(TextToDateSkippingLead("version 99"), 0);
}

TEST(NowTexts, Shapes) {
    EXPECT_TRUE(
        std::regex_match(NowAsText(true, true, true),
                         std::regex("[A-Z][a-z]+ \\d\\d, \\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}")));
    EXPECT_TRUE(
        std::regex_match(NowAsText(false, true, false), std::regex(" \\d\\d:\\d\\d:\\d\\d")));
    EXPECT_TRUE(std::regex_match(UtcOffsetText(), std::regex("[+-]\\d{4}")));
    const double now = NowAsSeconds();
    EXPECT_NEAR(now / kSecondsPerDay, Now(), 1.0 / 24);
}

}  // namespace
}  // namespace kx
