#include "core/numeric/Numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/io/BitFields.hpp"

namespace kx {

namespace {

// Fractional part keeping the sign of x (as the platform's Frac).
double fracSigned(double x) {
    return x - std::trunc(x);
}

}  // namespace

double NormalizeAngleRadians(double x) {
    double a = fracSigned(x / kTwoPi) * kTwoPi;
    if (a < -kPi) a += kTwoPi;
    if (a > kPi) a -= kTwoPi;
    return a;
}

double AngleRemainderTwoPi(double x) {
    return fracSigned(x / kTwoPi) * kTwoPi;
}

double ArcTan2Quadrant(double y, double x) {
    double r;
    if (x != 0.0) {
        r = std::atan(y / x);
    } else {
        r = y < 0.0 ? -kPi / 2.0 : kPi / 2.0;
    }
    if (x < 0.0) {
        if (r <= 0.0) {
            r += kPi;
        } else {
            r -= kPi;
        }
    }
    return r;
}

double ArcCosOfMagnitude(double x) {
    if (x == 0.0) return kPi / 2.0;
    return std::atan(std::sqrt(1.0 / (x * x) - 1.0));
}

double ArcSinReal(double x) {
    if (x == 1.0) return kPi / 2.0;
    if (x == -1.0) return -kPi / 2.0;
    return std::atan(x / std::sqrt(1.0 - x * x));
}

double Tangent(double x) {
    return std::sin(x) / std::cos(x);
}

double Log10Real(double x) {
    return std::log(x) / std::log(10.0);
}

double Log2Real(double x) {
    return std::log(x) / std::log(2.0);
}

double RealPower(double base, double exponent) {
    if (base == 0.0) return exponent == 0.0 ? 1.0 : 0.0;
    if (exponent == 0.0) return 1.0;
    if (exponent == 1.0) return base;
    if (exponent == 2.0) return base * base;
    if (exponent == 3.0) return base * base * base;
    if (exponent == 4.0) return base * base * base * base;
    return std::exp(exponent * std::log(base));
}

int32_t IntegerDigitCount(double x) {
    if (x == 0.0) return 1;
    const double m = std::fabs(x);
    if (!std::isfinite(m)) return 0;
    const double r = std::ceil(std::log10(m));
    // |x| at or above 10^r only happens for an exact power of ten (or when
    // the logarithm rounded down across an integer): one more digit.
    return static_cast<int32_t>(r) + (m >= std::pow(10.0, r) ? 1 : 0);
}

double SafeReciprocal(double x) {
    return x == 0.0 ? 0.0 : 1.0 / x;
}

bool ComplexReciprocalParts(double re, double im, double& rre, double& rim) {
    const double s = re * re + im * im;
    if (s != 0.0) {
        rre = re / s;
        rim = -im / s;
        return true;
    }
    rre = 0.0;
    rim = 0.0;
    return false;
}

VmDComplex ComplexSinhParts(double a, double b) {
    const double ep = std::exp(a);
    const double em = std::exp(-a);
    VmDComplex z;
    z.re = (ep - em) / 2.0 * std::cos(b);
    z.im = (ep + em) / 2.0 * std::sin(b);
    return z;
}

VmDComplex ComplexCoshParts(double a, double b) {
    const double ep = std::exp(a);
    const double em = std::exp(-a);
    VmDComplex z;
    z.re = (ep + em) / 2.0 * std::cos(b);
    z.im = (ep - em) / 2.0 * std::sin(b);
    return z;
}

VmDComplex ComplexTanhParts(double a, double b) {
    VmDComplex z;
    ComplexQuotient(z, ComplexSinhParts(a, b), ComplexCoshParts(a, b));
    return z;
}

void SolveQuadratic(double a, double b, double c, double& r1, double& r2, bool& isComplex) {
    const double d = b * b - 4.0 * a * c;
    if (d > 0.0) {
        isComplex = false;
        const double s = std::sqrt(d);
        r1 = (-b + s) / (2.0 * a);
        r2 = (-b - s) / (2.0 * a);
    } else {
        isComplex = true;
        r1 = -b / (2.0 * a);
        r2 = std::sqrt(-d) / (2.0 * a);
    }
}

void SolveCubic(double a, double b, double c, double d, double& r1, double& r2, double& r3,
                bool& hasComplex) {
    hasComplex = false;
    r2 = 0.0;
    r3 = 0.0;
    if (a == 0.0) {
        r3 = 0.0;
        if (b != 0.0) {
            SolveQuadratic(b, c, d, r1, r2, hasComplex);
        } else {
            r2 = 0.0;
            r1 = c != 0.0 ? -d / c : 0.0;
        }
        return;
    }
    const double f = b / a;
    const double p = c / a - f * f / 3.0;
    const double q = f * f * f / 13.5 - (c / a) * f / 3.0 + d / a;
    const double p3 = p / 3.0;
    const double q2 = q / 2.0;
    const double delta = p3 * p3 * p3 + q2 * q2;
    const double shift = b / (3.0 * a);
    if (delta >= 0.0) {
        const double sd = std::sqrt(delta);
        const double u = std::cbrt(-q2 + sd);
        const double w = std::cbrt(-q2 - sd);
        hasComplex = true;
        r1 = u + w - shift;
        r2 = -(u + w) / 2.0 - shift;
        r3 = r2;
        return;
    }
    const double ap = std::fabs(p);
    const double t = std::sqrt(ap * p * p / 27.0);
    // phi = arccos(m), in 0..pi. Mathematically |m| < 1 here, but rounding
    // near a double root can push it just past +-1: held at the bound, which
    // gives the double root instead of NaN (or the mirrored roots that the
    // arc tangent of -0 would give at m = -1).
    const double m = std::clamp(-q2 / t, -1.0, 1.0);
    const double phi = std::acos(m);
    const double g = std::sqrt(ap / 3.0);
    r1 = 2.0 * g * std::cos(phi / 3.0) - shift;
    r2 = -2.0 * g * std::cos((phi + kPi) / 3.0) - shift;
    r3 = -2.0 * g * std::cos((phi - kPi) / 3.0) - shift;
    if (r1 > r2) std::swap(r1, r2);
    if (r1 > r3) std::swap(r1, r3);
    if (r2 > r3) std::swap(r2, r3);
    if (std::fabs(r1) > std::fabs(r3)) std::swap(r1, r3);
    if (r1 < 0.0 && r3 > 0.0 && r3 < 1.5) std::swap(r1, r3);
}

double Determinant2x2(double a, double b, double c, double d) {
    return a * d - b * c;
}

double Determinant3x3(double a, double b, double c, double d, double e, double f, double g,
                      double h, double k) {
    return a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
}

double ClampReport(double x, double lo, double hi, bool& clamped) {
    clamped = false;
    if (lo - hi < 1e-7) {
        if (x < lo) {
            clamped = true;
            return lo;
        }
        if (x > hi) {
            clamped = true;
            return hi;
        }
    }
    return x;
}

double ClampToRange(double x, double lo, double hi) {
    bool clamped;
    return ClampReport(x, lo, hi, clamped);
}

float ClampSingle(float x, float lo, float hi) {
    if (lo - hi < 1e-7f) {
        if (x < lo) return lo;
        if (x > hi) return hi;
    }
    return x;
}

double ClampWithSide(double x, double lo, double hi, uint8_t& side, bool& atBound) {
    if (x >= hi) {
        side = 1;
        atBound = std::fabs(x - hi) < 1e-7;
        return hi;
    }
    if (x <= lo) {
        side = 2;
        atBound = std::fabs(x - lo) < 1e-7;
        return lo;
    }
    side = 0;
    atBound = false;
    return x;
}

int32_t ClampInteger(int32_t x, int32_t lo, int32_t hi) {
    if (hi >= lo) {
        if (x > hi) return hi;
        if (x < lo) return lo;
    }
    return x;
}

double MinReal(double a, double b) {
    return a < b ? a : b;
}
int32_t MinInteger(int32_t a, int32_t b) {
    return a < b ? a : b;
}
int32_t MaxInteger(int32_t a, int32_t b) {
    return a > b ? a : b;
}

double MinOfReals(std::span<const double> values) {
    if (values.empty()) return 0.0;
    double m = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] < m) m = values[i];
    }
    return m;
}

double DeadBand(double x, double band) {
    if (x > band) return x - band;
    if (x < -band) return x + band;
    return 0.0;
}

double WrapIntoRange(double x, double lo, double hi) {
    if ((lo <= x && x <= hi) || lo == hi) return x;
    double f = fracSigned((x - lo) / (hi - lo));
    if (f < 0.0) f += 1.0;
    return lo + f * (hi - lo);
}

int32_t CompareWithin(double a, double b, double tolerance) {
    if (b < a - tolerance) return 1;
    if (b > a + tolerance) return -1;
    return 0;
}

void SwapSingles(float& a, float& b) {
    std::swap(a, b);
}
void SwapDoubles(double& a, double& b) {
    std::swap(a, b);
}
void SwapIntegers(int32_t& a, int32_t& b) {
    std::swap(a, b);
}

bool ResolveToggle(bool current, bool setOn, bool setOff) {
    if (setOn && setOff) return current;
    if (setOn) return true;
    if (setOff) return false;
    return !current;
}

uint8_t ValidOrNextIndex(uint8_t current, uint8_t count, int32_t requested) {
    if (requested >= 0 && requested < count) return static_cast<uint8_t>(requested);
    const int32_t next = current + 1;
    if (next == count) return 0;
    return static_cast<uint8_t>(next);
}

bool NormalizeBoolean(uint8_t flag) {
    return flag != 0;
}

bool RealToBoolean(float x) {
    return std::nearbyint(static_cast<double>(x)) != 0.0;
}

double BinomialTerm(int32_t n, int32_t k, double x) {
    if (n < 1 || n > 10) return 1.0;
    if (k < 0 || k > n) return 0.0;
    double factN = 1.0, factK = 1.0, factNK = 1.0;
    for (int32_t i = 2; i <= n; ++i)
        factN *= i;
    for (int32_t i = 2; i <= k; ++i)
        factK *= i;
    for (int32_t i = 2; i <= n - k; ++i)
        factNK *= i;
    return factN / (factK * factNK) * RealPower(x, static_cast<double>(k));
}

int32_t BinomialCoefficient(int32_t n, int32_t k) {
    if (n < k) return -1;
    if (k < 0) return 0;
    const int32_t hiPart = std::max(k, n - k);
    const int32_t loPart = std::min(k, n - k);
    // Single precision on purpose: callers rely on the rounding of this form.
    float r = 1.0f;
    for (int32_t i = hiPart + 1; i <= n; ++i)
        r = r * static_cast<float>(i);
    for (int32_t i = 2; i <= loPart; ++i)
        r = r / static_cast<float>(i);
    const double rounded = std::nearbyint(static_cast<double>(r));
    if (!(rounded <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(rounded);
}

bool IsBitSetInWord(uint16_t word, int32_t n) {
    if (n >= 1 && n <= 8)
        return IsBitSet(static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(n));
    if (n >= 9 && n <= 16) {
        return IsBitSet(static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(n - 8));
    }
    return false;
}

void SetBitInWord(uint16_t& word, int32_t n, bool value) {
    if (n >= 1 && n <= 8) {
        uint8_t lo = static_cast<uint8_t>(word & 0xFF);
        SetBitInByte(lo, static_cast<uint8_t>(n), value);
        word = static_cast<uint16_t>((word & 0xFF00) | lo);
    } else if (n >= 9 && n <= 16) {
        uint8_t hi = static_cast<uint8_t>(word >> 8);
        SetBitInByte(hi, static_cast<uint8_t>(n - 8), value);
        word = static_cast<uint16_t>((word & 0x00FF) | (hi << 8));
    }
}

void SetWordBit(uint16_t& word, int32_t n, bool value) {
    SetBitInWord(word, n, value);
}

}  // namespace kx
