#include "core/numeric/Complex.hpp"

#include <cstdint>

namespace kx {

namespace {
// The magnitude power of the complex power: 1 for x = 0, 0 for a zero base
// with x > 0, repeated multiplication (by squaring) for a whole exponent,
// otherwise e^(x ln base).
double magnitudePower(double base, double x) {
    if (x == 0.0) return 1.0;
    if (base == 0.0 && x > 0.0) return 0.0;
    if (std::trunc(x) == x && std::fabs(x) <= 2147483647.0) {
        // Whole exponent: binary powering keeps negative bases meaningful.
        int64_t n = static_cast<int64_t>(x);
        uint64_t y = static_cast<uint64_t>(n < 0 ? -n : n);
        double b = base;
        double result = 1.0;
        while (y > 0) {
            while ((y & 1u) == 0) {
                y >>= 1;
                b *= b;
            }
            --y;
            result *= b;
        }
        return n < 0 ? 1.0 / result : result;
    }
    return std::exp(x * std::log(base));
}
}  // namespace

VmDComplex VmDComplex::Sqrt() const {
    double r = std::sqrt(Magnitude());
    double t = Angle() / 2;
    return {r * std::cos(t), r * std::sin(t)};
}

VmDComplex VmDComplex::Power(double x) const {
    double m = magnitudePower(Magnitude(), x);
    double t = Angle() * x;
    return {m * std::cos(t), m * std::sin(t)};
}

VmDComplex VmDComplex::Exp() const {
    double e = std::exp(re);
    return {e * std::cos(im), e * std::sin(im)};
}

VmDComplex VmDComplex::Rotate(double a) const {
    return ComplexFromPolar(Magnitude(), Angle() + a);
}

VmDComplex VmDComplex::RotateBack(double a) const {
    return ComplexFromPolar(Magnitude(), Angle() - a);
}

VmDComplex ComplexCosh(const VmDComplex& z) {
    double ep = std::exp(z.re), en = std::exp(-z.re);
    double ch = (ep + en) / 2, sh = (ep - en) / 2;
    return {ch * std::cos(z.im), sh * std::sin(z.im)};
}

VmDComplex ComplexSinh(const VmDComplex& z) {
    double ep = std::exp(z.re), en = std::exp(-z.re);
    double ch = (ep + en) / 2, sh = (ep - en) / 2;
    return {sh * std::cos(z.im), ch * std::sin(z.im)};
}

VmDComplex ComplexTanh(const VmDComplex& z) {
    return ComplexSinh(z).Divide(ComplexCosh(z));
}

VmDComplex ComplexArcCosh(const VmDComplex& z) {
    VmDComplex w = z.Add(z.Multiply(z).Add({-1.0, 0.0}).Sqrt());
    return {std::log(w.Magnitude()), w.Angle()};
}

}  // namespace kx
