#include "core/numeric/Numeric.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kx {
namespace {

TEST(NumericAngles, WrapAndQuadrantsOnHandValues) {
    struct Case {
        double in, expected;
    };
    for (const Case& c : std::vector<Case>{{3 * kPi / 2, -kPi / 2},
                                           {-3 * kPi / 2, kPi / 2},
                                           {kPi / 4, kPi / 4},
                                           {5 * kPi, kPi},
                                           {2 * kTwoPi + 0.5, 0.5},
                                           {-2 * kTwoPi - 0.5, -0.5}}) {
        EXPECT_NEAR(NormalizeAngleRadians(c.in), c.expected, 1e-12) << c.in;
    }
    EXPECT_NEAR(AngleRemainderTwoPi(-7), -7 + kTwoPi, 1e-12);
    EXPECT_NEAR(AngleRemainderTwoPi(7), 7 - kTwoPi, 1e-12);

    struct Quad {
        double y, x, expected;
    };
    for (const Quad& q : std::vector<Quad>{{0, -1, kPi},
                                           {-1, 0, -kPi / 2},
                                           {0, 0, kPi / 2},
                                           {1, 1, kPi / 4},
                                           {1, -1, 3 * kPi / 4},
                                           {-1, -1, -3 * kPi / 4},
                                           {-1, 1, -kPi / 4}}) {
        EXPECT_NEAR(ArcTan2Quadrant(q.y, q.x), q.expected, 1e-12) << q.y << "," << q.x;
    }
}

TEST(NumericAngles, InverseTrigonometryAndDomainErrors) {
    EXPECT_DOUBLE_EQ(ArcCosOfMagnitude(0), kPi / 2);
    EXPECT_NEAR(ArcCosOfMagnitude(0.5), std::acos(0.5), 1e-12);
    EXPECT_NEAR(ArcCosOfMagnitude(-0.5), std::acos(0.5), 1e-12);  // of the magnitude
    EXPECT_DOUBLE_EQ(ArcCosOfMagnitude(1), 0.0);
    EXPECT_TRUE(std::isnan(ArcCosOfMagnitude(2)));
    EXPECT_DOUBLE_EQ(ArcSinReal(1), kPi / 2);
    EXPECT_DOUBLE_EQ(ArcSinReal(-1), -kPi / 2);
    EXPECT_NEAR(ArcSinReal(0.5), kPi / 6, 1e-12);
    EXPECT_TRUE(std::isnan(ArcSinReal(1.5)));
    EXPECT_NEAR(Tangent(kPi / 4), 1.0, 1e-12);
}

TEST(NumericPowers, PowersLogarithmsAndDigitCounts) {
    EXPECT_EQ(RealPower(0, 0), 1.0);
    EXPECT_EQ(RealPower(0, 2), 0.0);
    EXPECT_EQ(RealPower(0, -1), 0.0);
    EXPECT_EQ(RealPower(5, 0), 1.0);
    EXPECT_EQ(RealPower(-3, 1), -3.0);
    EXPECT_EQ(RealPower(-3, 2), 9.0);
    EXPECT_EQ(RealPower(-3, 3), -27.0);
    EXPECT_EQ(RealPower(-3, 4), 81.0);
    EXPECT_NEAR(RealPower(2, 0.5), std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(RealPower(2, 10), 1024.0, 1e-9);
    // A negative base with any other exponent has no real logarithm.
    EXPECT_TRUE(std::isnan(RealPower(-2, 5)));
    EXPECT_TRUE(std::isnan(RealPower(-2, 0.5)));

    EXPECT_NEAR(Log10Real(1000), 3.0, 1e-15);
    EXPECT_NEAR(Log2Real(8), 3.0, 1e-15);
    EXPECT_TRUE(std::isnan(Log10Real(-1)));
    EXPECT_TRUE(std::isinf(Log2Real(0)));

    struct Digits {
        double x;
        int expected;
    };
    for (const Digits& d : std::vector<Digits>{{0, 1},
                                               {100, 3},
                                               {150, 3},
                                               {99.9, 2},
                                               {9.5, 1},
                                               {1, 1},
                                               {-1000, 4},
                                               {0.5, 0},
                                               {0.05, -1},
                                               {1e15, 16}}) {
        EXPECT_EQ(IntegerDigitCount(d.x), d.expected) << d.x;
    }
}

TEST(NumericComplex, ReciprocalAndHyperbolicParts) {
    double rr, ri;
    EXPECT_TRUE(ComplexReciprocalParts(3, 4, rr, ri));
    EXPECT_DOUBLE_EQ(rr, 3.0 / 25);
    EXPECT_DOUBLE_EQ(ri, -4.0 / 25);
    rr = ri = 7;
    EXPECT_FALSE(ComplexReciprocalParts(0, 0, rr, ri));
    EXPECT_EQ(rr, 0.0);
    EXPECT_EQ(ri, 0.0);
    EXPECT_EQ(SafeReciprocal(0), 0.0);
    EXPECT_EQ(SafeReciprocal(4), 0.25);

    // sinh(a + jb) = sinh a cos b + j cosh a sin b, and tanh = sinh / cosh.
    const double a = 0.7, b = -1.2;
    const VmDComplex s = ComplexSinhParts(a, b);
    const VmDComplex c = ComplexCoshParts(a, b);
    EXPECT_NEAR(s.re, std::sinh(a) * std::cos(b), 1e-14);
    EXPECT_NEAR(s.im, std::cosh(a) * std::sin(b), 1e-14);
    EXPECT_NEAR(c.re, std::cosh(a) * std::cos(b), 1e-14);
    EXPECT_NEAR(c.im, std::sinh(a) * std::sin(b), 1e-14);
    const VmDComplex t = ComplexTanhParts(a, b);
    // t * cosh must give sinh back.
    EXPECT_NEAR(t.re * c.re - t.im * c.im, s.re, 1e-13);
    EXPECT_NEAR(t.re * c.im + t.im * c.re, s.im, 1e-13);
    const VmDComplex t0 = ComplexTanhParts(0.5, 0);
    EXPECT_NEAR(t0.re, std::tanh(0.5), 1e-15);
    EXPECT_EQ(t0.im, 0.0);
}

TEST(NumericEquations, QuadraticRealComplexAndDoubleRoots) {
    double r1, r2;
    bool cx;
    SolveQuadratic(1, -3, 2, r1, r2, cx);
    EXPECT_FALSE(cx);
    EXPECT_DOUBLE_EQ(r1, 2);
    EXPECT_DOUBLE_EQ(r2, 1);
    SolveQuadratic(1, 2, 5, r1, r2, cx);
    EXPECT_TRUE(cx);
    EXPECT_DOUBLE_EQ(r1, -1);
    EXPECT_DOUBLE_EQ(r2, 2);
    SolveQuadratic(1, -4, 4, r1, r2, cx);  // double root reported as a pair
    EXPECT_TRUE(cx);
    EXPECT_DOUBLE_EQ(r1, 2);
    EXPECT_DOUBLE_EQ(r2, 0);
}

TEST(NumericEquations, CubicRootsAndTheirOrder) {
    struct Case {
        double a, b, c, d;
        double r1, r2, r3;
        bool complex;
    };
    const std::vector<Case> cases = {
        {1, -6, 11, -6, 1, 2, 3, false},
        {1, 0, -1, 0, 1, 0, -1, false},  // positive root below 1.5 moves first
        {1, 0, 0, 1, -1, 0.5, 0.5, true},
        {0, 1, -3, 2, 2, 1, 0, false},  // through the quadratic
        {0, 0, 2, -4, 2, 0, 0, false},  // linear
        {0, 0, 0, 5, 0, 0, 0, false},
        {2, -12, 22, -12, 1, 2, 3, false},  // scaled leading coefficient
        {1, 2, -5, -6, 2, -1, -3, false},   // roots -3, -1, 2
        {1, -3, 3, -1, 1, 1, 1, true},      // triple root
        {1, -5, 8, -4, 1, 2, 2, true},      // double root 2 and root 1
    };
    for (const Case& k : cases) {
        double r1 = 9, r2 = 9, r3 = 9;
        bool cx = !k.complex;
        SolveCubic(k.a, k.b, k.c, k.d, r1, r2, r3, cx);
        SCOPED_TRACE(testing::Message() << k.a << " " << k.b << " " << k.c << " " << k.d);
        EXPECT_EQ(cx, k.complex);
        EXPECT_NEAR(r1, k.r1, 1e-6);
        EXPECT_NEAR(r2, k.r2, 1e-6);
        EXPECT_NEAR(r3, k.r3, 1e-6);
    }
}

TEST(NumericEquations, CubicNearADoubleRootStaysFinite) {
    // Roots 0.393 (double, up to rounding) and -0.786: the rounded cosine
    // argument lands just beyond -1 although the discriminant is negative.
    double r1, r2, r3;
    bool cx;
    SolveCubic(1, 7.8600004282947111e-10, -0.46334700061779605, 0.12139691412139693, r1, r2, r3,
               cx);
    EXPECT_FALSE(cx);
    EXPECT_NEAR(r1, 0.393, 1e-6);
    EXPECT_NEAR(r2, 0.393, 1e-6);
    EXPECT_NEAR(r3, -0.786, 1e-6);
}

TEST(NumericEquations, Determinants) {
    EXPECT_EQ(Determinant2x2(1, 2, 3, 4), -2.0);
    EXPECT_EQ(Determinant3x3(2, 0, 1, 1, 3, 2, 1, 1, 1), 2 * (3 - 2) - 0 + 1 * (1 - 3));
    EXPECT_EQ(Determinant3x3(1, 2, 3, 4, 5, 6, 7, 8, 9), 0.0);
}

TEST(NumericClamp, ClampFamiliesOnTheirEdges) {
    bool clamped;
    EXPECT_EQ(ClampReport(5, 0, 3, clamped), 3);
    EXPECT_TRUE(clamped);
    EXPECT_EQ(ClampReport(-1, 0, 3, clamped), 0);
    EXPECT_TRUE(clamped);
    EXPECT_EQ(ClampReport(2, 0, 3, clamped), 2);
    EXPECT_FALSE(clamped);
    EXPECT_EQ(ClampReport(5, 4, 3, clamped), 5);  // lo above hi: left alone
    EXPECT_FALSE(clamped);
    // lo above hi by less than the tolerance still clamps.
    EXPECT_EQ(ClampReport(5, 3 + 5e-8, 3, clamped), 3);
    EXPECT_TRUE(clamped);
    EXPECT_EQ(ClampToRange(-2, -1, 1), -1);
    EXPECT_EQ(ClampSingle(2.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(ClampSingle(2.5f, 3.0f, 1.0f), 2.5f);

    uint8_t side;
    bool atBound;
    EXPECT_EQ(ClampWithSide(5, 0, 3, side, atBound), 3);
    EXPECT_EQ(side, 1);
    EXPECT_FALSE(atBound);
    EXPECT_EQ(ClampWithSide(3 + 5e-8, 0, 3, side, atBound), 3);
    EXPECT_EQ(side, 1);
    EXPECT_TRUE(atBound);
    EXPECT_EQ(ClampWithSide(-1, 0, 3, side, atBound), 0);
    EXPECT_EQ(side, 2);
    EXPECT_FALSE(atBound);
    EXPECT_EQ(ClampWithSide(0, 0, 3, side, atBound), 0);
    EXPECT_EQ(side, 2);
    EXPECT_TRUE(atBound);
    EXPECT_EQ(ClampWithSide(1, 0, 3, side, atBound), 1);
    EXPECT_EQ(side, 0);
    EXPECT_FALSE(atBound);

    EXPECT_EQ(ClampInteger(5, 4, 3), 5);
    EXPECT_EQ(ClampInteger(5, 0, 3), 3);
    EXPECT_EQ(ClampInteger(-5, 0, 3), 0);
    EXPECT_EQ(ClampInteger(2, 0, 3), 2);
}

TEST(NumericSelect, WrapDeadBandCompareAndSelection) {
    EXPECT_NEAR(WrapIntoRange(370, 0, 360), 10, 1e-9);
    EXPECT_NEAR(WrapIntoRange(-10, 0, 360), 350, 1e-9);
    EXPECT_NEAR(WrapIntoRange(360, 0, 360), 360, 1e-9);
    EXPECT_NEAR(WrapIntoRange(720, 0, 360), 0, 1e-9);
    EXPECT_NEAR(WrapIntoRange(-200, -180, 180), 160, 1e-9);
    EXPECT_NEAR(WrapIntoRange(42, 5, 5), 42, 1e-9);

    EXPECT_EQ(DeadBand(3, 1), 2);
    EXPECT_EQ(DeadBand(-3, 1), -2);
    EXPECT_EQ(DeadBand(0.5, 1), 0);
    EXPECT_EQ(DeadBand(-1, 1), 0);

    EXPECT_EQ(CompareWithin(5, 4, 0.5), 1);
    EXPECT_EQ(CompareWithin(5, 6, 0.5), -1);
    EXPECT_EQ(CompareWithin(5, 5.4, 0.5), 0);
    EXPECT_EQ(CompareWithin(5, 4.6, 0.5), 0);

    const std::vector<double> v = {3, -2, 7, -2.5};
    EXPECT_EQ(MinOfReals(v), -2.5);
    EXPECT_EQ(MinOfReals(std::span<const double>(v.data(), 1)), 3);
    EXPECT_EQ(MinReal(2, -1), -1);
    EXPECT_EQ(MinInteger(2, -1), -1);
    EXPECT_EQ(MaxInteger(2, -1), 2);

    double a = 1, b = 2;
    SwapDoubles(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    int32_t i = 1, j = 2;
    SwapIntegers(i, j);
    EXPECT_EQ(i, 2);
    float f = 1, g = 2;
    SwapSingles(f, g);
    EXPECT_EQ(f, 2);

    // current, setOn, setOff -> result
    EXPECT_TRUE(ResolveToggle(true, true, true));
    EXPECT_FALSE(ResolveToggle(false, true, true));
    EXPECT_TRUE(ResolveToggle(false, true, false));
    EXPECT_FALSE(ResolveToggle(true, false, true));
    EXPECT_FALSE(ResolveToggle(true, false, false));
    EXPECT_TRUE(ResolveToggle(false, false, false));

    EXPECT_EQ(ValidOrNextIndex(4, 5, 7), 0);
    EXPECT_EQ(ValidOrNextIndex(1, 5, 3), 3);
    EXPECT_EQ(ValidOrNextIndex(1, 5, -1), 2);
    EXPECT_EQ(ValidOrNextIndex(1, 5, 5), 2);

    EXPECT_TRUE(NormalizeBoolean(2));
    EXPECT_FALSE(NormalizeBoolean(0));
    EXPECT_FALSE(RealToBoolean(0.5f));  // ties to even
    EXPECT_TRUE(RealToBoolean(1.5f));
    EXPECT_TRUE(RealToBoolean(0.51f));
    EXPECT_FALSE(RealToBoolean(-0.49f));
}

TEST(NumericBinomials, TermsAndCoefficients) {
    EXPECT_NEAR(BinomialTerm(4, 2, 0.1), 0.06, 1e-15);
    EXPECT_DOUBLE_EQ(BinomialTerm(10, 5, 1), 252);
    EXPECT_EQ(BinomialTerm(11, 1, 2), 1);
    EXPECT_EQ(BinomialTerm(0, 0, 2), 1);
    EXPECT_EQ(BinomialTerm(3, 0, 0), 1);  // 0^0 = 1
    EXPECT_EQ(BinomialTerm(3, 3, 2), 8);
    EXPECT_EQ(BinomialTerm(3, 4, 2), 0);  // no s^4 term in (1 + xs)^3

    EXPECT_EQ(BinomialCoefficient(5, 2), 10);
    EXPECT_EQ(BinomialCoefficient(2, 5), -1);
    EXPECT_EQ(BinomialCoefficient(20, 10), 184756);
    EXPECT_EQ(BinomialCoefficient(30, 15), 155117536);  // single precision
    EXPECT_EQ(BinomialCoefficient(7, 0), 1);
    EXPECT_EQ(BinomialCoefficient(7, 7), 1);
    EXPECT_EQ(BinomialCoefficient(5, -1), 0);
    EXPECT_EQ(BinomialCoefficient(200, 100), INT32_MAX);  // does not fit
}

TEST(NumericBits, WordBitsThroughBothBytes) {
    EXPECT_TRUE(IsBitSetInWord(0x0001, 1));
    EXPECT_TRUE(IsBitSetInWord(0x0080, 8));
    EXPECT_TRUE(IsBitSetInWord(0x0100, 9));
    EXPECT_TRUE(IsBitSetInWord(0x8000, 16));
    EXPECT_FALSE(IsBitSetInWord(0xFFFF, 0));
    EXPECT_FALSE(IsBitSetInWord(0xFFFF, 17));
    EXPECT_FALSE(IsBitSetInWord(0x00FF, 9));

    uint16_t w = 0;
    SetBitInWord(w, 1, true);
    SetBitInWord(w, 16, true);
    SetWordBit(w, 9, true);
    EXPECT_EQ(w, 0x8101);
    SetBitInWord(w, 16, false);
    EXPECT_EQ(w, 0x0101);
    SetBitInWord(w, 0, true);
    SetWordBit(w, 17, true);
    EXPECT_EQ(w, 0x0101);
}

}  // namespace
}  // namespace kx
