#pragma once
// Small free numeric routines used throughout the system: angle arithmetic,
// powers and logarithms, guarded reciprocals, complex hyperbolic functions on
// separate parts, roots of quadratic and cubic equations, determinants,
// clamping and wrapping, binomials, tolerance comparison and bits of 16-bit
// words.
//
// The process runs with floating-point exceptions masked: arguments outside a
// routine's mathematical domain (the logarithm or square root of a negative
// number, a zero leading coefficient) give an infinity or a NaN, never a trap.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/numeric/Complex.hpp"

namespace kx {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

// ---- Angles, powers and logarithms ----

// Angle wrapped into -pi..pi.
double NormalizeAngleRadians(double x);
// frac(x / 2pi) * 2pi, keeping the sign of x.
double AngleRemainderTwoPi(double x);
// Four-quadrant arc tangent in -pi..pi; (0, 0) gives pi/2.
double ArcTan2Quadrant(double y, double x);
// Arc cosine of |x| (pi/2 for x = 0); NaN beyond +-1.
double ArcCosOfMagnitude(double x);
// Arc sine; NaN beyond +-1.
double ArcSinReal(double x);
double Tangent(double x);
double Log10Real(double x);
double Log2Real(double x);
// base^exponent: 0^0 = 1 and 0^e = 0 for any other exponent; exact products
// for the exponents 1 to 4; exp(e ln base) for any other exponent (so NaN for
// a negative base).
double RealPower(double base, double exponent);
// Number of digits of the integer part for |x| >= 1 (100 -> 3, 9.5 -> 1);
// 0 or negative below 1 (0.5 -> 0, 0.05 -> -1); 1 for x = 0.
int32_t IntegerDigitCount(double x);

// ---- Reciprocals and complex functions ----

// 1 / x, or 0 for x = 0.
double SafeReciprocal(double x);
// 1 / (re + j im) into rre, rim; false (both 0) for a zero argument.
bool ComplexReciprocalParts(double re, double im, double& rre, double& rim);
VmDComplex ComplexSinhParts(double a, double b);
VmDComplex ComplexCoshParts(double a, double b);
VmDComplex ComplexTanhParts(double a, double b);

// ---- Equations and determinants ----

// Roots of a x^2 + b x + c. Two distinct real roots: isComplex false, r1 the
// one with +sqrt. Otherwise (also a double root) isComplex true, r1 the real
// and r2 the imaginary part of the pair.
void SolveQuadratic(double a, double b, double c, double& r1, double& r2, bool& isComplex);
// Roots of a x^3 + b x^2 + c x + d. Three real roots come with r1 the root of
// smallest magnitude (a positive root below 1.5 preferred to a negative one);
// with hasComplex r1 is the real root and r2 = r3 the real part of the pair.
void SolveCubic(double a, double b, double c, double d, double& r1, double& r2, double& r3,
                bool& hasComplex);
double Determinant2x2(double a, double b, double c, double d);
double Determinant3x3(double a, double b, double c, double d, double e, double f, double g,
                      double h, double k);

// ---- Clamping, comparison and selection ----

// Clamps x to lo..hi and says whether it did; when lo exceeds hi by 1e-7 or
// more x is returned unchanged.
double ClampReport(double x, double lo, double hi, bool& clamped);
double ClampToRange(double x, double lo, double hi);
float ClampSingle(float x, float lo, float hi);
// Clamps and reports the side: 1 at hi, 2 at lo, 0 inside; atBound when x
// lies within 1e-7 of the bound it was clamped to.
double ClampWithSide(double x, double lo, double hi, uint8_t& side, bool& atBound);
// Clamps when hi >= lo; returns x unchanged otherwise.
int32_t ClampInteger(int32_t x, int32_t lo, int32_t hi);
double MinReal(double a, double b);
int32_t MinInteger(int32_t a, int32_t b);
int32_t MaxInteger(int32_t a, int32_t b);
// Smallest element; 0 for an empty array.
double MinOfReals(std::span<const double> values);
double DeadBand(double x, double band);
// Wraps x periodically into lo..hi (x itself when inside or lo = hi).
double WrapIntoRange(double x, double lo, double hi);
// 1 when b < a - tolerance, -1 when b > a + tolerance, else 0.
int32_t CompareWithin(double a, double b, double tolerance);
void SwapSingles(float& a, float& b);
void SwapDoubles(double& a, double& b);
void SwapIntegers(int32_t& a, int32_t& b);
bool ResolveToggle(bool current, bool setOn, bool setOff);
uint8_t ValidOrNextIndex(uint8_t current, uint8_t count, int32_t requested);
bool NormalizeBoolean(uint8_t flag);
// x rounded to the nearest integer (ties to even) is not 0.
bool RealToBoolean(float x);

// ---- Binomials ----

// C(n, k) x^k for 1 <= n <= 10 (0 for k outside 0..n); 1 for any other n.
double BinomialTerm(int32_t n, int32_t k, double x);
// C(n, k) computed in single precision and rounded (exact below 2^24);
// -1 when n < k, 0 when k < 0, Int32 maximum when the value does not fit.
int32_t BinomialCoefficient(int32_t n, int32_t k);

// ---- Bits of 16-bit words (bit 1 is the least significant) ----

bool IsBitSetInWord(uint16_t word, int32_t n);
void SetBitInWord(uint16_t& word, int32_t n, bool value);
void SetWordBit(uint16_t& word, int32_t n, bool value);

}  // namespace kx
