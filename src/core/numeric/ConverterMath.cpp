#include "core/numeric/ConverterMath.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric/Numeric.hpp"

namespace kx {

namespace {

constexpr double kPiOver3 = 1.0471975511965976;
constexpr double kTwoPiOver3 = 2.0943951023931953;
constexpr double kSqrt2 = 1.4142135623730951;

}  // namespace

double ConverterTanPhi(double alpha, double Id, double Xc, double Eac, double bridges, double Vd) {
    if (alpha > kPiOver3) {
        const double vdo = 3.0 * kSqrt2 / kPi * Eac * bridges;
        if (vdo <= std::fabs(Vd * 1e-5)) return 0.0;
        const double c = std::clamp(Vd / vdo, -1.0, 1.0);
        return std::tan(std::acos(c));
    }
    if (Eac < 1e-5) return 0.0;
    if (std::fabs(Id) < 1e-8 || Xc < 1e-8) return Tangent(alpha);
    const double c = std::clamp(std::cos(alpha) - kSqrt2 * Id * Xc / Eac, -1.0, 1.0);
    const double delta = std::acos(c);
    double mu;
    if (delta > kTwoPiOver3) {
        mu = kTwoPiOver3 - alpha;
    } else if (alpha > delta) {
        mu = 0.0;
    } else {
        mu = delta - alpha;
    }
    if (std::fabs(mu) > 1e-5) {
        return (2.0 * mu + std::sin(2.0 * alpha) - std::sin(2.0 * (alpha + mu))) /
               (std::cos(2.0 * alpha) - std::cos(2.0 * (alpha + mu)));
    }
    return Tangent(alpha);
}

double ComplexTimesConjParts(const VmDComplex& z1, const VmDComplex& z2, double& first,
                             double& second) {
    return ComplexTimesConjPartsOfReals(z1.re, z1.im, z2.re, z2.im, first, second);
}

double ComplexTimesConjPartsOfReals(double a, double b, double c, double d, double& first,
                                    double& second) {
    first = b * c - a * d;
    second = a * c + b * d;
    return second;
}

double ComplexTimesConj(const VmDComplex& z, double im, double re, VmDComplex& w) {
    const double wr = z.re * re + z.im * im;
    const double wi = z.im * re - z.re * im;
    w.re = wr;
    w.im = wi;
    return wi;
}

}  // namespace kx
