#pragma once
// Double-precision complex number of the network solution and the engine:
// a plain 16-byte record, real part first in memory and in every stream.
// All operations are plain arithmetic on the two parts; none tests for a
// zero divisor (the process runs with floating-point exceptions masked, so a
// zero divisor yields infinities or NaN). Angles are in radians.
#include <cmath>

namespace kx {

struct VmDComplex {
    double re;
    double im;

    bool IsZero() const { return re == 0 && im == 0; }
    bool IsEqual(const VmDComplex& w) const { return re == w.re && im == w.im; }
    bool Equals(const VmDComplex& w) const { return IsEqual(w); }
    void SetValue(double x, double y) {
        re = x;
        im = y;
    }
    void SetImag(double y) { im = y; }
    VmDComplex AddParts(double x, double y) const { return {re + x, im + y}; }
    void IncParts(double x, double y) {
        re += x;
        im += y;
    }
    void IncReal(double x) { re += x; }
    void IncImag(double y) { im += y; }
    VmDComplex Add(const VmDComplex& w) const { return {re + w.re, im + w.im}; }
    VmDComplex Subtract(const VmDComplex& w) const { return {re - w.re, im - w.im}; }
    VmDComplex SubtractParts(double x, double y) const { return {re - x, im - y}; }
    void Inc(const VmDComplex& w) {
        re += w.re;
        im += w.im;
    }
    void Dec(const VmDComplex& w) {
        re -= w.re;
        im -= w.im;
    }
    double Magnitude() const { return std::sqrt(re * re + im * im); }
    double MagnitudeSquared() const { return re * re + im * im; }
    double Angle() const { return std::atan2(im, re); }
    VmDComplex Multiply(const VmDComplex& w) const {
        return {re * w.re - im * w.im, im * w.re + re * w.im};
    }
    // Division through the reciprocal of the divisor's squared magnitude.
    VmDComplex Divide(const VmDComplex& w) const {
        double e = 1.0 / (w.re * w.re + w.im * w.im);
        return {(re * w.re + im * w.im) * e, (-re * w.im + im * w.re) * e};
    }
    VmDComplex Negative() const { return {0 - re, 0 - im}; }
    VmDComplex Scale(double x) const { return {re * x, im * x}; }
    void ScaleInPlace(double x) {
        re *= x;
        im *= x;
    }
    // Self times (j x).
    VmDComplex MultiplyByJ(double x) const { return {(0 - im) * x, re * x}; }
    VmDComplex Conjugate() const { return {re, 0 - im}; }
    void ConjugateInPlace() { im = 0 - im; }
    // Division by the squared magnitude (not by its reciprocal).
    VmDComplex Reciprocal() const {
        double d = re * re + im * im;
        return {re / d, (0 - im) / d};
    }
    VmDComplex Square() const { return {re * re - im * im, (re * 2) * im}; }
    // Principal square root, through the polar form.
    VmDComplex Sqrt() const;
    // Magnitude to the power x, angle times x.
    VmDComplex Power(double x) const;
    VmDComplex Exp() const;
    VmDComplex Rotate(double a) const;
    VmDComplex RotateBack(double a) const;
};

inline VmDComplex operator+(const VmDComplex& a, const VmDComplex& b) {
    return a.Add(b);
}
inline VmDComplex operator-(const VmDComplex& a, const VmDComplex& b) {
    return a.Subtract(b);
}
inline VmDComplex operator*(const VmDComplex& a, const VmDComplex& b) {
    return a.Multiply(b);
}
inline VmDComplex operator/(const VmDComplex& a, const VmDComplex& b) {
    return a.Divide(b);
}


inline void ComplexClear(VmDComplex& z) {
    z = {0.0, 0.0};
}
inline void ComplexSet(VmDComplex& z, double x, double y) {
    z = {x, y};
}
inline void ComplexAddTo(VmDComplex& z, const VmDComplex& w) {
    z.Inc(w);
}
inline void ComplexNegate(VmDComplex& z) {
    z = {0 - z.re, 0 - z.im};
}
inline VmDComplex ComplexScaleBy(VmDComplex& z, double x) {
    z.ScaleInPlace(x);
    return z;
}
inline double ComplexMagnitude(const VmDComplex& z) {
    return z.Magnitude();
}
inline VmDComplex ComplexFromPolar(double m, double a) {
    return {m * std::cos(a), m * std::sin(a)};
}
inline VmDComplex ComplexMultiply(const VmDComplex& a, const VmDComplex& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
// The product with each input part first rounded to single precision.
inline void ComplexMultiplySingle(VmDComplex& z, const VmDComplex& a, const VmDComplex& b) {
    double ar = static_cast<float>(a.re), ai = static_cast<float>(a.im);
    double br = static_cast<float>(b.re), bi = static_cast<float>(b.im);
    z = {ar * br - ai * bi, ar * bi + ai * br};
}
inline VmDComplex ComplexDivide(const VmDComplex& a, const VmDComplex& b) {
    return a.Divide(b);
}
inline void ComplexQuotient(VmDComplex& z, const VmDComplex& a, const VmDComplex& b) {
    double d = b.re * b.re + b.im * b.im;
    z = {(a.re * b.re + a.im * b.im) / d, (-a.re * b.im + a.im * b.re) / d};
}
inline VmDComplex ComplexReciprocal(const VmDComplex& z) {
    double e = 1.0 / (z.re * z.re + z.im * z.im);
    return {z.re * e, (0 - z.im) * e};
}
inline void ComplexInvert(VmDComplex& z) {
    z = z.Reciprocal();
}
inline void ComplexSqrtInPlace(VmDComplex& z) {
    z = z.Sqrt();
}
// Parallel combination of two impedances: a b / (a + b).
inline VmDComplex ComplexParallel(const VmDComplex& a, const VmDComplex& b) {
    return ComplexDivide(ComplexMultiply(a, b), a.Add(b));
}
VmDComplex ComplexCosh(const VmDComplex& z);
VmDComplex ComplexSinh(const VmDComplex& z);
VmDComplex ComplexTanh(const VmDComplex& z);
VmDComplex ComplexArcCosh(const VmDComplex& z);

}  // namespace kx
