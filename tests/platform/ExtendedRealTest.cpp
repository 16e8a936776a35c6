#include "platform/ExtendedReal.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace kx::platform {
namespace {

ExtendedBytes ext(uint64_t mantissa, uint16_t signExponent) {
    ExtendedBytes b{};
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    b[8] = static_cast<uint8_t>(signExponent);
    b[9] = static_cast<uint8_t>(signExponent >> 8);
    return b;
}

uint64_t bitsOf(double d) {
    return std::bit_cast<uint64_t>(d);
}

TEST(ExtendedReal, DoublesConvertExactlyToTheTenByteLayout) {
    struct Case {
        double value;
        uint64_t mantissa;
        uint16_t signExponent;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, 0, 0x0000},
        {-0.0, 0, 0x8000},
        {1.0, 0x8000000000000000ull, 0x3FFF},
        {1.5, 0xC000000000000000ull, 0x3FFF},
        {-2.0, 0x8000000000000000ull, 0xC000},
        {M_PI, 0xC90FDAA22168C000ull, 0x4000},
        {inf, 0x8000000000000000ull, 0x7FFF},
        {-inf, 0x8000000000000000ull, 0xFFFF},
        {std::numeric_limits<double>::quiet_NaN(), 0xC000000000000000ull, 0x7FFF},
        {std::numeric_limits<double>::denorm_min(), 0x8000000000000000ull, 0x3BCD},
        {std::numeric_limits<double>::max(), 0xFFFFFFFFFFFFF800ull, 0x43FE},
        {std::numeric_limits<double>::min(), 0x8000000000000000ull, 0x3C01},
        {3 * std::numeric_limits<double>::denorm_min(), 0xC000000000000000ull, 0x3BCE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doubleToExtended(c.value), ext(c.mantissa, c.signExponent)) << c.value;
        double back = extendedToDouble(ext(c.mantissa, c.signExponent));
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            EXPECT_EQ(bitsOf(back), bitsOf(c.value)) << c.value;
        }
    }
}

TEST(ExtendedReal, EveryFiniteDoubleRoundTrips) {
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        double d = std::bit_cast<double>(x);
        double back = extendedToDouble(doubleToExtended(d));
        if (std::isnan(d)) {
            ASSERT_TRUE(std::isnan(back));
            ASSERT_EQ(std::signbit(back), std::signbit(d));
        } else {
            ASSERT_EQ(bitsOf(back), bitsOf(d)) << std::hex << x;
        }
    }
}

TEST(ExtendedReal, WiderValuesRoundToNearestEven) {
    struct Case {
        uint64_t mantissa;
        uint16_t signExponent;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const Case cases[] = {
        {0xC90FDAA22168C235ull, 0x4000, M_PI},
        {0x8000000000000400ull, 0x3FFF, 1.0},                         // tie, even below
        {0x8000000000000C00ull, 0x3FFF, 1.0 + std::ldexp(1.0, -51)},  // tie, even above
        {0x8000000000000401ull, 0x3FFF, 1.0 + std::ldexp(1.0, -52)},
        {0xFFFFFFFFFFFFFFFFull, 0x3FFF, 2.0},  // carry into the exponent
        {0x8000000000000000ull, 0x7FFE, inf},
        {0xFFFFFFFFFFFFFFFFull, 0xC3FE, -inf},  // rounds past the largest double
        {0x8000000000000000ull, 0x3BCC, 0.0},   // half the smallest denormal
        {0x8000000000000001ull, 0x3BCC, tiny},
        {0x8000000000000000ull, 0x0001, 0.0},
        {0x0000000000000001ull, 0x8000, -0.0},  // extended denormal
        {0xFFFFFFFFFFFFFFFFull, 0x3C00, std::numeric_limits<double>::min()},
    };
    for (const Case& c : cases) {
        double got = extendedToDouble(ext(c.mantissa, c.signExponent));
        EXPECT_EQ(bitsOf(got), bitsOf(c.expected))
            << std::hex << c.mantissa << " " << c.signExponent;
    }
}

TEST(ExtendedReal, InvalidEncodingsReadAsNaN) {
    EXPECT_TRUE(std::isnan(extendedToDouble(ext(0x4000000000000000ull, 0x3FFF))));  // unnormal
    EXPECT_TRUE(std::isnan(extendedToDouble(ext(0, 0x7FFF))));  // pseudo-infinity
    EXPECT_TRUE(std::isnan(extendedToDouble(ext(0x0000000000000001ull, 0x7FFF))));  // pseudo-NaN
    EXPECT_TRUE(std::isnan(extendedToDouble(ext(0, 0x1234))));                      // unnormal zero
    double nan = extendedToDouble(ext(0x8000000000000001ull, 0xFFFF));  // signalling payload
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_TRUE(std::signbit(nan));
}

}  // namespace
}  // namespace kx::platform
