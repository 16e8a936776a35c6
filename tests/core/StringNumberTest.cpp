// Numeric tests and conversions of StringClass and the tolerant readers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "CommaLocale.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextConvert.hpp"

namespace kx {
namespace {

TFormatSettings commaSettings() {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    fs.DateSeparator = '.';
    fs.ShortDateFormat = "dd.MM.yyyy";
    return fs;
}

struct RealCase {
    const char* text;
    bool ok;
    double value;
};

TEST(IsNumericD, LocaleFormWithPoint) {
    const RealCase cases[] = {
        {"1.5", true, 1.5},
        {"  -2.25  ", true, -2.25},
        {"+3", true, 3},
        {"1e3", true, 1000},
        {"1.5E-2", true, 0.015},
        {".", true, 0},
        {"e", true, 0},
        {"-e", true, 0},
        {"5.", true, 5},
        {"1e5000", false, 0},
        {"1e-5000", true, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"1,5", false, 0},
        {"1,234.5", false, 0},
        {"1.5.1", false, 0},
        {"\t1", false, 0},
        {"1\t", false, 0},
        {"1x", false, 0},
        {"0.1", true, 0.1},
        {"1e308", true, 1e308},
        {"1e309", false, 0},
        {"123456789012345678901234567890", true, 123456789012345678901234567890.0},
    };
    for (const auto& c : cases) {
        double v = 99;
        EXPECT_EQ(StringClass::isNumericD(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(IsNumericD, FollowsTheProcessDecimalSeparator) {
    ScopedFormatSettings comma(commaSettings());
    double v = 0;
    EXPECT_TRUE(StringClass::isNumericD("1,5", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(StringClass::isNumericD("1.5", v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(StringClass::isNumericD("1.234,5", v));
    // The point forms do not move.
    EXPECT_TRUE(StringClass::isNumericDUS("1.5", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(StringClass::isNumericDUS("1,5", v));
}

TEST(IsNumeric, NarrowsToSingleAndKeepsOverflowAsInfinite) {
    float f = 0;
    EXPECT_TRUE(StringClass::isNumeric("0.1", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(StringClass::isNumeric("1e100", f));
    EXPECT_TRUE(std::isinf(f));
    EXPECT_TRUE(StringClass::isNumericUS("2.5", f));
    EXPECT_EQ(f, 2.5f);
}

TEST(IsNumericDUS, PointForm) {
    const RealCase cases[] = {
        {"1e5", true, 1e5}, {".5", true, 0.5}, {"5.", true, 5},          {".", true, 0},
        {"-.", true, 0},    {"e5", true, 0},   {".e5", true, 0},         {"  7", true, 7},
        {"1 ", false, 0},   {"1e", false, 0},  {"", false, 0},           {" ", false, 0},
        {"+", false, 0},    {"1,5", false, 0}, {"-2.5e-1", true, -0.25},
    };
    for (const auto& c : cases) {
        double v = 99;
        EXPECT_EQ(StringClass::isNumericDUS(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    double v = 0;
    EXPECT_TRUE(StringClass::isNumericEUS("1e400", v));
    EXPECT_EQ(v, std::numeric_limits<double>::infinity());
}

TEST(IsNumericDUS, RoundTripsShortestDoubles) {
    for (double x : {0.1, 1.0 / 3.0, 2.675, 6.02214076e23, 5e-324, 1.7976931348623157e308}) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", x);
        double v = 0;
        ASSERT_TRUE(StringClass::isNumericDUS(buf, v)) << buf;
        EXPECT_EQ(v, x) << buf;
    }
}

TEST(IsInteger, Forms) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {" 42 ", true, 42},
        {"+7", true, 7},
        {"-0", true, 0},
        {"$1F", true, 31},
        {"0x10", true, 16},
        {"x10", true, 16},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"$0000000012", true, 0x12},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"--1", false, 0},
        {"- 1", false, 0},
        {"0x", false, 0},
        {"$123456789", false, 0},
        {"", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        int32_t v = 99;
        EXPECT_EQ(StringClass::isInteger(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(PCharToInt, ReadsBuffersAndRaisesOnBadText) {
    EXPECT_EQ(StringClass::PCharToInt("$"), 0);
    EXPECT_EQ(StringClass::PCharToInt("0x"), 0);
    EXPECT_EQ(StringClass::PCharToInt("+"), 0);
    EXPECT_EQ(StringClass::PCharToInt("-"), 0);
    EXPECT_EQ(StringClass::PCharToInt("012"), 12);
    EXPECT_EQ(StringClass::PCharToInt(" \t-12"), -12);
    EXPECT_EQ(StringClass::PCharToInt("\xC2\xA0$ff"), 255);
    EXPECT_EQ(StringClass::PCharToInt(u"  x1A"), 26);
    EXPECT_EQ(StringClass::PCharToInt(u"\u00a0-2147483648"), INT32_MIN);
    try {
        StringClass::PCharToInt("12 ");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12 ' is not a valid integer value");
    }
    EXPECT_THROW(StringClass::PCharToInt(""), EConvertError);
    EXPECT_THROW(StringClass::PCharToInt(static_cast<const char*>(nullptr)), EConvertError);
    EXPECT_THROW(StringClass::PCharToInt(" \r\n"), EConvertError);
    EXPECT_THROW(StringClass::PCharToInt("2147483648"), EConvertError);
    EXPECT_THROW(StringClass::PCharToInt("-0x10"), EConvertError);
}

TEST(IsNumericString, PatternOnly) {
    for (const char* yes : {"-", "E", "1e", "1e+", " 1.5 ", "+1.5e-3", ".5"})
        EXPECT_TRUE(StringClass::isNumericString(yes, '.')) << yes;
    for (const char* no : {"", "1e3.5", "1-2", "--1", "1.2.3", "1ee2", "1,5"})
        EXPECT_FALSE(StringClass::isNumericString(no, '.')) << no;
    EXPECT_TRUE(StringClass::isNumericString("1,5", ','));
}

TEST(StringClassNumbers, TrailingZerosAndSplitting) {
    EXPECT_EQ(StringClass::RemoveTrailingZerosAfterDecimal("1.2300"), "1.23");
    EXPECT_EQ(StringClass::RemoveTrailingZerosAfterDecimal("2.000"), "2");
    EXPECT_EQ(StringClass::RemoveTrailingZerosAfterDecimal("1.500E+03"), "1.5E+03");
    EXPECT_EQ(StringClass::RemoveTrailingZerosAfterDecimal("100"), "100");

    std::string s;
    int32_t n = 0;
    bool ok = false;
    StringClass::SplitStringAndNumberUsingDelim(" Gen _ 12 ", '_', s, n, ok);
    EXPECT_EQ(s, "Gen");
    EXPECT_TRUE(ok);
    EXPECT_EQ(n, 12);
    StringClass::SplitStringAndNumberUsingDelim("a#b#x", '#', s, n, ok);
    EXPECT_EQ(s, "a#b");
    EXPECT_FALSE(ok);
    float f = 1;
    StringClass::SplitStringAndNumberUsingDelim(" no delimiter ", '#', s, f, ok);
    EXPECT_EQ(s, "no delimiter");
    EXPECT_FALSE(ok);
    EXPECT_EQ(f, 0);
}

TEST(StringClassBooleans, ToAndFromText) {
    EXPECT_EQ(StringClass::booleanToString(true), "Yes");
    EXPECT_EQ(StringClass::booleanToString(false, false, strUPPERCASE), "NO");
    EXPECT_EQ(StringClass::booleanToString(true, true, strLOWERCASE), "y");
    EXPECT_EQ(StringClass::booleanToString(false, true, strUPPERCASE), "N");
    for (const char* yes : {"yes", "Y", "Yellow", " y "})
        EXPECT_TRUE(StringClass::stringToBoolean(yes));
    for (const char* no : {"1", "true", "T", "", "   "})
        EXPECT_FALSE(StringClass::stringToBoolean(no));
}

TEST(TextToReal, TolerantReader) {
    EXPECT_EQ(TextToReal("  1,234.5 ", 0), 1234.5);
    EXPECT_EQ(TextToReal("abc", 7), 7);
    bool ok = true;
    EXPECT_EQ(TryTextToReal("", 7, ok), 7);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TryTextToReal("-0.5", 7, ok), -0.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TextToReal("12,34", 9), 9);
    EXPECT_DOUBLE_EQ(TextToRealImpliedDecimals("12345", 2), 123.45);
    EXPECT_DOUBLE_EQ(TextToRealImpliedDecimals("123.45", 2), 123.45);
    EXPECT_DOUBLE_EQ(TextToRealImpliedDecimals("12345", 7), 0.0012345);
    EXPECT_EQ(TextToRealImpliedDecimals("12345", 0), 12345);
}

TEST(TextToInteger, TolerantReader) {
    EXPECT_EQ(TextToInteger("12,000", -1), 12000);
    EXPECT_EQ(TextToInteger("12.0", -1), -1);
    EXPECT_EQ(TextToInteger(" $10 ", -1), 16);
    EXPECT_EQ(TextToIntegerWordDefault("x", 65535), 65535);
    EXPECT_EQ(TextToByte("256", 9), 9);
    EXPECT_EQ(TextToByte("-1", 9), 9);
    EXPECT_EQ(TextToByte("255", 9), 255);
}

TEST(RemoveThousandSeparators, OnlyAtEveryThirdDigit) {
    EXPECT_EQ(RemoveThousandSeparators("1,234,567.89"), "1234567.89");
    EXPECT_EQ(RemoveThousandSeparators("-1,234"), "-1234");
    EXPECT_EQ(RemoveThousandSeparators("12,34"), "12,34");
    EXPECT_EQ(RemoveThousandSeparators("1,2345"), "1,2345");
    EXPECT_EQ(RemoveThousandSeparators("1,2,345"), "1,2345");
    EXPECT_EQ(RemoveThousandSeparators("plain"), "plain");
    ScopedFormatSettings comma(commaSettings());
    EXPECT_EQ(RemoveThousandSeparators("1.234.567,89"), "1234567,89");
    EXPECT_EQ(TextToReal("1.234,5", 0), 1234.5);
}

TEST(TextToBoolean, Words) {
    for (const char* yes : {"True", "yes", "Closed", "1", " 'on' ", "\"Y\"", "on"})
        EXPECT_TRUE(TextToBoolean(yes)) << yes;
    for (const char* no : {"False", "0", "OFF", "N", "O", "", "''", "\"\"", "one"})
        EXPECT_FALSE(TextToBoolean(no)) << no;
}

TEST(ExtractNumericText, KeepsNumberCharacters) {
    EXPECT_EQ(ExtractNumericText("abc -  12.5 kV", false), "-12.5");
    EXPECT_EQ(ExtractNumericText("12 34", false), "12");
    EXPECT_EQ(ExtractNumericText("v1.2.3", false), "1.2.3");
    EXPECT_EQ(ExtractNumericText("12.5", true), "12");
    EXPECT_EQ(ExtractNumericText("x", false), "");
}

TEST(ParseComplexText, SignsAndDefaults) {
    struct Case {
        const char* text;
        double re, im, magnitude;
    };
    const Case cases[] = {
        {"3+j4", 3, 4, 5},   {"3-j4", 3, -4, 5},  {"-3+j4", -3, 4, 5}, {"-3-j4", -3, -4, 5},
        {"+3-j4", 3, -4, 5}, {"3+j-4", 3, -4, 5}, {"3+J4", 3, 4, 5},
    };
    for (const auto& c : cases) {
        double re = 0, im = 0;
        EXPECT_DOUBLE_EQ(ParseComplexText(c.text, re, im), c.magnitude) << c.text;
        EXPECT_EQ(re, c.re) << c.text;
        EXPECT_EQ(im, c.im) << c.text;
    }
    double re = 0, im = 8;
    EXPECT_EQ(ParseComplexText("2.5", re, im), 2.5);
    EXPECT_EQ(im, 8);
    re = 2;
    ParseComplexText("j5", re, im);
    EXPECT_EQ(re, 2);
    EXPECT_EQ(im, 5);
}

TEST(StrictConversions, IntegersAndReals) {
    int32_t i = 0;
    EXPECT_TRUE(TryStrToInt(" -17", i));
    EXPECT_EQ(i, -17);
    EXPECT_FALSE(TryStrToInt("", i));
    EXPECT_FALSE(TryStrToInt("$", i));
    EXPECT_FALSE(TryStrToInt("12 ", i));
    EXPECT_THROW(StrToInt("x"), EConvertError);
    int64_t big = 0;
    EXPECT_TRUE(TryStrToInt64("-9223372036854775808", big));
    EXPECT_EQ(big, INT64_MIN);
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));

    double d = 0;
    EXPECT_TRUE(TryStrToFloat(" 2.5e1 ", d));
    EXPECT_EQ(d, 25);
    EXPECT_FALSE(TryStrToFloat(".", d));
    EXPECT_FALSE(TryStrToFloat("1e", d));
    EXPECT_FALSE(TryStrToFloat("1e999", d));
    EXPECT_TRUE(TryStrToFloat("1,5", d, commaSettings()));
    EXPECT_EQ(d, 1.5);
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
}

// The process's C and C++ locales must not change how numbers read; the
// settings record alone decides.
TEST(NumberReaders, IgnoreTheProcessLocale) {
    testing::ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal C locale can be had";
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    double v = 0;
    EXPECT_TRUE(StringClass::isNumericD("1.5", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(StringClass::isNumericD("1,5", v));
    EXPECT_TRUE(StringClass::isNumericDUS("2.25", v));
    EXPECT_EQ(v, 2.25);
    EXPECT_EQ(TextToReal("1,003.5", 0), 1003.5);
    EXPECT_TRUE(TryStrToFloat("3.5", v));
    EXPECT_EQ(v, 3.5);
}

}  // namespace
}  // namespace kx
