#include "core/text/NumberFormat.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "CommaLocale.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/text/StringClass.hpp"

namespace kx {
namespace {

TFormatSettings commaSettings() {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    return fs;
}

struct FormatCase {
    double value;
    int32_t width;
    int32_t decimals;
    const char* text;
};

TEST(FormatReal, WidthDecimalsRoundingAndSign) {
    const double inf = std::numeric_limits<double>::infinity();
    const FormatCase cases[] = {
        {3.14159, 8, 2, "    3.14"},
        {3.14159, -8, 2, "3.14    "},
        {123456, 3, 0, "123456"},
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {1.5, 0, -3, "1.5"},
        {2, 0, -3, "2"},
        {1.23456, 0, -3, "1.235"},
        {-0.001, 0, 2, "-0.00"},
        {-0.00000005, 0, 2, "0.00"},
        {-0.004, 0, 3, "-0.004"},
        {0, 0, 3, "0.000"},
        {-0.0, 0, 1, "0.0"},
        {2.675, 0, 2, "2.67"},
        {0.125, 0, 2, "0.13"},
        {0.5, 0, 0, "1"},
        {9.995, 0, 2, "9.99"},
        {9.9999, 0, 2, "10.00"},
        {0.1, 0, 20, "0.10000000000000000600"},
        {1234567.891, 0, 1, "1234567.9"},
        {99999999999999999.0, 0, 0, "1E17"},
        {1.5e20, 0, 2, "1.5E20"},
        {-1.5e20, 9, 2, "  -1.5E20"},
        {123456789012345678901.0, 0, 0, "1.23456789012346E20"},
        {std::nan(""), 5, 2, "  NAN"},
        {inf, 0, 2, "INF"},
        {-inf, -5, 2, "-INF "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.text)
            << c.value << " " << c.width << " " << c.decimals;
    EXPECT_EQ(FormatRealDefault(0.1), " 0.100000000000");
    EXPECT_EQ(FormatRealForward(-1.25, 6, 1), "  -1.3");
}

TEST(FormatReal, ProcessSeparatorAndExplicitSettings) {
    ScopedFormatSettings comma(commaSettings());
    EXPECT_EQ(FormatReal(1234.5, 0, 2), "1234,50");
    EXPECT_EQ(FormatReal(1234.5, 0, 2, enUsFormatSettings()), "1234.50");
    EXPECT_EQ(FormatRealFixedWidth(1234.5, 0, 2), "1234.50");
    EXPECT_EQ(FormatRealSignificant(12.5, 4), "12.5");
    EXPECT_EQ(StringClass::valueOf(2.5f, 5, 1, true), "  2,5");
}

TEST(FormatReal, IgnoresTheProcessLocale) {
    testing::ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal C locale can be had";
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    EXPECT_EQ(FormatReal(1234.5, 0, 1), "1234.5");
    EXPECT_EQ(FormatRealFitWidth(1.5, 6, 1, false), "   1.50");
    EXPECT_EQ(FormatRealToPrecision(-0.25, 8, false, false), "-.25    ");
    EXPECT_EQ(FormatRealSignificant(2.5, 4), "2.5");
    EXPECT_EQ(StringClass::valueOf(0.5f, 0, 2, true), "0.50");
}

TEST(FormatRealFixedWidth, SixteenDigitsOfPrecision) {
    EXPECT_EQ(FormatRealFixedWidth(1.0 / 3.0, 0, 17), "0.33333333333333330");
    EXPECT_EQ(FormatRealFixedWidth(123.456, 10, 2), "    123.46");
    EXPECT_EQ(FormatRealFixedWidth(2.5, -6, 0), "3     ");
    EXPECT_EQ(FormatRealFixedWidth(12345678901234567.0, 0, 2), "1.234567890123457E16");
    EXPECT_EQ(FormatRealFixedWidth(-0.0001, 0, 2), "0.00");
}

TEST(FormatRealPrecision, PrecisionLimitsAndPadding) {
    EXPECT_EQ(FormatRealPrecision(123.456, 4, 2), "123.50");
    EXPECT_EQ(FormatRealPrecision(1.5, 8, 1), "     1.5");
    EXPECT_EQ(FormatRealPrecision(1.5, 0, 1), "1.5");
    EXPECT_EQ(FormatRealPrecision(12345, 3, 0), "1.23E4");
}

TEST(FormatRealFitWidth, AdaptsDecimalsToTheValue) {
    EXPECT_EQ(FormatRealFitWidth(12345.678, 8, 3, false), "12345.68");
    EXPECT_EQ(FormatRealFitWidth(-12345.678, 8, 3, false), "-12345.7");
    EXPECT_EQ(FormatRealFitWidth(0.004, 8, 2, false), "    0.0040");
    EXPECT_EQ(FormatRealFitWidth(0.004, 8, 2, true), "    0.004");
    EXPECT_EQ(FormatRealFitWidth(5, 6, 3, true), " 5");
    EXPECT_EQ(FormatRealFitWidth(12345.678, 8, -2, false), "  12300.");
    EXPECT_EQ(FormatRealFitWidth(0, 6, 2, true), "  0");
    EXPECT_EQ(FormatRealFitWidth(1e30, 8, 2, true), "    1E30");
}

TEST(FormatRealSignificantPadded, FillsZerosAfterPadding) {
    EXPECT_EQ(FormatRealSignificantPadded(123.456789, 0, 6, 4), "123.500000");
    EXPECT_EQ(FormatRealSignificantPadded(123.456789, 8, 6, 4), "   123.500000");
    EXPECT_EQ(FormatRealSignificantPadded(98765.4, 0, 2, 3), "98765.00");
    EXPECT_EQ(FormatRealSignificantPadded(0.5, 0, 2, 4), "0.50");
    EXPECT_EQ(FormatRealSignificantPadded(0, 0, 2, 4), "0.00");
}

TEST(IntegerTexts, WidthsAndPads) {
    EXPECT_EQ(IntToStrWidth(42, 5), "   42");
    EXPECT_EQ(IntToStrWidth(42, -5), "42");
    EXPECT_EQ(IntToStrWidth(-42, 2), "-42");
    EXPECT_EQ(IntToStrWidth(INT32_MIN, 0), "-2147483648");
    EXPECT_EQ(IntToStrZeroPad(-5, 3), "-05");
    EXPECT_EQ(IntToStrZeroPad(7, -3), "007");
    EXPECT_EQ(IntToStrZeroPad(123, 2), "123");
    EXPECT_EQ(IntToStrZeroPad(INT32_MIN, 12), "-02147483648");
    EXPECT_EQ(IntToStrPadChar(-5, '0', 4), "00-5");
    EXPECT_EQ(IntToStrPadChar(12, '*', 1), "12");
    EXPECT_EQ(BoolToDigitText(true, 3), "  1");
    EXPECT_EQ(BoolToDigitText(false, 0), "0");
    EXPECT_EQ(ComplexToText(3, -4, 6, 1), "3.0 - j   4.0");
    EXPECT_EQ(ComplexToText(-1, 2, 0, 2), "-1.00 + j2.00");
}

TEST(FormatReal, HugeWidthsFromFilesStayBounded) {
    EXPECT_LE(FormatReal(1, INT32_MAX, 2).size(), 70000u);
    EXPECT_LE(FormatReal(1, INT32_MIN, INT32_MIN).size(), 70000u);
    EXPECT_LE(IntToStrZeroPad(1, INT32_MIN).size(), 70000u);
}

TEST(RoundToSignificant, KeepsDigitsNeverTens) {
    EXPECT_EQ(RoundToSignificant(1234.5, 2), 1234);
    EXPECT_EQ(RoundToSignificant(1235.5, 2), 1236);
    EXPECT_DOUBLE_EQ(RoundToSignificant(0.012345, 2), 0.012);
    EXPECT_DOUBLE_EQ(RoundToSignificant(3.14159265, 3), 3.14);
    EXPECT_EQ(RoundToSignificant(0, 5), 0);
    EXPECT_DOUBLE_EQ(RoundToSignificant(-2.71828, 4), -2.718);
    // Tiny values keep their digits instead of turning into NaN.
    EXPECT_NEAR(RoundToSignificant(1.23456e-40, 3), 1.23e-40, 1e-50);
    EXPECT_TRUE(std::isnan(RoundToSignificant(std::nan(""), 3)));
}

TEST(SignificantTexts, DecimalsFollowTheMagnitude) {
    EXPECT_EQ(FormatRealSignificant(12.345, 4), "12.35");
    EXPECT_EQ(FormatRealSignificant(0.5, 4), "0.5");
    EXPECT_EQ(FormatRealSignificant(100, 4), "100");
    EXPECT_EQ(FormatRealSignificant(1234.5, 4), "1235");
    EXPECT_EQ(FormatRealSignificant(99.99, 4), "99.99");
    EXPECT_EQ(FormatRealSignificant(0, 4), "0");

    EXPECT_EQ(FormatRealSignificantFixedDecimals(1.23456, 6, 2), "1.23");
    EXPECT_EQ(FormatRealSignificantFixedDecimals(1.000123, 6, 2), "1.0001");
    EXPECT_EQ(FormatRealSignificantFixedDecimals(1.2, 6, 2), "1.20");
    EXPECT_EQ(FormatRealSignificantFixedDecimals(250, 6, 2), "250.00");

    EXPECT_EQ(FormatRealSignificantMinDecimals(1.2345, 6, 2), "1.2345");
    EXPECT_EQ(FormatRealSignificantMinDecimals(1.2, 6, 2), "1.20");
    EXPECT_EQ(FormatRealSignificantMinDecimals(0.000123, 6, 2), "0.000123");
    EXPECT_EQ(FormatRealSignificantMinDecimals(3, 6, 2), "3.00");
}

TEST(IntegerPartWidth, DigitsAndSign) {
    const std::pair<double, int> cases[] = {{10000, 5}, {9999.9, 4}, {-0.3, 1},      {-12, 3},
                                            {0.5, 0},   {1, 1},      {123456789, 9}, {-1, 2}};
    for (auto [value, width] : cases)
        EXPECT_EQ(IntegerPartWidth(value), width) << value;
}

TEST(FormatRealToPrecision, FixedColumns) {
    struct Case {
        double value;
        uint8_t width;
        bool leadingZero, blankTiny;
        const char* text;
    };
    const Case cases[] = {
        {1.5, 8, false, false, "1.5     "},    {0.5, 8, false, false, ".5      "},
        {0.5, 8, true, false, "0.5     "},     {-0.25, 8, false, false, "-.25    "},
        {0.0000001, 6, false, true, "      "}, {0.0000001, 6, false, false, ".0    "},
        {12345, 6, false, false, "12345."},    {-3.125, 7, false, false, "-3.125 "},
        {123.456, 7, false, false, "123.456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatRealToPrecision(c.value, c.width, c.leadingZero, c.blankTiny), c.text)
            << c.value;
}

TEST(PowerOfTen, ExactNearOneSingleElsewhere) {
    EXPECT_EQ(PowerOfTen(-5), 1e-5);
    EXPECT_EQ(PowerOfTen(-3), 0.001);
    EXPECT_EQ(PowerOfTen(4), 10000);
    EXPECT_EQ(PowerOfTen(-6), static_cast<double>(1e-6f));
    EXPECT_NE(PowerOfTen(-6), 1e-6);
    EXPECT_EQ(PowerOfTen(6), 1e6);
}

}  // namespace
}  // namespace kx
