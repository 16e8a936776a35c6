#include "core/numeric/Complex.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kx {
namespace {

void expectNear(const VmDComplex& z, double re, double im) {
    EXPECT_NEAR(z.re, re, 1e-12);
    EXPECT_NEAR(z.im, im, 1e-12);
}

TEST(Complex, ArithmeticMatchesTheFormulas) {
    VmDComplex a{1, 2}, b{3, -1};
    VmDComplex p = ComplexMultiply(a, b);
    EXPECT_TRUE(p.IsEqual({5, 5}));
    EXPECT_TRUE(a.Multiply(b).IsEqual(p));
    expectNear(ComplexDivide(p, b), 1, 2);
    expectNear(p.Divide(b), 1, 2);
    VmDComplex q{};
    ComplexQuotient(q, p, b);
    expectNear(q, 1, 2);
    expectNear(ComplexParallel({2, 0}, {2, 0}), 1, 0);
    EXPECT_TRUE(VmDComplex({2, 3}).MultiplyByJ(1).IsEqual({-3, 2}));
    EXPECT_TRUE(VmDComplex({-0.0, 0}).IsZero());
    expectNear(ComplexReciprocal({0, 2}), 0, -0.5);
    expectNear(VmDComplex({0, 2}).Reciprocal(), 0, -0.5);
    EXPECT_TRUE(VmDComplex({3, 4}).Square().IsEqual({-7, 24}));
    EXPECT_EQ(VmDComplex({3, 4}).Magnitude(), 5);
    EXPECT_EQ(VmDComplex({3, 4}).MagnitudeSquared(), 25);

    // Negation by "0 - x" keeps a zero part at +0.
    VmDComplex z{0.0, 1.0};
    ComplexNegate(z);
    EXPECT_FALSE(std::signbit(z.re));
    EXPECT_EQ(z.im, -1);
    EXPECT_FALSE(std::signbit(VmDComplex({1.0, 0.0}).Conjugate().im));

    // No zero tests: a zero divisor gives infinities or NaN.
    VmDComplex inf = VmDComplex({1, 0}).Reciprocal().Add(ComplexReciprocal({0, 0}));
    EXPECT_FALSE(std::isfinite(inf.re));

    VmDComplex single{};
    ComplexMultiplySingle(single, {0.1, 0}, {1, 0});
    EXPECT_EQ(single.re, static_cast<double>(0.1f));
}

TEST(Complex, PolarAndTranscendentalForms) {
    expectNear(VmDComplex({-4, 0}).Sqrt(), 0, 2);
    expectNear(VmDComplex({3, 4}).Sqrt(), 2, 1);
    EXPECT_EQ(VmDComplex({-1, 0}).Angle(), M_PI);
    EXPECT_EQ(VmDComplex({0, 0}).Angle(), 0);
    expectNear(ComplexArcCosh({1, 0}), 0, 0);
    expectNear(VmDComplex({0, 1}).Power(2), -1, 0);
    expectNear(VmDComplex({4, 0}).Power(0.5), 2, 0);
    expectNear(VmDComplex({0, 0}).Power(0), 1, 0);
    expectNear(VmDComplex({0, M_PI}).Exp(), -1, 0);
    expectNear(VmDComplex({1, 0}).Rotate(M_PI / 2), 0, 1);
    expectNear(VmDComplex({0, 1}).RotateBack(M_PI / 2), 1, 0);
    expectNear(ComplexFromPolar(2, M_PI), -2, 0);
    expectNear(ComplexCosh({0, 0}), 1, 0);
    expectNear(ComplexSinh({0, M_PI / 2}), 0, 1);
    expectNear(ComplexTanh({1, 0}), std::tanh(1.0), 0);

    // The magnitude power: whole exponents by repeated multiplication.
    EXPECT_EQ(VmDComplex({2, 0}).Power(10).re, 1024);
    EXPECT_EQ(VmDComplex({2, 0}).Power(-2).re, 0.25);
    EXPECT_EQ(VmDComplex({0, 0}).Power(3).re, 0);
    expectNear(VmDComplex({0, 0}).Power(0), 1, 0);
    EXPECT_NEAR(VmDComplex({2, 0}).Power(0.5).re, std::sqrt(2.0), 1e-15);
}

}  // namespace
}  // namespace kx
