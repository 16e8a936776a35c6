#include "core/numeric/ConverterMath.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kx {
namespace {

constexpr double kPiOver3 = 1.0471975511965976;

TEST(ConverterTanPhi, LargeFiringAnglesFollowTheVoltageRatio) {
    const double eac = 100, bridges = 2;
    const double vdo = 3 * std::sqrt(2.0) / 3.141592653589793 * eac * bridges;
    const double alpha = 1.2;
    EXPECT_NEAR(ConverterTanPhi(alpha, 1, 10, eac, bridges, vdo), 0.0, 1e-7);
    EXPECT_NEAR(ConverterTanPhi(alpha, 1, 10, eac, bridges, vdo / 2), std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(ConverterTanPhi(alpha, 1, 10, eac, bridges, -vdo / 2), -std::sqrt(3.0), 1e-12);
    EXPECT_GT(ConverterTanPhi(alpha, 1, 10, eac, bridges, 0), 1e15);  // tan(pi/2)
    // A ratio beyond 1 is held at 1.
    EXPECT_NEAR(ConverterTanPhi(alpha, 1, 10, eac, bridges, 2 * vdo), 0.0, 1e-7);
    EXPECT_EQ(ConverterTanPhi(alpha, 1, 10, 0, bridges, 100), 0.0);
    EXPECT_EQ(ConverterTanPhi(alpha, 1, 10, 0, bridges, 0), 0.0);
}

TEST(ConverterTanPhi, SmallFiringAnglesUseTheCommutationOverlap) {
    // No current or no reactance: no overlap, tan(alpha) whatever the rest.
    EXPECT_NEAR(ConverterTanPhi(0.2, 0, 10, 100, 2, 50), 0.2027100355086725, 1e-15);
    EXPECT_NEAR(ConverterTanPhi(0.2, 1, 0, 100, 2, 50), std::tan(0.2), 1e-15);
    EXPECT_EQ(ConverterTanPhi(0.2, 1, 10, 5e-6, 2, 50), 0.0);
    // Overlap delta - alpha = 0.31994 rad.
    EXPECT_NEAR(ConverterTanPhi(0.3, 1, 10, 100, 2, 50), 0.5171121744375632, 1e-12);
    // alpha = pi/3 still takes the overlap formula.
    EXPECT_NEAR(ConverterTanPhi(kPiOver3, 1, 10, 100, 2, 50), 2.1012254874119525, 1e-12);
    // Commutation ending beyond 2pi/3 (and c held at -1) caps the overlap.
    EXPECT_NEAR(ConverterTanPhi(0.3, 1, 1000, 100, 2, 50), 3.7873109463733377, 1e-12);
    EXPECT_NEAR(ConverterTanPhi(0.3, 1, 113, 100, 2, 50), 3.7873109463733377, 1e-12);
    // A negative current ends commutation before alpha: no overlap.
    EXPECT_NEAR(ConverterTanPhi(0.3, -1, 10, 100, 2, 50), std::tan(0.3), 1e-15);
}

TEST(ConverterFrameProducts, RotationIntoTheMachineFrame) {
    double first, second;
    EXPECT_EQ(ComplexTimesConjParts({0, 1}, {3, 4}, first, second), 4.0);
    EXPECT_EQ(first, 3.0);
    EXPECT_EQ(second, 4.0);
    // z1 conj z2 = (1 + 2j)(3 - 5j) = 13 + 1j
    EXPECT_EQ(ComplexTimesConjPartsOfReals(1, 2, 3, 5, first, second), 13.0);
    EXPECT_EQ(first, 1.0);

    VmDComplex w;
    EXPECT_EQ(ComplexTimesConj({1, 2}, 0, 1, w), 2.0);
    EXPECT_EQ(w.re, 1.0);
    EXPECT_EQ(w.im, 2.0);
    // (1 + 2j)(3 - 5j): imaginary part passed first.
    EXPECT_EQ(ComplexTimesConj({1, 2}, 5, 3, w), 1.0);
    EXPECT_EQ(w.re, 13.0);
    EXPECT_EQ(w.im, 1.0);
}

}  // namespace
}  // namespace kx
